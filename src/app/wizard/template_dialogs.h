// TWTemplateSave ("Сохранение шаблона") and TWTemplateInstall ("Установка шаблона"): the questions
// before a card goes into the template library. Both list the template groups ("Группа") with the
// default group selected; choosing one makes it the default (in memory). The name they give is the
// active group's folder and a time-stamp name that no template there carries yet.
#pragma once

#include <QDialog>
#include <functional>

class QCheckBox;
class QComboBox;
class TManagerFolder;
struct TGR32_SaveProperty;

namespace velmino {

// The time stamp of a name ("yyyymmddhhnnsszzz").
using StampSource = std::function<QString()>;

class TemplateGroupDialog : public QDialog {
  Q_OBJECT

 public:
  TemplateGroupDialog(TManagerFolder& Folders, StampSource Stamp, QWidget* Parent);

 protected:
  // The active group's folder + Kind + a free name, once the user confirmed.
  QString confirmedName(const QString& Kind);
  QComboBox* FGroups;

 private:
  TManagerFolder& FFolders;
  StampSource FStamp;
};

class TWTemplateSave : public TemplateGroupDialog {
  Q_OBJECT

 public:
  TWTemplateSave(TManagerFolder& Folders, StampSource Stamp, QWidget* Parent);
  // Group is "Single/", "Double/" or empty. ReplaceToBlank is set before showing; the two check boxes
  // ("Полный шаблон", "Заменять на бланк") are copied back into Props whether or not the user
  // confirms. Result: the target name without extension, or empty on "Отмена".
  void ExecuteShow(const QString& Group, TGR32_SaveProperty& Props, QString& Result);

 private:
  QCheckBox* FIncludeData;
  QCheckBox* FReplaceToBlank;
};

class TWTemplateInstall : public TemplateGroupDialog {
  Q_OBJECT

 public:
  TWTemplateInstall(TManagerFolder& Folders, StampSource Stamp, QWidget* Parent);
  // Sets IncludeData and ReplaceToBlank in Props. Name: the active group's folder + a free name
  // (without kind folder and extension) on "Установить", empty on "Отмена".
  void ExecuteShow(TGR32_SaveProperty& Props, QString& Name);
};

}  // namespace velmino
