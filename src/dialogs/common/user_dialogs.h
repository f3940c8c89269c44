// Every modal question, message and file dialog of the program goes through UserDialogs, so that tests
// answer them without a person. QtUserDialogs shows the real windows.
#pragma once

#include <QColor>
#include <QString>
#include <optional>

class QUrl;
class QWidget;

namespace velmino {

enum class SaveAnswer { Yes, No, Cancel };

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

  // Text, clip-art and shape dialogs
  // The colour dialog starting at Current, its custom colours kept per user; none when cancelled.
  virtual std::optional<QColor> chooseColour(QWidget* Parent, const QColor& Current) = 0;
  // A question with "Да" and "Нет"; true on "Да".
  virtual bool confirm(QWidget* Parent, const QString& Caption, const QString& Text) = 0;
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

  // Text, clip-art and shape dialogs
  std::optional<QColor> chooseColour(QWidget* Parent, const QColor& Current) override;
  bool confirm(QWidget* Parent, const QString& Caption, const QString& Text) override;
};

// The name filters of the project open dialog and of the image open dialog (Qt's ";;" form).
QString projectOpenFilter();
QString imageOpenFilter();
// Name with ".vpf" appended when it has no extension.
QString withProjectExtension(const QString& Name);

}  // namespace velmino
