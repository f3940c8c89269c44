/*
 * Renders a photo through a crop rectangle held in 0..1 fractions of the photo, then filters it,
 * outlines it, masks it, frames it and adds a shadow. Most setters check the lock and equality,
 * then go through ChangeField; the crop and the outline sizes use RecordRect, which stores four
 * side values. OnHistory writes any replayed value back directly. DoRebuildImage may first
 * recentre the crop through UpdateCrop when AutoCrop is on, then reads only the cropped part of
 * the photo (possibly a crop the page decoded ahead, planned by PhotoToDecode), and applies the
 * mask and the frame in the order FOrder gives. Tags store each field, with rectangles as four
 * side children.
 */
#include "model/image_layer_picture.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

#include "imaging/fit.h"
#include "model/page.h"
#include "model/project.h"
#include "storage/son.h"
#include "storage/text_values.h"

namespace {

const QString kOrder = QStringLiteral("Order");
const QString kAutoCrop = QStringLiteral("AutoCrop");
const QString kCropRect = QStringLiteral("CropRect");
const QString kPicture = QStringLiteral("Picture");
const QString kMaskEnable = QStringLiteral("MaskEnable");
const QString kMask = QStringLiteral("Mask");
const QString kFrame = QStringLiteral("Frame");
const QString kContureEnable = QStringLiteral("ContureEnable");
const QString kContureSize = QStringLiteral("ContureSize");
const QString kContureColor = QStringLiteral("ContureColor");
const QString kSides[4] = {QStringLiteral("Left"), QStringLiteral("Top"), QStringLiteral("Right"),
                           QStringLiteral("Bottom")};

// Side values as variants, in the Left, Top, Right, Bottom order of kSides, for RecordRect.
std::array<QVariant, 4> sidesOf(const TFloatRect& R) { return {R.Left, R.Top, R.Right, R.Bottom}; }
std::array<QVariant, 4> sidesOf(const QMargins& M) { return {M.left(), M.top(), M.right(), M.bottom()}; }

// The four side children of a rectangle tag, missing ones 0.
std::array<QString, 4> readSides(vyx::SonTag* Tag) {
  // A side tag that is missing reads as "0", so a partial rectangle still loads.
  std::array<QString, 4> Values{QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0")};
  for (int I = 0; I < 4; ++I) {
    if (vyx::SonTag* Side = Tag->findTag(kSides[I])) Values[std::size_t(I)] = Side->value();
  }
  return Values;
}

void writeSides(vyx::SonTag* Tag, const std::array<QString, 4>& Values) {
  for (int I = 0; I < 4; ++I) Tag->createTag(kSides[I], Values[std::size_t(I)]);
}

// Switches a frame's change notification off for a scope.
class QuietFrame {
 public:
  // The previous flag is kept and restored on scope exit, so a frame that was already quiet stays
  // quiet afterwards.
  explicit QuietFrame(TGR32_FrameBitmap& Frame) : FFrame(Frame), FEnable(Frame.RebuildEnable()) {
    Frame.SetRebuildEnable(false);
  }
  ~QuietFrame() { FFrame.SetRebuildEnable(FEnable); }

 private:
  TGR32_FrameBitmap& FFrame;
  bool FEnable;
};

// The size the whole photo is shown at when its crop fills Size: a JPEG then decodes no larger
// than what the layer shows of it (sides capped far beyond any decodable photo). Without a usable
// crop, the page size.
QPoint shownPhotoSize(QPoint Size, const TFloatRect& Crop, QPoint PageSize) {
  const float W = std::fabs(Crop.Width());
  const float H = std::fabs(Crop.Height());
  // The negated tests also reject NaN; a zero-width or degenerate crop falls back to the page
  // size.
  if (!(W > 0) || !(H > 0)) return PageSize;
  // Each side is the shown size divided by the crop fraction, e.g. 400x300 shown with a 0.5x0.5
  // crop gives 800x600; the cap keeps tiny fractions from overflowing int.
  const auto side = [](float Shown, float Part) { return int(std::min(std::ceil(Shown / Part), 1e6f)); };
  return {side(float(Size.x()), W), side(float(Size.y()), H)};
}

}  // namespace

// Shifts the rectangle back into 0..1 while keeping its width and height. E.g. Left -0.1 and Right
// 0.4 become 0..0.5; Left 0.7 and Right 1.2 become 0.5..1. Left and Top are checked before Right
// and Bottom.
TFloatRect normalizeCropRect(const TFloatRect& Value) {
  TFloatRect R = Value;
  const float W = R.Width();
  const float H = R.Height();
  if (R.Left < 0) {
    R.Left = 0;
    R.Right = W;
  }
  if (R.Top < 0) {
    R.Top = 0;
    R.Bottom = H;
  }
  if (R.Right > 1) {
    R.Right = 1;
    R.Left = 1 - W;
  }
  if (R.Bottom > 1) {
    R.Bottom = 1;
    R.Top = 1 - H;
  }
  return R;
}

TGR32_PictureLayer::TGR32_PictureLayer(TLayerCollection* Owner)
    : TGR32_ImageLayer(Owner),
      FPicture(CreatePartBitmap()),
      FMask(CreatePartBitmap()),
      FFrame(std::make_unique<TGR32_FrameBitmap>(History())) {
  // The AutoCrop default comes from the project when the layer has one, otherwise it keeps the
  // member's initial value.
  if (const TGR32_CoreProject* P = Project()) FAutoCrop = P->LayerPictureAutoCrop();
  FPicture->SetFlags(bfReplacedToBlank);
  // The frame is not made by CreatePartBitmap, so its rebuild callback is attached here.
  FFrame->SetOnRebuild([this](TObject*) { OnPartRebuild(); });
}

TGR32_PictureLayer::~TGR32_PictureLayer() = default;

THistoryNoteEvent TGR32_PictureLayer::PictureHistoryHandler() {
  return THistoryNoteEvent::Bind(this, &TGR32_PictureLayer::OnHistory);
}

// ---- setters

void TGR32_PictureLayer::SetOrder(TGR32_PictureLayerOrder Value) {
  if (!Lock() && Value != FOrder) DoSetOrder(Value);
}
void TGR32_PictureLayer::SetAutoCrop(bool Value) {
  if (!Lock() && Value != FAutoCrop) DoSetAutoCrop(Value);
}
void TGR32_PictureLayer::SetCropRect(const TFloatRect& Value) {
  // Compared byte for byte here; DoSetCropRect compares again after normalising, so a value that
  // normalises to the current crop changes nothing.
  if (!Lock() && std::memcmp(&Value, &FCropRect, sizeof(TFloatRect)) != 0) DoSetCropRect(Value);
}
void TGR32_PictureLayer::SetMaskEnable(bool Value) {
  if (!Lock() && Value != FMaskEnable) DoSetMaskEnable(Value);
}
void TGR32_PictureLayer::SetContureEnable(bool Value) {
  if (!Lock() && Value != FContureEnable) DoSetContureEnable(Value);
}
void TGR32_PictureLayer::SetContureSize(const QMargins& Value) {
  if (!Lock() && Value != FContureSize) DoSetContureSize(Value);
}
void TGR32_PictureLayer::SetContureColor(TColor32 Value) {
  if (!Lock() && Value != FContureColor) DoSetContureColor(Value);
}

void TGR32_PictureLayer::DoSetOrder(TGR32_PictureLayerOrder Value) {
  ChangeField(FOrder, Value, kOrder, PictureHistoryHandler());
}
void TGR32_PictureLayer::DoSetAutoCrop(bool Value) { ChangeField(FAutoCrop, Value, kAutoCrop, PictureHistoryHandler()); }
void TGR32_PictureLayer::DoSetMaskEnable(bool Value) {
  ChangeField(FMaskEnable, Value, kMaskEnable, PictureHistoryHandler());
}
void TGR32_PictureLayer::DoSetContureEnable(bool Value) {
  ChangeField(FContureEnable, Value, kContureEnable, PictureHistoryHandler());
}
void TGR32_PictureLayer::DoSetContureColor(TColor32 Value) {
  ChangeField(FContureColor, Value, kContureColor, PictureHistoryHandler());
}

void TGR32_PictureLayer::RecordRect(const QString& Property, const std::array<QVariant, 4>& New,
                                    const std::array<QVariant, 4>& Old) {
  TGR32_History* H = History();
  // Without a history, or when BeginChange refuses, nothing is recorded, but the caller still
  // stores the new value.
  if (!H || !H->BeginChange(this, PictureHistoryHandler())) return;
  for (std::size_t I = 0; I < 4; ++I) {
    // Each side gets its own entry, e.g. "<HistoryName>.CropRect.Left", which OnHistory reads back
    // side by side.
    H->ChangingNote()->SetValue(HistoryName() + '.' + Property + '.' + kSides[I], New[I], Old[I]);
  }
  H->EndChange(true);
}

void TGR32_PictureLayer::DoSetCropRect(const TFloatRect& Value) {
  const TFloatRect R = normalizeCropRect(Value);
  // The comparison is made after normalising, so an out-of-range value equivalent to the current
  // crop records nothing.
  if (R == FCropRect) return;
  Changing();
  RecordRect(kCropRect, sidesOf(R), sidesOf(FCropRect));
  FCropRect = R;
  // A render that re-crops its photo already shows the new crop.
  if (!FComposing) {
    RebuildPage();
    Rebuild();
  }
  Changed();
}

// The setter's equality and lock checks are the only guard here; there is no normalisation.
void TGR32_PictureLayer::DoSetContureSize(const QMargins& Value) {
  Changing();
  RecordRect(kContureSize, sidesOf(Value), sidesOf(FContureSize));
  FContureSize = Value;
  RebuildPage();
  Rebuild();
  Changed();
}

// Changes AutoCrop with a rebuild only: no history entry and no Changing or Changed notification.
void TGR32_PictureLayer::ApplyPictureAutoCrop(bool Value) {
  if (Value == FAutoCrop) return;
  FAutoCrop = Value;
  Rebuild();
}

// ---- undo and redo

void TGR32_PictureLayer::OnHistory(TGR32_HistoryNote& Note, TObject* Target, TGR32_HistoryNoteMode Mode) {
  if (Target != static_cast<TObject*>(this) || (Mode != hnmUndo && Mode != hnmRedo)) return;
  QVariant Value;
  THistoryReplay has(Note, *this, Value);
  if (has(kOrder)) FOrder = TGR32_PictureLayerOrder(Value.toInt());
  if (has(kAutoCrop)) FAutoCrop = Value.toBool();
  // Crop sides replay one by one, matching the four entries RecordRect writes.
  float* CropSides[4] = {&FCropRect.Left, &FCropRect.Top, &FCropRect.Right, &FCropRect.Bottom};
  for (int I = 0; I < 4; ++I) {
    if (has(kCropRect + '.' + kSides[I])) *CropSides[I] = Value.toFloat();
  }
  if (has(kMaskEnable)) FMaskEnable = Value.toBool();
  if (has(kContureEnable)) FContureEnable = Value.toBool();
  // Outline sides missing from the note keep their current values.
  int Conture[4] = {FContureSize.left(), FContureSize.top(), FContureSize.right(), FContureSize.bottom()};
  for (int I = 0; I < 4; ++I) {
    if (has(kContureSize + '.' + kSides[I])) Conture[I] = Value.toInt();
  }
  FContureSize = QMargins(Conture[0], Conture[1], Conture[2], Conture[3]);
  if (has(kContureColor)) FContureColor = Value.toUInt();
  // AfterReplay runs only when the note held at least one of this class's properties.
  if (has.Found()) AfterReplay();
}

// ---- copies, placement and files

void TGR32_PictureLayer::Assign(const TGR32_PageContent& Source) {
  HistoryChange Change(History(), this, PictureHistoryHandler());
  TGR32_ImageLayer::Assign(Source);
  if (const auto* Other = dynamic_cast<const TGR32_PictureLayer*>(&Source)) {
    // Settings go through the setters, so they are lock-checked and recorded, and the crop is
    // normalised; the picture, mask and frame are assigned directly.
    SetOrder(Other->FOrder);
    SetCropRect(Other->FCropRect);
    SetMaskEnable(Other->FMaskEnable);
    SetContureEnable(Other->FContureEnable);
    SetContureSize(Other->FContureSize);
    SetContureColor(Other->FContureColor);
    FPicture->Assign(*Other->FPicture);
    FMask->Assign(*Other->FMask);
    FFrame->Assign(*Other->FFrame);
  }
  Change.commit();
}

// With Divisor 4 the box spans half the fitted size.
void TGR32_PictureLayer::LocationDefault(int& X, int& Y) { locateByImageFile(*this, *FPicture, 4, X, Y); }

void TGR32_PictureLayer::GetUsesFile(QStringList& List, const TGR32_SaveProperty& Props) {
  TGR32_ImageLayer::GetUsesFile(List, Props);
  FPicture->GetUsesFile(List, Props);
  FMask->GetUsesFile(List, Props);
  FFrame->GetUsesFile(List, Props);
}

// ---- crop

void TGR32_PictureLayer::UpdateCrop(TGR32_PictureLayerUpdateCrop Mode) {
  const QPoint Photo = FPicture->Name().isEmpty() ? QPoint() : FPicture->LoadImageEnSize(FPicture->Name());
  // No file name or an unknown photo size leaves both the crop and the location untouched.
  if (Photo.x() <= 0 || Photo.y() <= 0) return;
  const float Pw = float(Photo.x());
  const float Ph = float(Photo.y());
  const TFloatRect& L = Location();
  const float Lw = std::fabs(L.Width());
  const float Lh = std::fabs(L.Height());
  Changing();
  if (Mode == plucCenterCrop) {
    // The centre-crop mode changes the crop and keeps the location.
    SetCropRect(centredCrop(Photo));
  } else {
    float Sw = 0;
    float Sh = 0;
    // Otherwise the photo is fitted into the location, the cropped part of that fit is fitted
    // again, and the location is resized to the result around its old centre; the Left > Right and
    // Top > Bottom flags keep a mirrored location mirrored.
    FitSizeF(Lw, Lh, Pw, Ph, Sw, Sh, 1);
    float W = 0;
    float H = 0;
    FitSizeF(Lw, Lh, std::fabs(FCropRect.Width()) * Sw, std::fabs(FCropRect.Height()) * Sh, W, H, 0);
    SetLocation(centredBox(rectCentre(L), W, H, L.Left > L.Right, L.Top > L.Bottom));
  }
  Changed();
}

TFloatRect TGR32_PictureLayer::centredCrop(QPoint Photo) const {
  const float Pw = float(Photo.x());
  const float Ph = float(Photo.y());
  const TFloatRect& L = Location();
  float W = 0;
  float H = 0;
  // The photo is the bound and the location gives the shape; dividing by the photo size turns the
  // fit into fractions. E.g. a 4000x3000 photo and a square location: if the fit is 3000x3000, the
  // crop is 0.75 by 1, centred on the current crop's centre.
  FitSizeF(Pw, Ph, std::fabs(L.Width()), std::fabs(L.Height()), W, H, 0);
  return centredBox(rectCentre(FCropRect), W / Pw, H / Ph, false, false);
}

// ---- rendering

TFloatRect TGR32_PictureLayer::cropToDecode() const {
  // A locked layer keeps its crop because SetCropRect ignores changes while locked, so the stored
  // crop is what the rebuild will use.
  if (!FAutoCrop || Lock()) return FCropRect;
  // What UpdateCrop(plucCenterCrop) at the start of the rebuild leaves.
  const QSize Photo = TGR32_Bitmap::PeekImageSize(FPicture->Name());
  if (Photo.isEmpty()) return FCropRect;
  return normalizeCropRect(centredCrop({Photo.width(), Photo.height()}));
}

std::optional<PlannedPhoto> TGR32_PictureLayer::PhotoToDecode() const {
  const QPoint Size = ComposeSize();
  // With no photo or a zero compose size there is nothing to decode ahead.
  if (FPicture->Name().isEmpty() || Size.x() <= 0 || Size.y() <= 0) return std::nullopt;
  const QString File = PictureFile();
  const QSize Whole = TGR32_Bitmap::PeekImageSize(File);
  if (Whole.isEmpty()) return std::nullopt;
  const TFloatRect Crop = cropToDecode();
  const PhotoRequest Request{File, shownPhotoSize(Size, Crop, TGR32_CoreLayer::PageSize()), Crop};
  // The pixel count is formed in qint64, so a large photo such as 50000x50000 does not overflow
  // int.
  return PlannedPhoto{Request, qint64(Whole.width()) * Whole.height()};
}

QString TGR32_PictureLayer::PictureFile() const {
  const TGR32_CorePage* P = Page();
  TGR32_CoreProject* Owner = Project();
  // The placeholder is used only in paint-to mode with the blank-image flag and a project; an
  // empty placeholder falls back to the layer's own file.
  const bool Blank = P && Owner && P->PaintToMode() && (P->PaintToFlag() & pptfBlankImage);
  const QString& Placeholder = Blank ? Owner->SaveProperty().DrawBlankImageName : FPicture->Name();
  return Placeholder.isEmpty() ? FPicture->Name() : Placeholder;
}

// Only the cropped part of the photo is read (a JPEG decodes just those pixels); returns where the
// crop lies in what was read.
QRect TGR32_PictureLayer::LoadPicture(QPoint PageSize, QPoint Size) {
  const QString Own = FPicture->Name();
  FPicture->ApplyResampler(Image());
  QRect Source;
  const PhotoRequest Request{PictureFile(), shownPhotoSize(Size, FCropRect, PageSize), FCropRect};
  // A crop the page decoded ahead for this request is taken when there is one; otherwise only the
  // cropped part is decoded here.
  if (const std::unique_ptr<TDecodedCrop> Ahead = Page() ? Page()->TakeDecodedPhoto(Request) : nullptr)
    FPicture->TakeDecodedCrop(Request.Name, *Ahead, Source);
  else
    FPicture->LoadImageEnCrop(Request.Name, Request.Scale, Request.Crop, Source);
  // The placeholder of a template preview only lends its pixels: the layer keeps its photo.
  if (FPicture->Name() != Own) FPicture->SetName(Own);
  return Source;
}

void TGR32_PictureLayer::ApplyMask(QPoint PageSize, QPoint Size) {
  if (!FMaskEnable) return;
  // With no mask file name, the mask bitmap is drawn as it stands; its pixels are dropped
  // afterwards.
  if (!FMask->Name().isEmpty()) FMask->LoadImageEn(FMask->Name(), PageSize, Size);
  Image().DrawMask(*FMask, false);
  FMask->Delete();
}

void TGR32_PictureLayer::ApplyFrame(QPoint PageSize, QPoint Size) {
  const QuietFrame Quiet(*FFrame);
  FFrame->ApplyResampler(Image());
  // The reload and drawing run with the frame's notifications off, so they do not trigger another
  // rebuild; its resources are freed after drawing.
  FFrame->Reload(PageSize, Size);
  FFrame->Draw(Image());
  FFrame->FreeResource();
}

void TGR32_PictureLayer::DoRebuildImage() {
  TGR32_ImageLayer::DoRebuildImage();
  const QPoint PageSize = TGR32_CoreLayer::PageSize();
  const QPoint Size = ComposeSize();
  const HistoryPause Pause(History());
  const QuietRebuild<TGR32_Bitmap> QuietPicture(*FPicture);
  const QuietRebuild<TGR32_Bitmap> QuietMask(*FMask);
  if (FAutoCrop) {
    // FComposing brackets the recentring so DoSetCropRect records the crop without rebuilding
    // again.
    FComposing = true;
    UpdateCrop(plucCenterCrop);
    FComposing = false;
  }
  Image().SetSize(Size.x(), Size.y());
  Image().Clear(clTransparent32);
  // A zero compose size leaves Image empty; DoRebuild then deletes the layer's bitmap.
  if (Image().Empty()) return;
  if (!FPicture->Name().isEmpty()) {
    const QRect Source = LoadPicture(PageSize, Size);
    // The read part is stretched over the whole image; a failed read or an empty source rectangle
    // draws nothing.
    if (!FPicture->Empty() && !Source.isEmpty()) Image().Draw(Image().BoundsRect(), Source, *FPicture);
    FPicture->Delete();
  }
  // Filters and the outline act on the photo before the mask and the frame are applied.
  Filters().DoPaint(Image());
  if (FContureEnable) Image().DrawConture(FContureColor, FContureSize);
  if (FOrder == ploPictureMaskFrame) {
    ApplyMask(PageSize, Size);
    ApplyFrame(PageSize, Size);
  } else {
    ApplyFrame(PageSize, Size);
    ApplyMask(PageSize, Size);
  }
  // The shadow is drawn last, so it follows the masked and framed result.
  Shadow().Draw(Image());
}

// ---- tags

void TGR32_PictureLayer::SaveSonTagsUnknown(vyx::SonTag* Parent, const TGR32_SaveProperty& Props) {
  TGR32_ImageLayer::SaveSonTagsUnknown(Parent, Props);
  // The order is stored as its integer value.
  Parent->createTag(kOrder, intToText(FOrder));
  writeSides(Parent->createTag(kCropRect), {floatToText(FCropRect.Left), floatToText(FCropRect.Top),
                                            floatToText(FCropRect.Right), floatToText(FCropRect.Bottom)});
  FPicture->SaveSonTags(Parent->createTag(kPicture), Props);
  Parent->createTag(kMaskEnable, boolToText(FMaskEnable));
  FMask->SaveSonTags(Parent->createTag(kMask), Props);
  FFrame->SaveSonTags(Parent->createTag(kFrame), Props);
  Parent->createTag(kContureEnable, boolToText(FContureEnable));
  writeSides(Parent->createTag(kContureSize), {intToText(FContureSize.left()), intToText(FContureSize.top()),
                                               intToText(FContureSize.right()), intToText(FContureSize.bottom())});
  Parent->createTag(kContureColor, colorToText(FContureColor));
}

void TGR32_PictureLayer::LoadSonTagsUnknown(vyx::SonTag* Tag, const TGR32_LoadProperty& Props) {
  const QString& Name = Tag->name();
  if (Name == kOrder) {
    // Loaded values go through the setters, so they are skipped when the layer is locked and
    // recorded like edits, unlike the flips, which are written directly; an unreadable order falls
    // back to ploPictureFrameMask.
    SetOrder(textToEnum(Name, Tag->value(), ploPictureFrameMask));
  } else if (Name == kCropRect) {
    const auto S = readSides(Tag);
    // SetCropRect normalises the loaded crop into 0..1.
    SetCropRect({float(textToFloat(S[0])), float(textToFloat(S[1])), float(textToFloat(S[2])),
                 float(textToFloat(S[3]))});
  } else if (Name == kPicture) {
    FPicture->LoadSonTags(Tag, Props);
  } else if (Name == kMaskEnable) {
    SetMaskEnable(textToBool(Tag->value()));
  } else if (Name == kMask) {
    FMask->LoadSonTags(Tag, Props);
  } else if (Name == kFrame) {
    FFrame->LoadSonTags(Tag, Props);
  } else if (Name == kContureEnable) {
    SetContureEnable(textToBool(Tag->value()));
  } else if (Name == kContureSize) {
    const auto S = readSides(Tag);
    SetContureSize(QMargins(int(textToInt(S[0])), int(textToInt(S[1])), int(textToInt(S[2])), int(textToInt(S[3]))));
  } else if (Name == kContureColor) {
    SetContureColor(textToColor(Tag->value()));
  } else {
    TGR32_ImageLayer::LoadSonTagsUnknown(Tag, Props);
  }
}
