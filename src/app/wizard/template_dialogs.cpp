/*
 * Builds the template-save and template-install dialogs on a shared base that owns the group combo
 * box. The base fills the combo with the library's groups, selects the default one, and marks each
 * later choice as the default in the folder manager. confirmedName then runs the dialog modally
 * and reads the default folder back, so the name follows the group last picked. Each subclass
 * places FGroups into its own form layout and adds an OK/Cancel row.
 */
#include "app/wizard/template_dialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/wizard/template_library.h"
#include "dialogs/page_format/preset_lists.h"
#include "library/folder_manager.h"
#include "storage/load_save_property.h"

namespace velmino {

TemplateGroupDialog::TemplateGroupDialog(TManagerFolder& Folders, StampSource Stamp, QWidget* Parent)
    : QDialog(Parent), FGroups(new QComboBox(this)), FFolders(Folders), FStamp(std::move(Stamp)) {
  FGroups->setObjectName(QStringLiteral("WGroup"));
  FGroups->addItems(templateGroups(Folders));
  // Selecting before connecting means the initial selection does not call chooseDefault.
  FGroups->setCurrentIndex(defaultTemplateGroup(Folders));
  // The combo position matches the library order that templateGroups used, so the index passed
  // here names that same group.
  connect(FGroups, &QComboBox::currentIndexChanged, this, [this](int Index) { FFolders.chooseDefault(kTemplateFolder, Index); });
}

QString TemplateGroupDialog::confirmedName(const QString& Kind) {
  // A rejected or closed dialog yields an empty name, and the stamp source is never called.
  if (exec() != QDialog::Accepted) return {};
  const QString Group = FFolders.GetDefaultFolder(kTemplateFolder);
  // Uniqueness is checked against Group, whose check also covers the kind folders: with stamp S
  // already taken, Group "G/" and Kind "Single/" give "G/Single/S_1".
  return Group + Kind + uniqueTemplateName(Group, FStamp());
}

TWTemplateSave::TWTemplateSave(TManagerFolder& Folders, StampSource Stamp, QWidget* Parent)
    : TemplateGroupDialog(Folders, std::move(Stamp), Parent),
      FIncludeData(new QCheckBox(QStringLiteral("Полный шаблон"), this)),
      FReplaceToBlank(new QCheckBox(QStringLiteral("Заменять на бланк"), this)) {
  setObjectName(QStringLiteral("TWTemplateSave"));
  setWindowTitle(QStringLiteral("Сохранение шаблона"));
  FIncludeData->setObjectName(QStringLiteral("WIncludeData"));
  FReplaceToBlank->setObjectName(QStringLiteral("WReplaceToBlank"));
  auto* Form = new QFormLayout;
  Form->addRow(QStringLiteral("Группа"), FGroups);
  auto* Layout = new QVBoxLayout(this);
  Layout->addLayout(Form);
  Layout->addWidget(FIncludeData);
  Layout->addWidget(FReplaceToBlank);
  QPushButton* Ok = nullptr;
  // okCancelRow must set Ok through its reference; TWTemplateInstall dereferences it right after.
  Layout->addLayout(okCancelRow(*this, Ok));
  setMinimumWidth(320);
}

void TWTemplateSave::ExecuteShow(const QString& Group, TGR32_SaveProperty& Props, QString& Result) {
  // This is forced before the box is set, so the box always starts checked, while IncludeData
  // keeps the caller's value.
  Props.ReplaceToBlank = true;
  FIncludeData->setChecked(Props.IncludeData);
  FReplaceToBlank->setChecked(Props.ReplaceToBlank);
  Result = confirmedName(Group);
  Props.IncludeData = FIncludeData->isChecked();
  Props.ReplaceToBlank = FReplaceToBlank->isChecked();
}

TWTemplateInstall::TWTemplateInstall(TManagerFolder& Folders, StampSource Stamp, QWidget* Parent)
    : TemplateGroupDialog(Folders, std::move(Stamp), Parent) {
  setObjectName(QStringLiteral("TWTemplateInstall"));
  setWindowTitle(QStringLiteral("Установка шаблона"));
  auto* Form = new QFormLayout;
  Form->addRow(QStringLiteral("Группа"), FGroups);
  auto* Layout = new QVBoxLayout(this);
  Layout->addWidget(new QLabel(QStringLiteral("Установить шаблон в коллекцию программы?"), this));
  Layout->addLayout(Form);
  QPushButton* Ok = nullptr;
  Layout->addLayout(okCancelRow(*this, Ok));
  Ok->setText(QStringLiteral("Установить"));
  setMinimumWidth(320);
}

void TWTemplateInstall::ExecuteShow(TGR32_SaveProperty& Props, QString& Name) {
  Props.IncludeData = true;
  Props.ReplaceToBlank = true;
  // An empty kind places the name directly in the group folder, yet nameTaken still rules out
  // names used in "Single/" or "Double/".
  Name = confirmedName(QString());
}

}  // namespace velmino
