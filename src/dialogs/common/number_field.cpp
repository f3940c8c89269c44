/*
 * Parsing and showing decimals with either mark: parseDecimal and formatDecimal do the
 * conversions, and DecimalSpinBox routes QDoubleSpinBox's validate, text, value and fixup through
 * them, sharing one pattern.
 */
#include "dialogs/common/number_field.h"

#include <QRegularExpression>
#include <algorithm>
#include <cmath>

namespace velmino {

namespace {

// Digits with at most one decimal mark, an optional sign; partial input ("-", "12,") included.
const QRegularExpression& decimalPattern() {
  static const QRegularExpression Pattern(QStringLiteral(R"(^[+-]?\d*([.,]\d*)?$)"));
  return Pattern;
}

}  // namespace

std::optional<double> parseDecimal(const QString& Text) {
  const QString Trimmed = Text.trimmed();
  if (!decimalPattern().match(Trimmed).hasMatch()) return std::nullopt;
  QString Plain = Trimmed;
  Plain.replace(u',', u'.');
  bool Ok = false;
  const double Value = Plain.toDouble(&Ok);
  if (!Ok || !std::isfinite(Value)) return std::nullopt;
  return Value;
}

QString formatDecimal(double Value, int Decimals) {
  return QString::number(Value, 'f', Decimals).replace(u'.', u',');
}

DecimalSpinBox::DecimalSpinBox(QWidget* Parent) : QDoubleSpinBox(Parent) {}

QValidator::State DecimalSpinBox::validate(QString& Input, int& Position) const {
  Q_UNUSED(Position);
  const QString Trimmed = Input.trimmed();
  if (!decimalPattern().match(Trimmed).hasMatch()) return QValidator::Invalid;
  const int Mark = int(Trimmed.indexOf(QRegularExpression(QStringLiteral("[.,]"))));
  // Too many digits after the mark is Invalid, so the key is refused: "12,345" with 2 decimals has
  // 3 digits after the mark.
  if (Mark >= 0 && Trimmed.size() - Mark - 1 > decimals()) return QValidator::Invalid;
  const std::optional<double> Value = parseDecimal(Trimmed);
  if (!Value) return QValidator::Intermediate;
  return *Value >= minimum() && *Value <= maximum() ? QValidator::Acceptable : QValidator::Intermediate;
}

double DecimalSpinBox::valueFromText(const QString& Text) const { return parseDecimal(Text).value_or(value()); }

QString DecimalSpinBox::textFromValue(double Value) const { return formatDecimal(Value, decimals()); }

void DecimalSpinBox::fixup(QString& Input) const {
  const std::optional<double> Value = parseDecimal(Input);
  // Text left unparsable falls back to the current value; out-of-range text is clamped, e.g.
  // "5000" with maximum 1000 and 2 decimals becomes "1000,00".
  Input = textFromValue(Value ? std::clamp(*Value, minimum(), maximum()) : value());
}

}  // namespace velmino
