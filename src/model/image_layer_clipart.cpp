/*
 * Composes a clip-art layer from a decoration picture and an optional mask. Both are part bitmaps
 * that rebuild the layer when their file changes; only their names and settings persist, and their
 * pixels exist only inside DoRebuildImage, which loads them, copies or draws them into Image and
 * deletes them again. MaskEnable follows the same setter, ChangeField and OnHistory pattern as the
 * base flips, but under its own handler. Saving appends the picture, MaskEnable and the mask as
 * child tags after the base tags; loading dispatches them by tag name.
 */
#include "model/image_layer_clipart.h"

#include "storage/son.h"
#include "storage/text_values.h"

namespace {

const QString kPicture = QStringLiteral("Picture");
const QString kMaskEnable = QStringLiteral("MaskEnable");
const QString kMask = QStringLiteral("Mask");

}  // namespace

TGR32_ClipartLayer::TGR32_ClipartLayer(TLayerCollection* Owner)
    : TGR32_ImageLayer(Owner), FPicture(CreatePartBitmap()), FMask(CreatePartBitmap()) {}

TGR32_ClipartLayer::~TGR32_ClipartLayer() = default;

THistoryNoteEvent TGR32_ClipartLayer::ClipartHistoryHandler() {
  return THistoryNoteEvent::Bind(this, &TGR32_ClipartLayer::OnHistory);
}

void TGR32_ClipartLayer::SetMaskEnable(bool Value) {
  if (!Lock() && Value != FMaskEnable) DoSetMaskEnable(Value);
}

void TGR32_ClipartLayer::DoSetMaskEnable(bool Value) {
  ChangeField(FMaskEnable, Value, kMaskEnable, ClipartHistoryHandler());
}

void TGR32_ClipartLayer::OnHistory(TGR32_HistoryNote& Note, TObject* Target, TGR32_HistoryNoteMode Mode) {
  if (Target != static_cast<TObject*>(this) || (Mode != hnmUndo && Mode != hnmRedo)) return;
  QVariant Value;
  // A note without MaskEnable returns here, so it triggers no AfterReplay.
  if (!Note.GetValue(HistoryName() + '.' + kMaskEnable, Value)) return;
  FMaskEnable = Value.toBool();
  AfterReplay();
}

void TGR32_ClipartLayer::Assign(const TGR32_PageContent& Source) {
  HistoryChange Change(History(), this, ClipartHistoryHandler());
  TGR32_ImageLayer::Assign(Source);
  if (const auto* Other = dynamic_cast<const TGR32_ClipartLayer*>(&Source)) {
    // The picture and the mask are assigned directly, while MaskEnable goes through its setter, so
    // of the three only MaskEnable is recorded through ChangeField.
    FPicture->Assign(*Other->FPicture);
    SetMaskEnable(Other->FMaskEnable);
    FMask->Assign(*Other->FMask);
  }
  Change.commit();
}

// With Divisor 6 the box spans a third of the fitted size, e.g. 300x300 for an 900x900 fit.
void TGR32_ClipartLayer::LocationDefault(int& X, int& Y) { locateByImageFile(*this, *FPicture, 6, X, Y); }

void TGR32_ClipartLayer::GetUsesFile(QStringList& List, const TGR32_SaveProperty& Props) {
  TGR32_ImageLayer::GetUsesFile(List, Props);
  FPicture->GetUsesFile(List, Props);
  FMask->GetUsesFile(List, Props);
}

void TGR32_ClipartLayer::DoRebuildImage() {
  TGR32_ImageLayer::DoRebuildImage();
  const QPoint PageSize = TGR32_CoreLayer::PageSize();
  const QPoint Size = ComposeSize();
  // The pause and the two quiet guards are held for the whole composition, so all loading and
  // deleting of the parts' pixels happens inside them.
  const HistoryPause Pause(History());
  const QuietRebuild<TGR32_Bitmap> QuietPicture(*FPicture);
  const QuietRebuild<TGR32_Bitmap> QuietMask(*FMask);
  // Image starts empty, so a layer with no picture file reaches DoRebuild empty and has its bitmap
  // deleted there.
  Image().Delete();
  if (!FPicture->Name().isEmpty()) {
    FPicture->ApplyResampler(Image());
    FPicture->LoadImageEn(FPicture->Name(), PageSize, Size);
    Image().Assign(*FPicture);
    // The picture's pixels are dropped once copied; only its name and settings stay.
    FPicture->Delete();
  }
  if (FMaskEnable) {
    if (!FMask->Name().isEmpty()) FMask->LoadImageEn(FMask->Name(), PageSize, Size);
    // With no mask file name, the mask bitmap is drawn as it stands.
    Image().DrawMask(*FMask, false);
    FMask->Delete();
  }
  // The shadow is drawn last, so it follows the masked outline.
  Shadow().Draw(Image());
}

void TGR32_ClipartLayer::SaveSonTagsUnknown(vyx::SonTag* Parent, const TGR32_SaveProperty& Props) {
  TGR32_ImageLayer::SaveSonTagsUnknown(Parent, Props);
  FPicture->SaveSonTags(Parent->createTag(kPicture), Props);
  Parent->createTag(kMaskEnable, boolToText(FMaskEnable));
  FMask->SaveSonTags(Parent->createTag(kMask), Props);
}

void TGR32_ClipartLayer::LoadSonTagsUnknown(vyx::SonTag* Tag, const TGR32_LoadProperty& Props) {
  const QString& Name = Tag->name();
  if (Name == kPicture) {
    FPicture->LoadSonTags(Tag, Props);
  } else if (Name == kMaskEnable) {
    FMaskEnable = textToBool(Tag->value());
  } else if (Name == kMask) {
    FMask->LoadSonTags(Tag, Props);
  } else {
    TGR32_ImageLayer::LoadSonTagsUnknown(Tag, Props);
  }
}
