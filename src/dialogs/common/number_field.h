// Number fields of the dialogs. A comma or a point is the decimal mark whatever the locale (people
// type either); numbers are shown with a comma, as the program writes them everywhere.
#pragma once

#include <QDoubleSpinBox>
#include <QString>
#include <optional>

namespace velmino {

// The number in Text (spaces around it allowed), with a comma or a point as decimal mark; none for
// empty text, anything else than one plain decimal number, or a value that is not finite.
std::optional<double> parseDecimal(const QString& Text);
// Value in fixed-point notation with Decimals digits after a comma ("1181,00").
QString formatDecimal(double Value, int Decimals);

// A spin box for fractional values that takes both decimal marks and shows a comma.
class DecimalSpinBox : public QDoubleSpinBox {
  Q_OBJECT

 public:
  explicit DecimalSpinBox(QWidget* Parent = nullptr);

  QValidator::State validate(QString& Input, int& Position) const override;
  double valueFromText(const QString& Text) const override;
  QString textFromValue(double Value) const override;
  void fixup(QString& Input) const override;
};

}  // namespace velmino
