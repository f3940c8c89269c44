#include "text_shapes/text_layer.h"

#include <cmath>

#include "model/page.h"
#include "storage/son.h"
#include "storage/text_values.h"

namespace {

const QString kText = QStringLiteral("Text");
const QString kStretch = QStringLiteral("Stretch");
const QString kTag = QStringLiteral("Tag");

}  // namespace

void clearForContent(TBitmap32& Image, bool ContureEnable, TColor32 ContureColor, TColor32 FillColor) {
  Image.Clear((ContureEnable ? ContureColor : FillColor) & 0x00FFFFFFu);
}

TGR32_TextLayer::TGR32_TextLayer(TLayerCollection* Owner)
    : TGR32_ImageLayer(Owner), FText(std::make_unique<TGR32_Text>(History())) {
  FText->SetOnRebuild([this](TObject*) { OnPartRebuild(); });
}

TGR32_TextLayer::~TGR32_TextLayer() = default;

THistoryNoteEvent TGR32_TextLayer::TextHistoryHandler() {
  return THistoryNoteEvent::Bind(this, &TGR32_TextLayer::OnHistory);
}

void TGR32_TextLayer::SetStretch(bool Value) {
  if (Lock() || Value == FStretch) return;
  Changing();
  DoSetStretch(Value);
  Changed();
}

void TGR32_TextLayer::SetTag(const QString& Value) {
  if (Lock() || Value == FTag) return;
  Changing();
  DoSetTag(Value);
  Changed();
}

void TGR32_TextLayer::DoSetStretch(bool Value) {
  if (!Lock()) ChangeField(FStretch, Value, kStretch, TextHistoryHandler());
}

void TGR32_TextLayer::DoSetTag(const QString& Value) {
  if (!Lock()) ChangeField(FTag, Value, kTag, TextHistoryHandler());
}

void TGR32_TextLayer::OnHistory(TGR32_HistoryNote& Note, TObject* Target, TGR32_HistoryNoteMode Mode) {
  if (Target != static_cast<TObject*>(this) || (Mode != hnmUndo && Mode != hnmRedo)) return;
  // Straight into the fields: a layer locked later in the same step must still get its values back.
  QVariant Value;
  bool Found = false;
  if (Note.GetValue(HistoryName() + '.' + kStretch, Value)) {
    FStretch = Value.toBool();
    Found = true;
  }
  if (Note.GetValue(HistoryName() + '.' + kTag, Value)) {
    FTag = Value.toString();
    Found = true;
  }
  if (Found) AfterReplay();
}

void TGR32_TextLayer::Assign(const TGR32_PageContent& Source) {
  HistoryChange Change(History(), this, TextHistoryHandler());
  // The text's own settings go first: the base assignment ends by taking the source's lock, which
  // would refuse them to the copy of a locked layer.
  if (const auto* Other = dynamic_cast<const TGR32_TextLayer*>(&Source)) {
    FText->Assign(*Other->FText);
    SetStretch(Other->FStretch);
    SetTag(Other->FTag);
  }
  TGR32_ImageLayer::Assign(Source);
  Change.commit();
}

void TGR32_TextLayer::ComposeText(float& W, float& H, float& FullW, float& FullH) {
  const TFloatRect R = ToView(Location());
  if (!FStretch) {
    // A mirrored box is mirrored when the image is placed; the image itself is upright.
    W = FullW = std::fabs(R.Width());
    H = FullH = std::fabs(R.Height());
    return;
  }
  FText->AdaptiveRect(R);
  FText->CallSize(W, H, true);
  FText->FullSize(FullW, FullH, true);
}

void TGR32_TextLayer::DrawUnfitted(TGR32_Bitmap& Target, float W, float H) {
  // The font height of an unfitted text is in page pixels: it is drawn at the scale the page is shown
  // or exported at, so that an export looks like the design.
  float Sx = 1, Sy = 1;
  if (const TLayerCollection* Layers = LayerCollection()) Layers->GetViewportScale(Sx, Sy);
  const float Height = FText->FontHeight();
  FText->SetFontHeight(Height * std::fabs(Sy));
  FText->Draw(Target, {0, 0, W, H});
  FText->SetFontHeight(Height);
}

void TGR32_TextLayer::DoRebuildImage() {
  TGR32_ImageLayer::DoRebuildImage();
  // Fitting writes font height and scale: that follows from the box and is never an undo step.
  const HistoryPause Pause(History());
  const QuietRebuild<TGR32_Text> QuietText(*FText);
  float W = 0, H = 0, FullW = 0, FullH = 0;
  ComposeText(W, H, FullW, FullH);
  TGR32_Bitmap& Target = Image();
  Target.SetSize(int(std::lrint(FullW)), int(std::lrint(FullH)));
  clearForContent(Target, FText->ContureEnable(), FText->ContureColor(), FText->FillSolid());
  if (FStretch) {
    FText->Draw(Target, {0, 0, W, H});
  } else {
    DrawUnfitted(Target, W, H);
  }
  const QuietRebuild<TGR32_SoftShadow> QuietShadow(Shadow());
  Shadow().Draw(Target);
}

void TGR32_TextLayer::UpdateLocation() {
  if (!FStretch) return;
  float Sx = 1, Sy = 1, Dx = 0, Dy = 0;
  if (const TLayerCollection* Layers = LayerCollection()) {
    Layers->GetViewportScale(Sx, Sy);
    Layers->GetViewportShift(Dx, Dy);
  }
  float W = 0, H = 0;
  FText->CallSize(W, H, true);
  const TFloatRect& Old = Location();
  const TFloatRect View = centredBox(rectCentre(ToView(Old)), W, H, Old.Left > Old.Right, Old.Top > Old.Bottom);
  SetLocation({(View.Left - Dx) / Sx, (View.Top - Dy) / Sy, (View.Right - Dx) / Sx, (View.Bottom - Dy) / Sy});
}

void TGR32_TextLayer::LocationDefault(int& X, int& Y) {
  TGR32_CoreLayer::LocationDefault(X, Y);
  const QPoint P = PageSize();
  FText->SetFontHeight(float(P.y()) / 100 * 50);
  UpdateLocation();
  const TFloatRect& L = Location();
  const float W = L.Width();
  // A text that measures nothing keeps its box: there is no proportion to keep.
  if (W == 0) return;
  const float E = float(P.x()) * 0.8f / std::fabs(W);
  SetLocation(centredBox(rectCentre(L), std::fabs(W) * E, std::fabs(L.Height()) * E, L.Left > L.Right,
                         L.Top > L.Bottom));
}

void TGR32_TextLayer::GetUsesFile(QStringList& List, const TGR32_SaveProperty& Props) {
  TGR32_ImageLayer::GetUsesFile(List, Props);
  FText->GetUsesFile(List, Props);
}

void TGR32_TextLayer::SaveSonTagsUnknown(vyx::SonTag* Parent, const TGR32_SaveProperty& Props) {
  TGR32_ImageLayer::SaveSonTagsUnknown(Parent, Props);
  FText->SaveSonTags(Parent->createTag(kText), Props);
  Parent->createTag(kStretch, boolToText(FStretch));
  Parent->createTag(kTag, FTag);
}

void TGR32_TextLayer::LoadSonTagsUnknown(vyx::SonTag* Tag, const TGR32_LoadProperty& Props) {
  const QString& Name = Tag->name();
  if (Name == kText) {
    FText->LoadSonTags(Tag, Props);
  } else if (Name == kStretch) {
    SetStretch(textToInt(Tag->value()) != 0);
  } else if (Name == kTag) {
    SetTag(Tag->value());
  } else {
    TGR32_ImageLayer::LoadSonTagsUnknown(Tag, Props);
  }
}
