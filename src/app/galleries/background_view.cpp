/*
 * Builds the background page's controls once and keeps them in step with the fill of the active
 * page. ExecuteInit lays out four radio buttons in fill-type order, each followed by its own
 * control: the colour button, or an "Обзор" button, plus the scale list for the texture and the
 * picture-type list for the picture. Every edit goes through change with a lambda that returns
 * false when the page already holds the value. ExecuteRefresh rewrites all controls from the page
 * while FRefreshing is set, and chooseFillType does nothing during that time.
 */
#include "app/galleries/background_view.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "app/galleries/gallery_windows.h"
#include "app/main_window/main_window.h"
#include "library/folder_manager.h"
#include "model/page.h"
#include "model/project.h"

namespace velmino {

namespace {

// An 18×18 icon of Color with its alpha dropped; the one-pixel outline at 0..17 covers the outer
// ring of pixels in half-transparent black.
QIcon swatch(TColor32 Color) {
  QPixmap Picture(18, 18);
  Picture.fill(QColor(qRed(Color), qGreen(Color), qBlue(Color)));
  QPainter Painter(&Picture);
  Painter.setPen(QColor(0, 0, 0, 120));
  Painter.drawRect(0, 0, 17, 17);
  return QIcon(Picture);
}

}  // namespace

TWBackgroundView::TWBackgroundView(Galleries& Owner, QWidget* Parent) : TWGalleryPage(Owner, Parent) {
  setObjectName(QStringLiteral("TWBackgroundView"));
}

void TWBackgroundView::ExecuteInit() {
  // FColor is made only below, so a non-null one means the controls exist; a second call, as from
  // Galleries::DoInitSkin, only refreshes them.
  if (FColor) {
    ExecuteRefresh();
    return;
  }
  auto* Layout = new QGridLayout(this);
  Layout->setColumnStretch(1, 1);
  const std::array<QString, 4> Captions{QStringLiteral("Однотонный"), QStringLiteral("Градиент"), QStringLiteral("Текстура"),
                                        QStringLiteral("Изображение")};
  int Row = 0;
  // Type doubles as the fill-type number (0 solid, 1 gradient, 2 texture, 3 picture), read the
  // same way by enableFor and ExecuteRefresh.
  for (int Type = 0; Type < 4; ++Type) {
    FOptions[std::size_t(Type)] = new QRadioButton(Captions[std::size_t(Type)], this);
    Layout->addWidget(FOptions[std::size_t(Type)], Row++, 0, 1, 2);
    connect(FOptions[std::size_t(Type)], &QRadioButton::clicked, this, [this, Type] { chooseFillType(Type); });
    if (Type == 0) {
      FColor = new QPushButton(QStringLiteral("Выбрать"), this);
      FColor->setIconSize(QSize(18, 18));
      Layout->addWidget(FColor, Row++, 1);
      connect(FColor, &QPushButton::clicked, this, &TWBackgroundView::chooseColor);
    } else {
      FBrowse[std::size_t(Type)] = new QPushButton(QStringLiteral("Обзор"), this);
      Layout->addWidget(FBrowse[std::size_t(Type)], Row++, 1);
    }
    if (Type == 2) {
      FScale = new QComboBox(this);
      // Six entries from 5 % to 30 %; list position P stands for scale P*5+5, so position 2 is 15
      // %.
      for (int Percent = 5; Percent <= 30; Percent += 5) FScale->addItem(QStringLiteral("%1 %").arg(Percent));
      Layout->addWidget(new QLabel(QStringLiteral("Маштаб"), this), Row, 0, Qt::AlignRight);
      Layout->addWidget(FScale, Row++, 1);
      // activated comes only from a user's choice, so the setCurrentIndex calls in ExecuteRefresh
      // make no change.
      connect(FScale, &QComboBox::activated, this, [this](int Position) {
        change([Position](TGR32_CorePage& Page) {
          const int Scale = Position * 5 + 5;
          if (Page.FillTextureScale() == Scale) return false;
          Page.SetFillTextureScale(Scale);
          return true;
        });
      });
    }
    if (Type == 3) {
      FPictureType = new QComboBox(this);
      FPictureType->addItems({QStringLiteral("Растянуть"), QStringLiteral("По центру"), QStringLiteral("Заполнить")});
      Layout->addWidget(new QLabel(QStringLiteral("Тип"), this), Row, 0, Qt::AlignRight);
      Layout->addWidget(FPictureType, Row++, 1);
      connect(FPictureType, &QComboBox::activated, this, [this](int Position) {
        change([Position](TGR32_CorePage& Page) {
          // Positions follow the caption order (stretch, centre, fill) and are used directly as
          // the TGR32_PageFillPictureType value; ExecuteRefresh maps back the same way.
          if (Page.FillPictureType() == Position) return false;
          Page.SetFillPictureType(TGR32_PageFillPictureType(Position));
          return true;
        });
      });
    }
  }
  Layout->setRowStretch(Row, 1);
  // Connected after the loop, once FBrowse[1] to FBrowse[3] all exist.
  connect(FBrowse[1], &QPushButton::clicked, this, &TWBackgroundView::browseGradient);
  connect(FBrowse[2], &QPushButton::clicked, this, &TWBackgroundView::browseTexture);
  connect(FBrowse[3], &QPushButton::clicked, this, &TWBackgroundView::browsePicture);
  ExecuteRefresh();
}

void TWBackgroundView::chooseFillType(int FillType) {
  if (FRefreshing) return;
  change([FillType](TGR32_CorePage& Page) {
    if (Page.FillType() == FillType) return false;
    Page.SetFillType(TGR32_PageFillType(FillType));
    return true;
  });
  ExecuteRefresh();
}

void TWBackgroundView::chooseColor() {
  TGR32_CorePage* Page = activePage();
  if (!Page) return;
  // The colour dialog starts from the page's colour; an empty optional means it was cancelled.
  const std::optional<QColor> Chosen = windows().chooseColor(main().window(), QColor::fromRgba(Page->FillSolidColor()));
  if (!Chosen) return;
  // Alpha is forced opaque: a chosen 0x80FF0000 is stored as 0xFFFF0000.
  change([Color = TColor32(Chosen->rgba()) | 0xFF000000u](TGR32_CorePage& Target) {
    if (Target.FillSolidColor() == Color) return false;
    Target.SetFillSolidColor(Color);
    return true;
  });
  ExecuteRefresh();
}

void TWBackgroundView::browseGradient() {
  // The editor works on the page's gradient, and its result is what the lambda reports, so the
  // change counts only when editGradient returns true.
  change([this](TGR32_CorePage& Page) { return windows().editGradient(main().window(), Page.FillGradient()); });
}

void TWBackgroundView::browseTexture() {
  QString Name;
  // Nothing happens without an active page or when the texture chooser is cancelled.
  if (!activePage() || !windows().chooseTexture(main().window(), Name)) return;
  change([&Name](TGR32_CorePage& Page) {
    Page.FillTexture().SetName(Name);
    return true;
  });
}

void TWBackgroundView::browsePicture() {
  if (!activePage()) return;
  // The picture dialog opens in the default "Background" folder; an empty name means it was
  // cancelled.
  const QString Name = windows().openImage(main().window(), folders().GetDefaultFolder(QStringLiteral("Background")));
  if (Name.isEmpty()) return;
  change([&Name](TGR32_CorePage& Page) {
    Page.FillPicture().SetName(Name);
    return true;
  });
}

void TWBackgroundView::enableFor(int FillType, bool HasPage) {
  for (QRadioButton* Option : FOptions) Option->setEnabled(HasPage);
  FColor->setEnabled(HasPage && FillType == pftSolid);
  // Only the "Обзор" button of the current fill type is enabled; type -1 (no page) enables none.
  for (int Type = 1; Type < 4; ++Type) FBrowse[std::size_t(Type)]->setEnabled(HasPage && FillType == Type);
  FScale->setEnabled(HasPage && FillType == pftTexture);
  FPictureType->setEnabled(HasPage && FillType == pftPicture);
}

void TWBackgroundView::ExecuteRefresh() {
  if (!FColor) return;
  FRefreshing = true;
  const TGR32_CorePage* Page = activePage();
  // -1 without a page, so the loop below leaves every option unchecked.
  const int Type = Page ? int(Page->FillType()) : -1;
  for (int I = 0; I < 4; ++I) {
    // Auto-exclusivity is off around setChecked because an auto-exclusive button that is checked
    // cannot be unchecked, and with no page all four must be cleared.
    FOptions[std::size_t(I)]->setAutoExclusive(false);
    FOptions[std::size_t(I)]->setChecked(I == Type);
    FOptions[std::size_t(I)]->setAutoExclusive(true);
  }
  FColor->setIcon(swatch(Page ? Page->FillSolidColor() : 0xFFFFFFFFu));
  if (Page) {
    // Inverse of the scale mapping, clamped to the six entries: scale 15 gives (15-5)/5 = 2; scale
    // 100 gives 19, clamped to 5 (30 %).
    FScale->setCurrentIndex(std::clamp((Page->FillTextureScale() - 5) / 5, 0, 5));
    FPictureType->setCurrentIndex(int(Page->FillPictureType()));
  }
  enableFor(Type, Page != nullptr);
  FRefreshing = false;
}

}  // namespace velmino
