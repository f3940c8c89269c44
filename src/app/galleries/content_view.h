// TWContentView ("Поздравления"): the greetings list — eleven fixed groups, each read from the text file
// "Content/<n>.txt" of the active language folder, one greeting per row.
#pragma once

#include <QDialog>
#include <array>

class QListWidget;
class QPushButton;
class QTableWidget;

namespace velmino {

class TWContentView : public QDialog {
  Q_OBJECT

 public:
  // LanguageFolder: the active "Language" folder, with a trailing "/".
  TWContentView(const QString& LanguageFolder, QWidget* Parent = nullptr);

  static const std::array<QString, 11>& groupNames();

  // True when a greeting was chosen; it is then in value().
  bool ExecuteShow();
  const QString& value() const { return FValue; }

  QListWidget& groups() const { return *FGroups; }
  QTableWidget& greetings() const { return *FGreetings; }
  QPushButton& addButton() const { return *FAdd; }
  void showGroup(int Group);

 private:
  void selectRow(int Row);

  QString FFolder;
  QString FValue;
  QListWidget* FGroups = nullptr;
  QTableWidget* FGreetings = nullptr;
  QPushButton* FAdd = nullptr;
};

}  // namespace velmino
