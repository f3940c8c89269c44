// TWBackgroundView ("Фон"): the fill of the active page — one colour, a gradient, a texture or a
// picture — each control one undo step. Everything is disabled without an active page.
#pragma once

#include <array>

#include "app/galleries/gallery_page.h"

class QComboBox;
class QPushButton;
class QRadioButton;

namespace velmino {

class TWBackgroundView : public TWGalleryPage {
  Q_OBJECT

 public:
  TWBackgroundView(Galleries& Owner, QWidget* Parent);

  void ExecuteInit() override;
  void ExecuteRefresh() override;

  // The four fill options in the order "Однотонный", "Градиент", "Текстура", "Изображение".
  QRadioButton& option(int FillType) const { return *FOptions.at(std::size_t(FillType)); }
  QPushButton& colorButton() const { return *FColor; }
  // The "Обзор" buttons of the gradient, texture and picture (fill types 1 to 3).
  QPushButton& browseButton(int FillType) const { return *FBrowse.at(std::size_t(FillType)); }
  QComboBox& scaleList() const { return *FScale; }
  QComboBox& pictureTypeList() const { return *FPictureType; }

  void chooseColor();
  void browseGradient();
  void browseTexture();
  void browsePicture();

 private:
  void chooseFillType(int FillType);
  void enableFor(int FillType, bool HasPage);

  std::array<QRadioButton*, 4> FOptions{};
  QPushButton* FColor = nullptr;
  std::array<QPushButton*, 4> FBrowse{};
  QComboBox* FScale = nullptr;
  QComboBox* FPictureType = nullptr;
  bool FRefreshing = false;
};

}  // namespace velmino
