/*
 * Implements the image layer's mirroring with undo and redo, its copying, saving and loading, and
 * its render path. A flip setter goes through ChangeField, which records the value under
 * "<HistoryName>.FlipX" or "FlipY"; OnHistory writes replayed values straight into the fields and
 * calls AfterReplay. DoRebuild lets a subclass compose Image in DoRebuildImage, then
 * DrawImageTransformed maps Image into the layer's bitmap with an affine transform built from the
 * location in view coordinates, the flips and the angle. locateByImageFile is the default
 * placement shared by layers that show a file.
 */
#include "model/image_layer.h"

#include <cmath>

#include "imaging/fit.h"
#include "model/page.h"
#include "model/project.h"
#include "raster/transforms.h"
#include "storage/son.h"
#include "storage/text_values.h"

namespace {

const QString kFlipX = QStringLiteral("FlipX");
const QString kFlipY = QStringLiteral("FlipY");

}  // namespace

// W and H are subtracted from and added to (X, Y), so the box spans twice the fitted size divided
// by Divisor; e.g. if FitSize gives 800x800 and Divisor is 4, the box is 400x400.
void locateByImageFile(TGR32_CoreLayer& Layer, TGR32_Bitmap& File, int Divisor, int& X, int& Y) {
  const QPoint Page = Layer.PageSize();
  const QPoint Size = File.LoadImageEnSize(File.Name());
  int W = Page.x();
  int H = Page.y();
  FitSize(Page.x(), Page.y(), Size.x(), Size.y(), W, H, 0);
  W /= Divisor;
  H /= Divisor;
  Layer.SetLocation({float(X - W), float(Y - H), float(X + W), float(Y + H)});
  // The next default position moves by a tenth of the page, e.g. by 100 and 80 on a 1000x800 page,
  // so successive layers cascade.
  X += Page.x() / 10;
  Y += Page.y() / 10;
}

TGR32_ImageLayer::TGR32_ImageLayer(TLayerCollection* Owner)
    : TGR32_CoreLayer(Owner), FImage(std::make_unique<TGR32_Bitmap>()) {}

TGR32_ImageLayer::~TGR32_ImageLayer() = default;

THistoryNoteEvent TGR32_ImageLayer::ImageHistoryHandler() {
  return THistoryNoteEvent::Bind(this, &TGR32_ImageLayer::OnHistory);
}

std::unique_ptr<TGR32_Bitmap> TGR32_ImageLayer::CreatePartBitmap() {
  auto Part = std::make_unique<TGR32_Bitmap>(History());
  Part->SetOnRebuild([this](TObject*) { OnPartRebuild(); });
  return Part;
}

void TGR32_ImageLayer::SetFlipX(bool Value) {
  // The lock and equality are checked here, so DoSetFlipX records only a real change.
  if (!Lock() && Value != FFlipX) DoSetFlipX(Value);
}

void TGR32_ImageLayer::SetFlipY(bool Value) {
  if (!Lock() && Value != FFlipY) DoSetFlipY(Value);
}

void TGR32_ImageLayer::DoSetFlipX(bool Value) { ChangeField(FFlipX, Value, kFlipX, ImageHistoryHandler()); }

void TGR32_ImageLayer::DoSetFlipY(bool Value) { ChangeField(FFlipY, Value, kFlipY, ImageHistoryHandler()); }

void TGR32_ImageLayer::AfterReplay() {
  if (TGR32_CorePage* P = Page()) P->OnLayerChanged(this);
  Rebuild();
}

void TGR32_ImageLayer::OnHistory(TGR32_HistoryNote& Note, TObject* Target, TGR32_HistoryNoteMode Mode) {
  // Only undo and redo notes addressed to this layer are handled; every other note is ignored.
  if (Target != static_cast<TObject*>(this) || (Mode != hnmUndo && Mode != hnmRedo)) return;
  QVariant Value;
  bool Found = false;
  if (Note.GetValue(HistoryName() + '.' + kFlipX, Value)) {
    // Replayed values are assigned directly rather than through the setters, so replaying records
    // no new history.
    FFlipX = Value.toBool();
    Found = true;
  }
  if (Note.GetValue(HistoryName() + '.' + kFlipY, Value)) {
    FFlipY = Value.toBool();
    Found = true;
  }
  // A note that carries neither flip leaves the layer without a re-render from this handler.
  if (Found) AfterReplay();
}

void TGR32_ImageLayer::Assign(const TGR32_PageContent& Source) {
  // The change opened with this class's handler spans both the base copy and the flip setters, and
  // is committed after them.
  HistoryChange Change(History(), this, ImageHistoryHandler());
  TGR32_CoreLayer::Assign(Source);
  // The mirroring is part of what the layer shows: a copy without it would show a different picture.
  if (const auto* Other = dynamic_cast<const TGR32_ImageLayer*>(&Source)) {
    SetFlipX(Other->FFlipX);
    SetFlipY(Other->FFlipY);
  }
  Change.commit();
}

void TGR32_ImageLayer::GetUsesFile(QStringList& List, const TGR32_SaveProperty& Props) {
  TGR32_CoreLayer::GetUsesFile(List, Props);
  FImage->GetUsesFile(List, Props);
}

void TGR32_ImageLayer::ApplyProjectResampler(TGR32_Bitmap& Target) const {
  // Without a project the target's resampling is left as it is.
  if (const TGR32_CoreProject* P = Project()) Target.ApplyResampler(P->Resampler(), P->PixelAccess(), P->Kernel());
}

QPoint TGR32_ImageLayer::ComposeSize() const {
  const TFloatRect A = ToView(Location());
  // fabs because a mirrored location has a negative width or height; e.g. a view span from 300 to
  // 100 gives a width of 200.
  return {int(std::lrint(std::fabs(A.Width()))), int(std::lrint(std::fabs(A.Height())))};
}

void TGR32_ImageLayer::DoRebuildImage() {
  RenderedProgress();
  ApplyProjectResampler(*FImage);
}

void TGR32_ImageLayer::DoRebuild() {
  TGR32_CoreLayer::DoRebuild();
  // During a drag the last composed image is only transformed again.
  if (!FastRebuild()) DoRebuildImage();
  if (FImage->Empty()) {
    // Nothing to show: a picture that could not be read must not leave the previous render behind.
    Bitmap().Delete();
    return;
  }
  RenderedProgress();
  ApplyProjectResampler(*FImage);
  DrawImageTransformed();
  RenderedProgress();
  // In paint-to mode the composed image is dropped once it has been drawn.
  if (InPaintToMode()) FImage->Delete();
}

void TGR32_ImageLayer::DrawImageTransformed() {
  const double W = FImage->Width();
  const double H = FImage->Height();
  const TFloatRect A = ToView(Location());
  // A negative location width or height gives a negative scale, which mirrors on top of any flip.
  const double Sx = A.Width() / W;
  const double Sy = A.Height() / H;
  TAffineTransformation T;
  // The steps are: centre the image on the origin, scale it to the view size, mirror it, rotate
  // it, then move it back by half the scaled size. E.g. a 100x50 image in a 200x100 view at angle
  // 0 gives Sx = Sy = 2 and covers 0..200 by 0..100.
  T.Translate(-W / 2, -H / 2);
  T.Scale(Sx, Sy);
  T.Scale(FFlipX ? -1 : 1, FFlipY ? -1 : 1);
  T.Rotate(0, 0, Angle());
  T.Translate(W / 2 * Sx, H / 2 * Sy);
  const QRectF B = T.GetTransformedBounds(QRectF(0, 0, W, H));
  // The transformed bounds can start at negative coordinates after rotation or mirroring; this
  // shift puts their top-left at (0, 0), matching the bitmap sized next.
  T.Translate(-B.left(), -B.top());
  TGR32_Bitmap& Target = Bitmap();
  Target.SetSize(int(std::lrint(B.width())), int(std::lrint(B.height())));
  Target.Clear(clTransparent32);
  Target.ApplyResampler(*FImage);
  Transform(Target, *FImage, T);
}

void TGR32_ImageLayer::SaveSonTagsUnknown(vyx::SonTag* Parent, const TGR32_SaveProperty& Props) {
  TGR32_CoreLayer::SaveSonTagsUnknown(Parent, Props);
  Parent->createTag(kFlipX, boolToText(FFlipX));
  Parent->createTag(kFlipY, boolToText(FFlipY));
}

void TGR32_ImageLayer::LoadSonTagsUnknown(vyx::SonTag* Tag, const TGR32_LoadProperty& Props) {
  // Loaded flips are written directly, so loading records no history; any other tag goes to the
  // base class.
  if (Tag->name() == kFlipX) {
    FFlipX = textToBool(Tag->value());
  } else if (Tag->name() == kFlipY) {
    FFlipY = textToBool(Tag->value());
  } else {
    TGR32_CoreLayer::LoadSonTagsUnknown(Tag, Props);
  }
}
