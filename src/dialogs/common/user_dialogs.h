// Every modal question, message and file dialog of the program goes through UserDialogs, so that tests
// answer them without a person. QtUserDialogs shows the real windows.
#pragma once

#include <QColor>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

class QImage;
class QUrl;
class QWidget;
class TGR32_CoreProject;
class TGR32_ImageEnSaveProp;
struct PreflightWarning;
enum class TLayoutFileType;

namespace velmino {

enum class SaveAnswer { Yes, No, Cancel };
// What the user wants done with a file just saved.
enum class OpenSavedAnswer { None, OpenFile, OpenFolder };

class UserDialogs {
 public:
  virtual ~UserDialogs() = default;

  // TWDialogSaved: "Файл проекта был изменен. Сохранить изменения?" with "Да", "Нет", "Отмена".
  virtual SaveAnswer askSaveChanges(QWidget* Parent) = 0;
  // A project, template or collage template to open; empty when cancelled.
  virtual QString openProjectFile(QWidget* Parent) = 0;
  // A project file to save to (".vpf" added when the name has no extension); empty when cancelled.
  virtual QString saveProjectFile(QWidget* Parent) = 0;
  // An image file of any readable format; empty when cancelled.
  virtual QString openImageFile(QWidget* Parent) = 0;
  // A message with an OK button.
  virtual void message(QWidget* Parent, const QString& Caption, const QString& Text) = 0;
  // Opens a page or file with the desktop's program for it (help pages in the browser).
  virtual void openUrl(const QUrl& Url) = 0;

  // Layer commands
  // An image file of any readable format, the dialog starting at Current; empty when cancelled.
  virtual QString openImageFileFrom(QWidget* Parent, const QString& Current) = 0;

  // Export and printing
  // The image export dialog (JPEG, PNG, BMP, TGA, TIFF, GIF; the extension picks the format); empty
  // when cancelled.
  virtual QString saveImageFile(QWidget* Parent) = 0;
  // TWSaveAsJpeg, "Параметры сохранения JPEG": true with the chosen settings in Jpeg on "Сохранить".
  virtual bool askJpegSettings(QWidget* Parent, TGR32_ImageEnSaveProp& Jpeg) = 0;
  // TWJpegProperty, "Настройка качества JPEG": the sheet beside its JPEG encoding; true with the
  // settings in Jpeg and the chosen file in FileName on "Сохранить".
  virtual bool jpegQuality(QWidget* Parent, const QImage& Sheet, TGR32_ImageEnSaveProp& Jpeg, QString& FileName) = 0;
  // TWRequestOpen: "Файл успешно сохранен. Хотите открыть его для просмотра?"
  virtual OpenSavedAnswer askOpenSaved(QWidget* Parent) = 0;
  // The layout save dialog, its default extension following Type; empty when cancelled.
  virtual QString saveLayoutFile(QWidget* Parent, TLayoutFileType Type) = 0;
  // Between the sides of a print: true when the paper was turned over ("ОК"), false on "Отмена".
  virtual bool askTurnOver(QWidget* Parent) = 0;
  // Makes File the desktop wallpaper (not tiled); false when the desktop refused.
  virtual bool setWallpaper(const QString& File) = 0;
  // Shows File selected in the file manager, else opens its folder.
  virtual void showInFolder(const QString& File) = 0;
  // TWPreflight before printing or exporting at print size: the warnings of Project, each click
  // handed to Select; true on "Продолжить", false on "Вернуться".
  virtual bool confirmPreflight(QWidget* Parent, const TGR32_CoreProject& Project,
                                const std::vector<PreflightWarning>& Warnings,
                                const std::function<void(const PreflightWarning&)>& Select) = 0;

  // Text, clip-art and shape dialogs
  // The colour dialog starting at Current, its custom colours kept per user; none when cancelled.
  virtual std::optional<QColor> chooseColour(QWidget* Parent, const QColor& Current) = 0;
  // A question with "Да" and "Нет"; true on "Да".
  virtual bool confirm(QWidget* Parent, const QString& Caption, const QString& Text) = 0;

  // Crash recovery
  // The recovery copy of unsaved changes to Project (its name) found at start: "Восстановить" (true)
  // or "Удалить" (false). A question closed without an answer restores: nothing is lost.
  virtual bool askRestoreRecovery(QWidget* Parent, const QString& Project) = 0;
  // Personalised cards
  // A CSV table to open; empty when cancelled.
  virtual QString openTableFile(QWidget* Parent) = 0;
  // A folder, starting at Current; empty when cancelled.
  virtual QString chooseFolder(QWidget* Parent, const QString& Current) = 0;
};

class QtUserDialogs : public UserDialogs {
 public:
  SaveAnswer askSaveChanges(QWidget* Parent) override;
  QString openProjectFile(QWidget* Parent) override;
  QString saveProjectFile(QWidget* Parent) override;
  QString openImageFile(QWidget* Parent) override;
  void message(QWidget* Parent, const QString& Caption, const QString& Text) override;
  void openUrl(const QUrl& Url) override;

  // Layer commands
  QString openImageFileFrom(QWidget* Parent, const QString& Current) override;

  // Export and printing
  QString saveImageFile(QWidget* Parent) override;
  bool askJpegSettings(QWidget* Parent, TGR32_ImageEnSaveProp& Jpeg) override;
  bool jpegQuality(QWidget* Parent, const QImage& Sheet, TGR32_ImageEnSaveProp& Jpeg, QString& FileName) override;
  OpenSavedAnswer askOpenSaved(QWidget* Parent) override;
  QString saveLayoutFile(QWidget* Parent, TLayoutFileType Type) override;
  bool askTurnOver(QWidget* Parent) override;
  bool setWallpaper(const QString& File) override;
  void showInFolder(const QString& File) override;
  bool confirmPreflight(QWidget* Parent, const TGR32_CoreProject& Project, const std::vector<PreflightWarning>& Warnings,
                        const std::function<void(const PreflightWarning&)>& Select) override;

  // Text, clip-art and shape dialogs
  std::optional<QColor> chooseColour(QWidget* Parent, const QColor& Current) override;
  bool confirm(QWidget* Parent, const QString& Caption, const QString& Text) override;

  // Crash recovery
  bool askRestoreRecovery(QWidget* Parent, const QString& Project) override;
  // Personalised cards
  QString openTableFile(QWidget* Parent) override;
  QString chooseFolder(QWidget* Parent, const QString& Current) override;
};

// The name filters of the project open dialog and of the image open dialog (Qt's ";;" form).
QString projectOpenFilter();
QString imageOpenFilter();
// Name with ".vpf" appended when it has no extension.
QString withProjectExtension(const QString& Name);
// The filters of the image export dialog and of the layout save dialog (Qt's ";;" form), and the
// extension the layout dialog adds by default for Type.
QString imageExportFilter();
QString layoutSaveFilter();
QString layoutDefaultSuffix(TLayoutFileType Type);

}  // namespace velmino
