/*
 * Builds the two JPEG dialogs and the settings widget they both embed. JpegSettingsBox turns the
 * JPEG quality, smoothing and optimise flag of a TGR32_ImageEnSaveProp into paired slider and
 * spin-box rows, and turns them back. TWSaveAsJpeg only loads those settings, runs modally and
 * copies them back on accept. TWJpegProperty writes its image to a temporary JPEG file at the
 * current settings, reads the file back and shows the decoded result beside the original, with
 * both sizes, while the two scroll areas move together. Its Save button opens a file chooser, and
 * only a chosen path accepts the dialog, so callers read FileName() and GetProperty() after
 * ExecuteShow returns true.
 */
#include "dialogs/export/jpeg_dialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <QSpinBox>
#include <QVBoxLayout>
#include <cmath>

#include "imaging/image_files.h"

namespace velmino {

// A fixed name in the system temporary folder, so every preview writes to the same file; preview()
// deletes it after reading it back.
QString jpegPreviewFile() { return QDir::tempPath() + QStringLiteral("/TWJpegProperty.jpg"); }

QString sizeInKilobytes(qint64 Bytes, int Quality) {
  // Rounds to the nearest kilobyte: 1,536 bytes is 1.5, which llround makes 2; 511 bytes is 0.499,
  // which becomes 0.
  QString Text = QStringLiteral("Размер %1 Кб").arg(std::llround(double(Bytes) / 1024));
  // A negative Quality, the default, leaves the percentage off; 0 or more is appended, giving for
  // example "Размер 2 Кб 75%".
  if (Quality >= 0) Text += QStringLiteral(" %1%").arg(Quality);
  return Text;
}

JpegSettingsBox::JpegSettingsBox(QWidget* Parent) : QWidget(Parent) {
  auto* Layout = new QGridLayout(this);
  Layout->setContentsMargins(0, 0, 0, 0);
  // Quality starts at 1 and smoothing at 0; the last argument is the grid row.
  FQuality = addRow(QStringLiteral("Качество"), 1, 0);
  FSmoothing = addRow(QStringLiteral("Сглаживание"), 0, 1);
  FOptimize = new QCheckBox(QStringLiteral("Оптимальный алгоритм сжатия"), this);
  // The check box spans all three columns of row 2, under the two slider rows.
  Layout->addWidget(FOptimize, 2, 0, 1, 3);
  // Shows the values of a default-constructed TGR32_ImageEnSaveProp, so the box is filled before
  // any caller passes its own settings.
  setSettings(TGR32_ImageEnSaveProp());
}

// Puts a caption, a slider and a spin box on one grid row, both limited to Minimum..100. It
// returns the spin box, which setSettings and settings() read and write; the slider only mirrors
// it.
QSpinBox* JpegSettingsBox::addRow(const QString& Caption, int Minimum, int Row) {
  // The cast relies on the constructor having installed a QGridLayout before any addRow call.
  auto* Layout = static_cast<QGridLayout*>(layout());
  auto* Slider = new QSlider(Qt::Horizontal, this);
  auto* Field = new QSpinBox(this);
  Slider->setRange(Minimum, 100);
  Field->setRange(Minimum, 100);
  // Three characters: 100 at most.
  Field->setMaximumWidth(Field->fontMetrics().horizontalAdvance(QStringLiteral("1000")) + 40);
  // Each control follows the other. The loop ends because Qt emits valueChanged only when a value
  // actually changes.
  connect(Slider, &QSlider::valueChanged, Field, &QSpinBox::setValue);
  connect(Field, &QSpinBox::valueChanged, Slider, &QSlider::setValue);
  Layout->addWidget(new QLabel(Caption, this), Row, 0);
  Layout->addWidget(Slider, Row, 1);
  Layout->addWidget(Field, Row, 2);
  return Field;
}

void JpegSettingsBox::setSettings(const TGR32_ImageEnSaveProp& Prop) {
  // QSpinBox clamps values outside a row's range, so a Compress of 0 shows as quality 1.
  FQuality->setValue(Prop.JPEG.Compress);
  FSmoothing->setValue(Prop.JPEG.Smooth);
  FOptimize->setChecked(Prop.JPEG.Optimaze);
}

TGR32_ImageEnSaveProp JpegSettingsBox::settings() const {
  // A fresh object with only its three JPEG fields filled. Other members keep their
  // default-constructed values, not the ones passed to setSettings.
  TGR32_ImageEnSaveProp Prop;
  Prop.JPEG.Compress = FQuality->value();
  Prop.JPEG.Smooth = FSmoothing->value();
  Prop.JPEG.Optimaze = FOptimize->isChecked();
  return Prop;
}

namespace {

// The button row of both dialogs: Save in the accept role, with the object name "Save", and Cancel
// in the reject role. Each caller connects them to what it needs.
QDialogButtonBox* saveAndCancel(QDialog* Dialog) {
  auto* Buttons = new QDialogButtonBox(Dialog);
  Buttons->addButton(QStringLiteral("Сохранить"), QDialogButtonBox::AcceptRole)->setObjectName(QStringLiteral("Save"));
  Buttons->addButton(QStringLiteral("Отмена"), QDialogButtonBox::RejectRole);
  return Buttons;
}

}  // namespace

TWSaveAsJpeg::TWSaveAsJpeg(QWidget* Parent) : QDialog(Parent), FSettings(new JpegSettingsBox(this)) {
  setObjectName(QStringLiteral("TWSaveAsJpeg"));
  setWindowTitle(QStringLiteral("Параметры сохранения JPEG"));
  auto* Layout = new QVBoxLayout(this);
  Layout->addWidget(FSettings);
  QDialogButtonBox* Buttons = saveAndCancel(this);
  connect(Buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(Buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  Layout->addWidget(Buttons);
  setMinimumWidth(360);
}

bool TWSaveAsJpeg::ExecuteShow(TGR32_ImageEnSaveProp& Prop) {
  // Loads Prop before the modal loop, so the dialog opens on the caller's settings. Prop is
  // overwritten only on accept, so Cancel leaves it untouched.
  FSettings->setSettings(Prop);
  if (exec() != QDialog::Accepted) return false;
  Prop = FSettings->settings();
  return true;
}

namespace {

// A titled box holding a scrolling view of a picture and its size below it.
QGroupBox* pictureBox(const QString& Caption, QScrollArea*& View, QLabel*& Picture, QLabel*& Size, QWidget* Parent) {
  auto* Box = new QGroupBox(Caption, Parent);
  auto* Layout = new QVBoxLayout(Box);
  View = new QScrollArea(Box);
  Picture = new QLabel(View);
  Picture->setAlignment(Qt::AlignCenter);
  View->setWidget(Picture);
  View->setAlignment(Qt::AlignCenter);
  View->setMinimumSize(320, 320);
  Size = new QLabel(Box);
  Layout->addWidget(View, 1);
  Layout->addWidget(Size);
  return Box;
}

// The two views scroll together.
void scrollTogether(QScrollBar* A, QScrollBar* B) {
  QObject::connect(A, &QScrollBar::valueChanged, B, &QScrollBar::setValue);
  QObject::connect(B, &QScrollBar::valueChanged, A, &QScrollBar::setValue);
}

// The zoom percentages offered in the combo box; each item carries its number as item data.
const int kZoomSteps[] = {25, 50, 75, 100, 150, 200, 400};

}  // namespace

TWJpegProperty::TWJpegProperty(QWidget* Parent) : QDialog(Parent), FSettings(new JpegSettingsBox(this)) {
  setObjectName(QStringLiteral("TWJpegProperty"));
  setWindowTitle(QStringLiteral("Настройка качества JPEG"));
  auto* Layout = new QVBoxLayout(this);
  auto* Views = new QHBoxLayout();
  // pictureBox fills the view, picture and size members through its reference parameters.
  Views->addWidget(pictureBox(QStringLiteral("Исходное изображение"), FOriginalView, FOriginal, FOriginalSize, this));
  Views->addWidget(pictureBox(QStringLiteral("Изображение в формате JPEG"), FEncodedView, FResult, FEncodedSize, this));
  Layout->addLayout(Views, 1);
  // With each pair of scroll bars linked both ways, the original and the encoded image keep the
  // same region in view.
  scrollTogether(FOriginalView->horizontalScrollBar(), FEncodedView->horizontalScrollBar());
  scrollTogether(FOriginalView->verticalScrollBar(), FEncodedView->verticalScrollBar());

  auto* Controls = new QHBoxLayout();
  Controls->addWidget(FSettings, 1);
  auto* Zoom = new QComboBox(this);
  Zoom->setObjectName(QStringLiteral("Zoom"));
  for (int Step : kZoomSteps) Zoom->addItem(QStringLiteral("%1%").arg(Step), Step);
  // Index 3 is 100, matching FZoom's initial value. The handler is connected afterwards, so this
  // call does not reach setZoom.
  Zoom->setCurrentIndex(3);
  connect(Zoom, &QComboBox::currentIndexChanged, this, [this, Zoom] { setZoom(Zoom->currentData().toInt()); });
  auto* Preview = new QPushButton(QStringLiteral("Просмотр"), this);
  connect(Preview, &QPushButton::clicked, this, &TWJpegProperty::preview);
  auto* Side = new QVBoxLayout();
  Side->addWidget(new QLabel(QStringLiteral("Масштаб"), this));
  Side->addWidget(Zoom);
  Side->addWidget(Preview);
  Side->addStretch();
  Controls->addLayout(Side);
  Layout->addLayout(Controls);

  QDialogButtonBox* Buttons = saveAndCancel(this);
  // Save does not accept directly: chooseFile asks for a path first, then accepts or rejects from
  // the result.
  connect(Buttons, &QDialogButtonBox::accepted, this, &TWJpegProperty::chooseFile);
  connect(Buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  Layout->addWidget(Buttons);
  resize(860, 600);
}

bool TWJpegProperty::ExecuteShow(const QImage& Image) {
  setImage(Image);
  // Accepted alone is not enough. setImage has just cleared FFileName, and chooseFile sets it only
  // when a file was picked.
  return exec() == QDialog::Accepted && !FFileName.isEmpty();
}

void TWJpegProperty::setImage(const QImage& Image) {
  FImage = Image;
  // Clears the previous name, so a file chosen in an earlier run cannot count for this one.
  FFileName.clear();
  // The original size is the raw size at 3 bytes per pixel, widened to 64 bits before multiplying.
  // For example, 800 by 600 gives 1,440,000 bytes, shown as "Размер 1406 Кб".
  FOriginalSize->setText(sizeInKilobytes(qint64(Image.width()) * Image.height() * 3));
  preview();
}

void TWJpegProperty::preview() {
  const TGR32_ImageEnSaveProp Prop = FSettings->settings();
  const JpegWriteSettings Jpeg{Prop.JPEG.Compress, Prop.JPEG.Smooth, Prop.JPEG.Optimaze};
  const QString File = jpegPreviewFile();
  // Converts to RGB32 first, so every source format reaches the writer in the same form.
  if (writeImageFile(File, FImage.convertToFormat(QImage::Format_RGB32), "jpeg", &Jpeg)) {
    // Reads the written file back, so the right view shows the JPEG as decoded, artefacts
    // included, and the size shown is the real file size.
    FEncoded = QImageReader(File).read();
    FEncodedSize->setText(sizeInKilobytes(QFileInfo(File).size(), Prop.JPEG.Compress));
  } else {
    // After a failed write the encoded view is emptied rather than left showing the previous
    // result.
    FEncoded = QImage();
    FEncodedSize->setText(QStringLiteral("Изображение не может быть сохранено"));
  }
  // Removed in both branches; the file only exists between writing and reading back.
  QFile::remove(File);
  showScaled();
}

void TWJpegProperty::setZoom(int Percent) {
  FZoom = Percent;
  showScaled();
}

QString TWJpegProperty::originalSizeText() const { return FOriginalSize->text(); }
QString TWJpegProperty::encodedSizeText() const { return FEncodedSize->text(); }

void TWJpegProperty::showScaled() {
  const auto scaled = [this](const QImage& Image) {
    // A null image, such as the result of a failed write, gives an empty pixmap instead of being
    // scaled.
    if (Image.isNull()) return QPixmap();
    // Scales by FZoom percent: a 400 by 300 image at 150 is drawn 600 by 450.
    return QPixmap::fromImage(Image.scaled(Image.size() * FZoom / 100, Qt::KeepAspectRatio, Qt::SmoothTransformation));
  };
  FOriginal->setPixmap(scaled(FImage));
  // adjustSize gives the label the pixmap's size, so the scroll area shows scroll bars when the
  // picture is larger than the view.
  FOriginal->adjustSize();
  FResult->setPixmap(scaled(FEncoded));
  FResult->adjustSize();
}

void TWJpegProperty::chooseFile() {
  QFileDialog Dialog(this, QString(), QString(), QStringLiteral("JPEG (*.jpg *.jpeg)"));
  Dialog.setAcceptMode(QFileDialog::AcceptSave);
  // A name typed without an extension gets ".jpg" appended.
  Dialog.setDefaultSuffix(QStringLiteral("jpg"));
  // Cancelling the chooser cancels the whole dialog, so ExecuteShow returns false.
  if (Dialog.exec() != QDialog::Accepted || Dialog.selectedFiles().isEmpty()) {
    reject();
    return;
  }
  FFileName = Dialog.selectedFiles().first();
  accept();
}

}  // namespace velmino
