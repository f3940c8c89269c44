#include "dialogs/common/user_dialogs.h"

#include <QColorDialog>
#include <QDesktopServices>
#include <QFileDialog>
#include <QFileInfo>
#include <QImageReader>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>
#include <QUrl>

#include "dialogs/common/app_constants.h"

namespace velmino {

QString projectOpenFilter() {
  return QStringLiteral(
      "All Velmino (*.vpf *.vtf *.ctf);;Velmino Project (*.vpf);;Velmino Template (*.vtf);;Collage Template (*.ctf)");
}

QString imageOpenFilter() {
  QStringList Patterns;
  for (const QByteArray& Format : QImageReader::supportedImageFormats()) Patterns.append("*." + QString::fromLatin1(Format));
  Patterns.append(QStringLiteral("*.jpg"));
  Patterns.removeDuplicates();
  return QStringLiteral("Изображения (%1)").arg(Patterns.join(' '));
}

QString withProjectExtension(const QString& Name) {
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
  Dialog.setDefaultSuffix(kProjectExtension.mid(1));
  if (Dialog.exec() != QDialog::Accepted || Dialog.selectedFiles().isEmpty()) return {};
  return withProjectExtension(Dialog.selectedFiles().first());
}

QString QtUserDialogs::openImageFile(QWidget* Parent) {
  return QFileDialog::getOpenFileName(Parent, QString(), QString(), imageOpenFilter());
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

namespace velmino {

// Text, clip-art and shape dialogs

namespace {

// The custom colours of the colour dialog, one "#rrggbb" each, in the per-user settings.
QSettings customColourSettings() { return QSettings(kCompanyName, kProgramName); }
const QString kCustomColors = QStringLiteral("CustomColors");

void loadCustomColours() {
  const QStringList Names = customColourSettings().value(kCustomColors).toStringList();
  for (int I = 0; I < std::min<int>(int(Names.size()), QColorDialog::customCount()); ++I) {
    const QColor Colour = QColor::fromString(Names[I]);
    if (Colour.isValid()) QColorDialog::setCustomColor(I, Colour);
  }
}

void saveCustomColours() {
  QStringList Names;
  for (int I = 0; I < QColorDialog::customCount(); ++I) Names.append(QColorDialog::customColor(I).name());
  customColourSettings().setValue(kCustomColors, Names);
}

}  // namespace

std::optional<QColor> QtUserDialogs::chooseColour(QWidget* Parent, const QColor& Current) {
  loadCustomColours();
  QColorDialog Dialog(Current, Parent);
  if (Dialog.exec() != QDialog::Accepted) return std::nullopt;
  saveCustomColours();
  return Dialog.selectedColor();
}

bool QtUserDialogs::confirm(QWidget* Parent, const QString& Caption, const QString& Text) {
  QMessageBox Box(QMessageBox::Question, Caption, Text, QMessageBox::NoButton, Parent);
  QPushButton* Yes = Box.addButton(QStringLiteral("Да"), QMessageBox::YesRole);
  Box.addButton(QStringLiteral("Нет"), QMessageBox::NoRole);
  Box.setDefaultButton(Yes);
  Box.exec();
  return Box.clickedButton() == Yes;
}

}  // namespace velmino
