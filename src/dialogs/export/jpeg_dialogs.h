// The JPEG windows of the export commands: TWSaveAsJpeg asks for the settings of a JPEG export;
// TWJpegProperty shows a sheet beside its JPEG encoding at those settings, with both sizes, so that
// the user can pick a quality by eye before saving.
#pragma once

#include <QDialog>
#include <QImage>

#include "imaging/bitmap.h"

class QCheckBox;
class QLabel;
class QScrollArea;
class QSlider;
class QSpinBox;

namespace velmino {

// "Качество" (1 to 100), "Сглаживание" (0 to 100), each a slider kept in step with a field, and
// "Оптимальный алгоритм сжатия".
class JpegSettingsBox : public QWidget {
  Q_OBJECT

 public:
  explicit JpegSettingsBox(QWidget* Parent = nullptr);
  void setSettings(const TGR32_ImageEnSaveProp& Prop);
  TGR32_ImageEnSaveProp settings() const;
  QSpinBox* qualityField() const { return FQuality; }

 private:
  QSpinBox* addRow(const QString& Caption, int Minimum, int Row);

  QSpinBox* FQuality;
  QSpinBox* FSmoothing;
  QCheckBox* FOptimize;
};

class TWSaveAsJpeg : public QDialog {
  Q_OBJECT

 public:
  explicit TWSaveAsJpeg(QWidget* Parent = nullptr);
  // True with the chosen settings in Prop on "Сохранить".
  bool ExecuteShow(TGR32_ImageEnSaveProp& Prop);
  JpegSettingsBox* settingsBox() const { return FSettings; }

 private:
  JpegSettingsBox* FSettings;
};

class TWJpegProperty : public QDialog {
  Q_OBJECT

 public:
  explicit TWJpegProperty(QWidget* Parent = nullptr);
  // Shows Image and its encoding; true when the user chose a file name (FileName()).
  bool ExecuteShow(const QImage& Image);
  void GetProperty(TGR32_ImageEnSaveProp& Prop) const { Prop = FSettings->settings(); }
  const QString& FileName() const { return FFileName; }
  // The picture to judge, shown at once with its encoding.
  void setImage(const QImage& Image);

  // "Просмотр": encodes the image with the current settings through the temporary file and shows
  // the result with its size.
  void preview();
  // Both views at Percent of the image size.
  void setZoom(int Percent);
  QString originalSizeText() const;
  QString encodedSizeText() const;
  JpegSettingsBox* settingsBox() const { return FSettings; }

 private:
  void chooseFile();
  void showScaled();

  QImage FImage;
  QImage FEncoded;
  QString FFileName;
  int FZoom = 100;
  JpegSettingsBox* FSettings;
  QScrollArea* FOriginalView;
  QScrollArea* FEncodedView;
  QLabel* FOriginal;
  QLabel* FResult;
  QLabel* FOriginalSize;
  QLabel* FEncodedSize;
};

// The temporary file of the JPEG preview.
QString jpegPreviewFile();
// "Размер " + Kilobytes + " " + "Кб", with " " + Quality + "%" when given.
QString sizeInKilobytes(qint64 Bytes, int Quality = -1);

}  // namespace velmino
