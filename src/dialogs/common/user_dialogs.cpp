/*
 * QtUserDialogs answers each question of UserDialogs with a real modal window. QMessageBox handles
 * questions, and the answer is read back by comparing clickedButton with the buttons added.
 * QFileDialog handles file and folder choices, with an empty string standing for cancel. The
 * program's own windows handle JPEG settings and preflight. Save dialogs share askSaveFile, whose
 * default extension follows the chosen name filter by index into a matching suffix list. Wallpaper
 * and show-in-folder try a desktop D-Bus service first and fall back when it is missing or answers
 * with an error. Custom colours are read from per-user QSettings before each colour dialog and
 * written back after it.
 */
#include "dialogs/common/user_dialogs.h"

#include <QColorDialog>
#include <QDBusConnection>
#include <QDBusInterface>
#include <QDBusReply>
#include <QDesktopServices>
#include <QFileDialog>
#include <QFileInfo>
#include <QImageReader>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>
#include <QUrl>

#include "dialogs/common/app_constants.h"
#include "dialogs/export/jpeg_dialogs.h"
#include "dialogs/preflight/preflight_window.h"
#include "imaging/bitmap.h"
#include "model/print_layout.h"

namespace velmino {

QString projectOpenFilter() {
  return QStringLiteral(
      "All Velmino (*.vpf *.vtf *.ctf);;Velmino Project (*.vpf);;Velmino Template (*.vtf);;Collage Template (*.ctf)");
}

QString imageOpenFilter() {
  QStringList Patterns;
  // Each format Qt's image reader reports becomes one "*.ext" pattern; "*.jpg" is added on its
  // own, and removeDuplicates drops it again when the reader already lists it.
  for (const QByteArray& Format : QImageReader::supportedImageFormats()) Patterns.append("*." + QString::fromLatin1(Format));
  Patterns.append(QStringLiteral("*.jpg"));
  Patterns.removeDuplicates();
  return QStringLiteral("Изображения (%1)").arg(Patterns.join(' '));
}

QString withProjectExtension(const QString& Name) {
  // An empty name from a cancelled dialog stays empty, and any existing extension is kept: "card"
  // gets kProjectExtension appended, "card.png" stays as it is.
  if (Name.isEmpty() || !QFileInfo(Name).suffix().isEmpty()) return Name;
  return Name + kProjectExtension;
}

SaveAnswer QtUserDialogs::askSaveChanges(QWidget* Parent) {
  QMessageBox Box(QMessageBox::Question, kProgramTitle, QStringLiteral("Файл проекта был изменен. Сохранить изменения?"),
                  QMessageBox::NoButton, Parent, Qt::Dialog | Qt::WindowStaysOnTopHint);
  QPushButton* Yes = Box.addButton(QStringLiteral("Да"), QMessageBox::YesRole);
  QPushButton* No = Box.addButton(QStringLiteral("Нет"), QMessageBox::NoRole);
  QPushButton* Cancel = Box.addButton(QStringLiteral("Отмена"), QMessageBox::RejectRole);
  Box.setDefaultButton(Yes);
  Box.setEscapeButton(Cancel);
  Box.exec();
  // Anything but Да or Нет, Esc and closing the box included, ends as Cancel.
  if (Box.clickedButton() == Yes) return SaveAnswer::Yes;
  if (Box.clickedButton() == No) return SaveAnswer::No;
  return SaveAnswer::Cancel;
}

QString QtUserDialogs::openProjectFile(QWidget* Parent) {
  return QFileDialog::getOpenFileName(Parent, QString(), QString(), projectOpenFilter());
}

QString QtUserDialogs::saveProjectFile(QWidget* Parent) {
  QFileDialog Dialog(Parent, QString(), QString(), QStringLiteral("Velmino Project (*.vpf)"));
  Dialog.setAcceptMode(QFileDialog::AcceptSave);
  // setDefaultSuffix takes the extension without its leading point, hence mid(1) on
  // kProjectExtension.
  Dialog.setDefaultSuffix(kProjectExtension.mid(1));
  if (Dialog.exec() != QDialog::Accepted || Dialog.selectedFiles().isEmpty()) return {};
  // The chosen name still passes through withProjectExtension, which leaves any name that already
  // has an extension unchanged.
  return withProjectExtension(Dialog.selectedFiles().first());
}

QString QtUserDialogs::openImageFile(QWidget* Parent) {
  return QFileDialog::getOpenFileName(Parent, QString(), QString(), imageOpenFilter());
}

QString QtUserDialogs::openTableFile(QWidget* Parent) {
  return QFileDialog::getOpenFileName(Parent, QString(), QString(), QStringLiteral("Таблицы CSV (*.csv *.CSV);;Все файлы (*)"));
}

QString QtUserDialogs::chooseFolder(QWidget* Parent, const QString& Current) {
  // Current is only the starting folder; an empty string comes back when cancelled.
  return QFileDialog::getExistingDirectory(Parent, QString(), Current);
}

void QtUserDialogs::message(QWidget* Parent, const QString& Caption, const QString& Text) {
  QMessageBox Box(QMessageBox::NoIcon, Caption, Text, QMessageBox::Ok, Parent);
  Box.exec();
}

}  // namespace velmino

namespace velmino {

void QtUserDialogs::openUrl(const QUrl& Url) { QDesktopServices::openUrl(Url); }

// Layer commands

QString QtUserDialogs::openImageFileFrom(QWidget* Parent, const QString& Current) {
  return QFileDialog::getOpenFileName(Parent, QString(), Current, imageOpenFilter());
}

}  // namespace velmino

// Export and printing

namespace velmino {

namespace {

struct FileType {
  const char* Caption;
  const char* Suffix;
};

// Order matters: saveImageFile builds both the filter list and the suffix list from this one
// array, so filter i and suffix i agree, and index 0 makes JPEG the preselected type.
const FileType kImageTypes[] = {{"JPEG Bitmap (JPG)", "jpg"},          {"Portable Network Graphics (PNG)", "png"},
                                {"Windows Bitmap (BMP)", "bmp"},       {"Targa Bitmap (TGA)", "tga"},
                                {"TIFF Bitmap (TIF)", "tif"},          {"CompuServe Bitmap (GIF)", "gif"}};

// A save dialog with an overwrite prompt whose default extension follows the chosen type.
QString askSaveFile(QWidget* Parent, const QString& Filter, const QStringList& Suffixes, int Type) {
  QFileDialog Dialog(Parent, QString(), QString(), Filter);
  Dialog.setAcceptMode(QFileDialog::AcceptSave);
  const QStringList Filters = Filter.split(QStringLiteral(";;"));
  // QStringList::value gives empty strings for an out-of-range Type rather than failing.
  Dialog.selectNameFilter(Filters.value(Type));
  Dialog.setDefaultSuffix(Suffixes.value(Type));
  QObject::connect(&Dialog, &QFileDialog::filterSelected, &Dialog,
                   [&](const QString& Chosen) { Dialog.setDefaultSuffix(Suffixes.value(int(Filters.indexOf(Chosen)))); });
  if (Dialog.exec() != QDialog::Accepted || Dialog.selectedFiles().isEmpty()) return {};
  return Dialog.selectedFiles().first();
}

// This list is indexed both by int(TLayoutFileType) and by filter position in askSaveFile, so it
// must keep the order of layoutSaveFilter: pdf, tif, png, jpg. For example, type 1 preselects
// "Файлы TIFF (*.tiff *.tif)" with the default "tif".
const QStringList kLayoutSuffixes{QStringLiteral("pdf"), QStringLiteral("tif"), QStringLiteral("png"), QStringLiteral("jpg")};

}  // namespace

QString imageExportFilter() {
  QStringList Filters;
  for (const FileType& Type : kImageTypes) {
    Filters << QStringLiteral("%1 (*.%2)").arg(QString::fromLatin1(Type.Caption), QString::fromLatin1(Type.Suffix));
  }
  return Filters.join(QStringLiteral(";;"));
}

QString layoutSaveFilter() {
  return QStringLiteral("Файлы PDF (*.pdf);;Файлы TIFF (*.tiff *.tif);;Файлы PNG (*.png);;Файлы JPG (*.jpg *.jpeg)");
}

// An out-of-range Type gives an empty suffix.
QString layoutDefaultSuffix(TLayoutFileType Type) { return kLayoutSuffixes.value(int(Type)); }

QString QtUserDialogs::saveImageFile(QWidget* Parent) {
  QStringList Suffixes;
  for (const FileType& Type : kImageTypes) Suffixes << QString::fromLatin1(Type.Suffix);
  return askSaveFile(Parent, imageExportFilter(), Suffixes, 0);
}

bool QtUserDialogs::askJpegSettings(QWidget* Parent, TGR32_ImageEnSaveProp& Jpeg) {
  TWSaveAsJpeg Dialog(Parent);
  return Dialog.ExecuteShow(Jpeg);
}

bool QtUserDialogs::jpegQuality(QWidget* Parent, const QImage& Sheet, TGR32_ImageEnSaveProp& Jpeg, QString& FileName) {
  TWJpegProperty Dialog(Parent);
  // The current settings are loaded into the dialog first; Jpeg and FileName change only when it
  // is accepted.
  Dialog.settingsBox()->setSettings(Jpeg);
  if (!Dialog.ExecuteShow(Sheet)) return false;
  Dialog.GetProperty(Jpeg);
  FileName = Dialog.FileName();
  return true;
}

OpenSavedAnswer QtUserDialogs::askOpenSaved(QWidget* Parent) {
  QMessageBox Box(QMessageBox::Question, kProgramTitle, QStringLiteral("Файл успешно сохранен. Хотите открыть его для просмотра?"),
                  QMessageBox::NoButton, Parent);
  Box.setObjectName(QStringLiteral("TWRequestOpen"));
  QPushButton* File = Box.addButton(QStringLiteral("Открыть файл"), QMessageBox::AcceptRole);
  // Both open buttons share AcceptRole, so the answer is told apart by which button pointer was
  // clicked, not by the dialog's result.
  QPushButton* Folder = Box.addButton(QStringLiteral("Открыть папку c файлом"), QMessageBox::AcceptRole);
  // Закрыть is the escape button, so Esc or closing the box gives None.
  Box.setEscapeButton(Box.addButton(QStringLiteral("Закрыть"), QMessageBox::RejectRole));
  Box.exec();
  if (Box.clickedButton() == File) return OpenSavedAnswer::OpenFile;
  if (Box.clickedButton() == Folder) return OpenSavedAnswer::OpenFolder;
  return OpenSavedAnswer::None;
}

QString QtUserDialogs::saveLayoutFile(QWidget* Parent, TLayoutFileType Type) {
  return askSaveFile(Parent, layoutSaveFilter(), kLayoutSuffixes, int(Type));
}

bool QtUserDialogs::askTurnOver(QWidget* Parent) {
  QMessageBox Box(QMessageBox::Information, QStringLiteral("Внимание"),
                  QStringLiteral("После того, как лицевая сторона открытки будет распечатана вставьте лист бумаги в принтер "
                                 "обратной стороной и нажмите \"ОК\""),
                  QMessageBox::NoButton, Parent);
  QPushButton* Ok = Box.addButton(QStringLiteral("ОК"), QMessageBox::AcceptRole);
  Box.setEscapeButton(Box.addButton(QStringLiteral("Отмена"), QMessageBox::RejectRole));
  Box.setDefaultButton(Ok);
  Box.exec();
  // Only ОК returns true; Esc maps to Отмена.
  return Box.clickedButton() == Ok;
}

bool QtUserDialogs::setWallpaper(const QString& File) {
  // The desktop portal first (it asks nothing with these options), then the desktop's own settings.
  QDBusInterface Portal(QStringLiteral("org.freedesktop.portal.Desktop"), QStringLiteral("/org/freedesktop/portal/desktop"),
                        QStringLiteral("org.freedesktop.portal.Wallpaper"));
  if (Portal.isValid()) {
    const QVariantMap Options{{QStringLiteral("show-preview"), false}, {QStringLiteral("set-on"), QStringLiteral("background")}};
    // The empty first argument is the portal's parent-window handle; the picture goes as a file
    // URI.
    const QDBusReply<QDBusObjectPath> Reply =
        Portal.call(QStringLiteral("SetWallpaperURI"), QString(), QUrl::fromLocalFile(File).toString(), Options);
    // An invalid reply, whether an error or no answer, falls through to the fallback below.
    if (Reply.isValid()) return true;
  }
  TGR32_Bitmap Picture;
  // The fallback only tries to set the wallpaper when the file loads as an image, since && skips
  // SetWallpaper otherwise.
  return Picture.LoadImageEn(File) && Picture.SetWallpaper(File);
}

void QtUserDialogs::showInFolder(const QString& File) {
  QDBusInterface Manager(QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("/org/freedesktop/FileManager1"),
                         QStringLiteral("org.freedesktop.FileManager1"));
  if (Manager.isValid()) {
    const QDBusMessage Reply =
        Manager.call(QStringLiteral("ShowItems"), QStringList{QUrl::fromLocalFile(File).toString()}, QString());
    // Any reply other than an error counts as shown.
    if (Reply.type() != QDBusMessage::ErrorMessage) return;
  }
  // Fallback: opens the file's folder, without the file selected.
  QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(File).absolutePath()));
}

}  // namespace velmino

namespace velmino {

// Text, clip-art and shape dialogs

namespace {

// The custom colours of the colour dialog, one "#rrggbb" each, in the per-user settings.
QSettings customColourSettings() { return QSettings(kCompanyName, kProgramName); }
const QString kCustomColors = QStringLiteral("CustomColors");

void loadCustomColours() {
  const QStringList Names = customColourSettings().value(kCustomColors).toStringList();
  // Stored names beyond the dialog's slot count are ignored, and an unreadable name leaves that
  // slot's colour as it was.
  for (int I = 0; I < std::min<int>(int(Names.size()), QColorDialog::customCount()); ++I) {
    const QColor Colour = QColor::fromString(Names[I]);
    if (Colour.isValid()) QColorDialog::setCustomColor(I, Colour);
  }
}

void saveCustomColours() {
  QStringList Names;
  // Every slot is written, so the stored list holds customCount names after each save.
  for (int I = 0; I < QColorDialog::customCount(); ++I) Names.append(QColorDialog::customColor(I).name());
  customColourSettings().setValue(kCustomColors, Names);
}

}  // namespace

std::optional<QColor> QtUserDialogs::chooseColour(QWidget* Parent, const QColor& Current) {
  // Loading before each dialog shows the stored colours; they are saved back only when the dialog
  // is accepted.
  loadCustomColours();
  QColorDialog Dialog(Current, Parent);
  if (Dialog.exec() != QDialog::Accepted) return std::nullopt;
  saveCustomColours();
  return Dialog.selectedColor();
}

bool QtUserDialogs::confirmPreflight(QWidget* Parent, const TGR32_CoreProject& Project,
                                     const std::vector<PreflightWarning>& Warnings,
                                     const std::function<void(const PreflightWarning&)>& Select) {
  TWPreflight Window(Parent, Project, Warnings, PreflightPurpose::BeforeOutput, Select);
  return Window.exec() == QDialog::Accepted;
}

bool QtUserDialogs::confirm(QWidget* Parent, const QString& Caption, const QString& Text) {
  QMessageBox Box(QMessageBox::Question, Caption, Text, QMessageBox::NoButton, Parent);
  QPushButton* Yes = Box.addButton(QStringLiteral("Да"), QMessageBox::YesRole);
  Box.addButton(QStringLiteral("Нет"), QMessageBox::NoRole);
  Box.setDefaultButton(Yes);
  Box.exec();
  // Anything but Да, closing the box included, returns false.
  return Box.clickedButton() == Yes;
}

bool QtUserDialogs::askRestoreRecovery(QWidget* Parent, const QString& Project) {
  QMessageBox Box(QMessageBox::Question, QStringLiteral("Восстановление проекта"),
                  QStringLiteral("Программа была закрыта аварийно. Несохраненные изменения проекта «%1» можно "
                                 "восстановить.")
                      .arg(Project),
                  QMessageBox::NoButton, Parent);
  QPushButton* Restore = Box.addButton(QStringLiteral("Восстановить"), QMessageBox::AcceptRole);
  QPushButton* Delete = Box.addButton(QStringLiteral("Удалить"), QMessageBox::DestructiveRole);
  Box.setDefaultButton(Restore);
  // Restore is both the default and the escape button, so Enter, Esc and closing the box restore;
  // only Удалить returns false.
  Box.setEscapeButton(Restore);
  Box.exec();
  return Box.clickedButton() != Delete;
}

}  // namespace velmino
