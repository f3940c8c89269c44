// TGR32_ImageLayer: a layer that composes an unrotated source image (Image) and places it rotated,
// scaled and mirrored on the page. Subclasses compose Image in DoRebuildImage; the text and shape
// layers derive from it too.
#pragma once

#include <QMargins>
#include <memory>
#include <type_traits>

#include "model/layer.h"

class TGR32_ImageLayer : public TGR32_CoreLayer {
 public:
  explicit TGR32_ImageLayer(TLayerCollection* Owner);
  ~TGR32_ImageLayer() override;

  QString ClassName() const override { return QStringLiteral("TGR32_ImageLayer"); }

  bool FlipX() const { return FFlipX; }
  void SetFlipX(bool Value);
  bool FlipY() const { return FFlipY; }
  void SetFlipY(bool Value);
  // The composed source image; not recorded in the history.
  TGR32_Bitmap& Image() const { return *FImage; }

  // The base part and the mirroring.
  void Assign(const TGR32_PageContent& Source) override;
  void GetUsesFile(QStringList& List, const TGR32_SaveProperty& Props) override;

 protected:
  // Bounds, then (unless a drag is under way) the composed image, drawn transformed into Bitmap.
  void DoRebuild() override;
  // Composes Image; here only the progress callback and the project's resampling.
  virtual void DoRebuildImage();
  virtual void DoSetFlipX(bool Value);
  virtual void DoSetFlipY(bool Value);
  void LoadSonTagsUnknown(vyx::SonTag* Tag, const TGR32_LoadProperty& Props) override;
  void SaveSonTagsUnknown(vyx::SonTag* Parent, const TGR32_SaveProperty& Props) override;

  // The project's resampler, pixel access and kernel of the current mode.
  void ApplyProjectResampler(TGR32_Bitmap& Target) const;
  // The size Image is composed at: the location's size in view (or destination) pixels.
  QPoint ComposeSize() const;
  // A bitmap of a part that rebuilds the layer when its file changes.
  std::unique_ptr<TGR32_Bitmap> CreatePartBitmap();
  // Stores Value into Field through the change protocol: announced, recorded under Property with
  // Handler, page and layer rebuilt. Callers check the lock and equality first.
  template <class T>
  void ChangeField(T& Field, const T& Value, const QString& Property, const THistoryNoteEvent& Handler) {
    Changing();
    RecordAndStore(Field, Value, Property, Handler);
    RebuildPage();
    Rebuild();
    Changed();
  }
  // After a subclass handler wrote replayed values: the page re-attaches the overlays, the layer renders.
  void AfterReplay();

 private:
  void OnHistory(TGR32_HistoryNote& Note, TObject* Target, TGR32_HistoryNoteMode Mode);
  THistoryNoteEvent ImageHistoryHandler();
  void DrawImageTransformed();

  bool FFlipX = false;
  bool FFlipY = false;
  std::unique_ptr<TGR32_Bitmap> FImage;
};

// Places a box of the image file's size fitted into the page and divided by Divisor on each side of
// (X, Y), then moves (X, Y) on by a tenth of the page. Shared by the clip-art and picture layers.
void locateByImageFile(TGR32_CoreLayer& Layer, TGR32_Bitmap& File, int Divisor, int& X, int& Y);

