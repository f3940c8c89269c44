/*
 * Applies a frame to a photo, either as a full-size picture cut by masks or as a tiled border, and
 * keeps the frame's settings undoable and stored. Each setter goes through a Do* method that
 * records the value in the history under this object's history name and then signals a rebuild.
 * OnHistory writes those same keys back on undo and redo. Reload fills the three bitmaps with
 * pixels for a given image, Draw composites them, and FreeResource empties them again. LoadSon and
 * SaveSon read and write a tag file, with its images written before the description.
 */
#include "imaging/frame_bitmap.h"

#include <QFile>
#include <QFileInfo>
#include <cmath>
#include <cstring>

#include "imaging/file_helpers.h"
#include "raster/bitmap_ops.h"
#include "raster/parallel.h"
#include "storage/son.h"
#include "storage/text_values.h"

namespace {

// The root tag name written by SaveSon and required by LoadSon.
const QString kRootName = QStringLiteral("TGR32_FrameBitmap");

int roundToInt(double Value) { return int(std::nearbyint(Value)); }

bool properRect(const TFloatRect& R) { return R.Right > R.Left && R.Bottom > R.Top; }

// Compares raw bytes, unlike ==. So -0.0 and 0.0 count as different, and identical NaN sides count
// as equal. SetRect uses this to decide whether to record a change.
bool sameBits(const TFloatRect& A, const TFloatRect& B) { return std::memcmp(&A, &B, sizeof(TFloatRect)) == 0; }

// Value of a mask pixel: its alpha when the mask keeps its alpha channel, else its intensity.
// 0 removes, 255 keeps.
inline std::uint8_t frameMaskValue(TColor32 Pixel, bool ExtractAlphaChannel) {
  if (ExtractAlphaChannel) return AlphaComponent(Pixel);
  // The integer weights sum to 256, so white gives (255 * 256) >> 8 = 255 and black gives 0.
  return std::uint8_t((RedComponent(Pixel) * 61u + GreenComponent(Pixel) * 174u + BlueComponent(Pixel) * 21u) >> 8);
}

// Lowers each pixel's alpha of Target to the mask value where it is higher, over the area both share.
void lowerAlphaToMask(TBitmap32& Target, const TGR32_Bitmap& Mask) {
  // Only the overlap is walked, so a mask smaller than the frame leaves the rest of the frame
  // untouched.
  const int W = std::min(Target.Width(), Mask.Width());
  const int H = std::min(Target.Height(), Mask.Height());
  const bool Extract = Mask.ExtractAlphaChannel();
  parallelRows(H, W, [&](int Begin, int End) {
    for (int Y = Begin; Y < End; ++Y) {
      TColor32* Row = Target.ScanLine(Y);
      const TColor32* MaskRow = Mask.ScanLine(Y);
      for (int X = 0; X < W; ++X) {
        const std::uint8_t Value = frameMaskValue(MaskRow[X], Extract);
        // Alpha is only ever lowered. A pixel already more transparent than the mask stays as it
        // is, so two masks applied in turn leave the lower of the two values.
        if (AlphaComponent(Row[X]) > Value) Row[X] = SetAlpha(Row[X], Value);
      }
    }
  });
}

// A transparent work bitmap with the resampling settings of Settings.
std::unique_ptr<TGR32_Bitmap> workBitmap(const TGR32_Bitmap& Settings, int W, int H) {
  auto Bitmap = std::make_unique<TGR32_Bitmap>();
  Bitmap->ApplyResampler(Settings);
  Bitmap->SetSize(W, H);
  Bitmap->Clear(clTransparent32);
  return Bitmap;
}

// Image becomes a transparent bitmap of (W, H) holding Image stretched into Target.
void restretch(TGR32_Bitmap& Image, int W, int H, const QRect& Target) {
  std::unique_ptr<TGR32_Bitmap> Canvas = workBitmap(Image, W, H);
  // Parts of Canvas outside Target stay transparent.
  StretchReplace(*Canvas, Target, Image);
  // Only the TBitmap32 part is assigned. Image takes Canvas's pixels and size, while its
  // TGR32_Bitmap-level state is left as it was.
  Image.TBitmap32::Assign(static_cast<const TBitmap32&>(*Canvas));
}

// The mitred corner: the tile turned counter-clockwise, with the part above the main diagonal taken
// back from the unturned tile.
void buildCorner(const TBitmap32& Tile, TBitmap32& Corner) {
  RotateCounterClockwise(Tile, Corner);
  for (int Y = 0; Y < Corner.Height(); ++Y) {
    // For the square tile, pixels with X > Y lie above the diagonal. For a 3x3 tile, (1,0), (2,0)
    // and (2,1) come from the tile itself and the rest from the turned copy.
    for (int X = Y + 1; X < Corner.Width(); ++X) Corner.PixelPtr(X, Y) = Tile.Pixel(X, Y);
  }
}

}  // namespace

TGR32_FrameBitmap::TGR32_FrameBitmap(TGR32_History* History)
    : THistoryRecorder(this, History),
      FFrame(std::make_unique<TGR32_Bitmap>(History)),
      FMaskA(std::make_unique<TGR32_Bitmap>(History)),
      FMaskB(std::make_unique<TGR32_Bitmap>(History)) {
  FFrame->SetGenExt(QStringLiteral(".frame"));
  // Both masks get the resampler class named TNearestResampler; the frame keeps its own.
  for (TGR32_Bitmap* Mask : {FMaskA.get(), FMaskB.get()}) {
    Mask->SetGenExt(QStringLiteral(".mask"));
    Mask->ApplyResampler(TResamplerClass{QStringLiteral("TNearestResampler")});
  }
  // Each owned bitmap forwards its rebuild notice to this frame's DoOnRebuild. The bitmaps live
  // exactly as long as this object, so the captured this stays valid.
  for (TGR32_Bitmap* Bitmap : bitmaps()) Bitmap->SetOnRebuild([this](TObject*) { DoOnRebuild(); });
}

TGR32_FrameBitmap::~TGR32_FrameBitmap() {
}

bool TGR32_FrameBitmap::Assign(const TPersistent& Source) {
  const auto* Other = dynamic_cast<const TGR32_FrameBitmap*>(&Source);
  if (!Other) return false;
  // All copies go into one history change, which is committed only after every part is copied.
  HistoryChange Change(History(), this, HistoryHandler());
  // The setters compare first, so fields already equal to Other's record nothing.
  SetTypes(Other->FTypes);
  SetEnable(Other->FEnable);
  SetRect(Other->FRect);
  SetSize(Other->FSize);
  FFrame->Assign(*Other->FFrame);
  FMaskA->Assign(*Other->FMaskA);
  FMaskB->Assign(*Other->FMaskB);
  Change.commit();
  return true;
}

void TGR32_FrameBitmap::DoOnRebuild() {
  // While FRebuildEnable is false, notices are dropped rather than deferred.
  if (FRebuildEnable && FOnRebuild) FOnRebuild(this);
}

THistoryNoteEvent TGR32_FrameBitmap::HistoryHandler() {
  return THistoryNoteEvent::Bind(this, &TGR32_FrameBitmap::OnHistory);
}

void TGR32_FrameBitmap::SetTypes(TGR32_FrameBitmapType Value) {
  // Only a changed value reaches the virtual Do* step, so setting the same value records no
  // history and signals no rebuild.
  if (Value != FTypes) DoSetTypes(Value);
}
void TGR32_FrameBitmap::SetEnable(bool Value) {
  if (Value != FEnable) DoSetEnable(Value);
}
void TGR32_FrameBitmap::SetRect(const TFloatRect& Value) {
  if (!sameBits(Value, FRect)) DoSetRect(Value);
}
void TGR32_FrameBitmap::SetSize(float Value) {
  if (Value != FSize) DoSetSize(Value);
}

void TGR32_FrameBitmap::DoSetTypes(TGR32_FrameBitmapType Value) {
  RecordAndStore(FTypes, Value, QStringLiteral("Types"));
  DoOnRebuild();
}

void TGR32_FrameBitmap::DoSetEnable(bool Value) {
  RecordAndStore(FEnable, Value, QStringLiteral("Enable"));
  DoOnRebuild();
}

void TGR32_FrameBitmap::DoSetRect(const TFloatRect& Value) {
  // The four sides are committed as one history step, so an undo restores the whole rectangle at
  // once.
  HistoryChange Step(History(), this, HistoryHandler());
  RecordAndStore(FRect.Left, Value.Left, QStringLiteral("Rect.Left"));
  RecordAndStore(FRect.Top, Value.Top, QStringLiteral("Rect.Top"));
  RecordAndStore(FRect.Right, Value.Right, QStringLiteral("Rect.Right"));
  RecordAndStore(FRect.Bottom, Value.Bottom, QStringLiteral("Rect.Bottom"));
  Step.commit();
  DoOnRebuild();
}

void TGR32_FrameBitmap::DoSetSize(float Value) {
  RecordAndStore(FSize, Value, QStringLiteral("Size"));
  DoOnRebuild();
}

void TGR32_FrameBitmap::OnHistory(TGR32_HistoryNote& Note, TObject* Target, TGR32_HistoryNoteMode Mode) {
  auto* Frame = dynamic_cast<TGR32_FrameBitmap*>(Target);
  // Only undo and redo are handled.
  if (!Frame || (Mode != hnmUndo && Mode != hnmRedo)) return;
  // The keys are the history name plus the suffixes passed to RecordAndStore in the Do* setters,
  // so the two lists must match. Fields are written directly, bypassing the setters, so nothing is
  // recorded again; one rebuild follows.
  const QString& Key = Frame->HistoryName();
  QVariant Value;
  if (Note.GetValue(Key + ".Types", Value)) Frame->FTypes = TGR32_FrameBitmapType(Value.toInt());
  if (Note.GetValue(Key + ".Enable", Value)) Frame->FEnable = Value.toBool();
  if (Note.GetValue(Key + ".Rect.Left", Value)) Frame->FRect.Left = Value.toFloat();
  if (Note.GetValue(Key + ".Rect.Top", Value)) Frame->FRect.Top = Value.toFloat();
  if (Note.GetValue(Key + ".Rect.Right", Value)) Frame->FRect.Right = Value.toFloat();
  if (Note.GetValue(Key + ".Rect.Bottom", Value)) Frame->FRect.Bottom = Value.toFloat();
  if (Note.GetValue(Key + ".Size", Value)) Frame->FSize = Value.toFloat();
  Frame->DoOnRebuild();
}

void TGR32_FrameBitmap::Reload(QPoint Scale, QPoint Size) {
  // A disabled frame loads nothing.
  if (!FEnable) return;
  // An extended frame loads only its picture at its own size, because DrawExt scales it itself.
  if (FTypes == fbtExt) {
    if (!FFrame->Name().isEmpty()) FFrame->LoadImageEn(FFrame->Name());
    return;
  }
  // A full frame is skipped when the frame picture already has the image's size; otherwise all
  // three bitmaps are loaded for Size.
  if (FFrame->Width() == Size.x() && FFrame->Height() == Size.y()) return;
  for (TGR32_Bitmap* Bitmap : bitmaps()) {
    if (!Bitmap->Name().isEmpty()) Bitmap->LoadImageEn(Bitmap->Name(), Scale, Size);
  }
}

void TGR32_FrameBitmap::FreeResource() {
  for (TGR32_Bitmap* Bitmap : bitmaps()) Bitmap->SetSize(0, 0);
}

void TGR32_FrameBitmap::Draw(TGR32_Bitmap& Image) {
  if (!FEnable) return;
  if (FTypes == fbtFull) {
    DrawFull(Image);
  } else {
    DrawExt(Image);
  }
}

void TGR32_FrameBitmap::DrawFull(TGR32_Bitmap& Image) {
  // Needs the frame picture and at least one mask.
  if (FFrame->Empty() || (FMaskA->Empty() && FMaskB->Empty())) return;
  const int W = FFrame->Width(), H = FFrame->Height();
  // The image is resized to the frame and stretched into the window Rect cuts from it. Example:
  // frame 1000x800 with Rect (0.1, 0.1, 0.9, 0.9) gives (100, 80)-(899, 719). An improper Rect
  // leaves the image as it is.
  if (properRect(FRect)) {
    const QRect Window(QPoint(roundToInt(FRect.Left * W), roundToInt(FRect.Top * H)),
                       QPoint(roundToInt(FRect.Right * W) - 1, roundToInt(FRect.Bottom * H) - 1));
    restretch(Image, W, H, Window);
  }
  // The masks and the frame are walked over the area they share with the image, so an image of
  // another size never reads or writes past a buffer.
  if (!FMaskA->Empty()) lowerAlphaToMask(*FFrame, *FMaskA);
  // MaskA cuts only the frame. MaskB cuts both the frame and the image, so where MaskB is 0 the
  // result shows neither.
  if (!FMaskB->Empty()) {
    lowerAlphaToMask(*FFrame, *FMaskB);
    lowerAlphaToMask(Image, *FMaskB);
  }
  // Blending in merge mode lets the image show through wherever the masks lowered the frame's
  // alpha.
  FFrame->SetDrawMode(dmBlend);
  FFrame->SetCombineMode(cmMerge);
  Image.Draw(0, 0, *FFrame);
}

void TGR32_FrameBitmap::DrawExt(TGR32_Bitmap& Image) {
  if (FFrame->Empty()) return;
  const int W = Image.Width(), H = Image.Height();
  // P, the border width, is FSize percent of the mean side: 800x600 with size 10 gives P = 70.
  const float P = float(W + H) / 2.0f / 100.0f * FSize;
  // This test also rejects a NaN size.
  if (!(P > 0)) return;
  // A width that rounds to 0, such as 0.4, draws nothing.
  const int Tile = roundToInt(P);
  if (Tile <= 0) return;
  // M and N are the edge lengths between the corners. Each is filled by Cx or Cy pieces spaced Sx
  // or Sy apart. With P = 70: M = 660, Cx = ceil(9.43) = 10, Sx = 66; N = 460, Cy = 7, Sy = 65.71.
  const float M = float(W) - 2 * P, N = float(H) - 2 * P;
  const int Cx = int(std::ceil(M / P)), Cy = int(std::ceil(N / P));
  const float Sx = Cx > 0 ? M / float(Cx) : 0, Sy = Cy > 0 ? N / float(Cy) : 0;

  // Inset the photo so that the border covers its edge.
  const float K = P * (float(std::min(W, H)) / float(std::max(W, H)));
  // K shrinks with the aspect ratio. For 800x600 with P = 70, K = 52.5, and the photo goes into
  // (52, 52)-(747, 547), with ties rounded to even.
  restretch(Image, W, H, QRect(QPoint(roundToInt(K), roundToInt(K)), QPoint(roundToInt(W - K) - 1, roundToInt(H - K) - 1)));

  std::unique_ptr<TGR32_Bitmap> TileBitmap = workBitmap(*FFrame, Tile, Tile);
  // The strip picture is squeezed into a Tile x Tile square; every edge piece and corner is cut
  // from it.
  StretchReplace(*TileBitmap, TileBitmap->BoundsRect(), *FFrame);

  if (Cx > 0) {
    // Each piece is roundToInt(Sx) + 1 wide, so pieces placed at rounded offsets overlap rather
    // than leave gaps. The bottom edge reuses them flipped.
    std::unique_ptr<TGR32_Bitmap> Top = workBitmap(*FFrame, roundToInt(Sx) + 1, Tile);
    StretchReplace(*Top, Top->BoundsRect(), *TileBitmap);
    for (int I = 0; I < Cx; ++I) CopyReplace(Image, *Top, roundToInt(I * Sx) + Tile, 0);
    FlipVertical(*Top);
    for (int I = 0; I < Cx; ++I) CopyReplace(Image, *Top, roundToInt(I * Sx) + Tile, H - Tile);
  }
  if (Cy > 0) {
    std::unique_ptr<TGR32_Bitmap> Strip = workBitmap(*FFrame, roundToInt(Sy) + 1, Tile);
    StretchReplace(*Strip, Strip->BoundsRect(), *TileBitmap);
    TBitmap32 Side;
    // The side strip is turned counter-clockwise, so its width is Tile and W - Side.Width() is W -
    // Tile. The right edge is its mirror image.
    RotateCounterClockwise(*Strip, Side);
    for (int I = 0; I < Cy; ++I) CopyReplace(Image, Side, 0, roundToInt(I * Sy) + Tile);
    FlipHorizontal(Side);
    for (int I = 0; I < Cy; ++I) CopyReplace(Image, Side, W - Side.Width(), roundToInt(I * Sy) + Tile);
  }

  TBitmap32 Corner, Turned;
  // One corner is built and then turned a quarter clockwise for each next corner: top-left,
  // top-right, bottom-right, bottom-left. Corner and Turned take turns as source and target.
  // Corners are copied last, so they cover the ends of the edge pieces.
  buildCorner(*TileBitmap, Corner);
  CopyReplace(Image, Corner, 0, 0);
  RotateClockwise(Corner, Turned);
  CopyReplace(Image, Turned, W - Tile, 0);
  RotateClockwise(Turned, Corner);
  CopyReplace(Image, Corner, W - Tile, H - Tile);
  RotateClockwise(Corner, Turned);
  CopyReplace(Image, Turned, 0, H - Tile);
}

void TGR32_FrameBitmap::GetUsesFile(QStringList& List, const TGR32_SaveProperty& Props) {
  for (TGR32_Bitmap* Bitmap : bitmaps()) Bitmap->GetUsesFile(List, Props);
}

void TGR32_FrameBitmap::SaveSonTags(vyx::SonTag* Parent, const TGR32_SaveProperty& Props) {
  // The Rect sides are nested under one Rect tag, and the subclass hook writes its tags last.
  Parent->createTag(QStringLiteral("Types"), intToText(FTypes));
  Parent->createTag(QStringLiteral("Enable"), boolToText(FEnable));
  FFrame->SaveSonTags(Parent->createTag(QStringLiteral("Frame")), Props);
  FMaskA->SaveSonTags(Parent->createTag(QStringLiteral("MaskA")), Props);
  FMaskB->SaveSonTags(Parent->createTag(QStringLiteral("MaskB")), Props);
  vyx::SonTag* RectTag = Parent->createTag(QStringLiteral("Rect"));
  RectTag->createTag(QStringLiteral("Left"), floatToText(FRect.Left));
  RectTag->createTag(QStringLiteral("Top"), floatToText(FRect.Top));
  RectTag->createTag(QStringLiteral("Right"), floatToText(FRect.Right));
  RectTag->createTag(QStringLiteral("Bottom"), floatToText(FRect.Bottom));
  Parent->createTag(QStringLiteral("Size"), floatToText(FSize));
  SaveSonTagsUnknown(Parent, Props);
}

void TGR32_FrameBitmap::LoadSonTags(vyx::SonTag* Parent, const TGR32_LoadProperty& Props) {
  for (vyx::SonTag* Tag = Parent->firstTag(); Tag; Tag = Tag->next()) {
    const QString& Name = Tag->name();
    if (Name == QLatin1String("Types")) {
      SetTypes(textToEnum(Name, Tag->value(), fbtExt));
    } else if (Name == QLatin1String("Enable")) {
      // Enable is read as an integer, with any non-zero value meaning enabled.
      SetEnable(textToInt(Tag->value()) != 0);
    } else if (Name == QLatin1String("Frame")) {
      FFrame->LoadSonTags(Tag, Props);
    } else if (Name == QLatin1String("MaskA")) {
      FMaskA->LoadSonTags(Tag, Props);
    } else if (Name == QLatin1String("MaskB")) {
      FMaskB->LoadSonTags(Tag, Props);
    } else if (Name == QLatin1String("Size")) {
      SetSize(float(textToFloat(Tag->value())));
    } else if (Name == QLatin1String("Rect")) {
      // A missing side reads as 0. With Left 0 or more and Right missing, the rectangle is not
      // proper, and DrawFull then leaves the image unstretched.
      auto side = [Tag](const char* Child) {
        const vyx::SonTag* Found = Tag->findTag(QLatin1String(Child));
        return Found ? float(textToFloat(Found->value())) : 0.0f;
      };
      SetRect({side("Left"), side("Top"), side("Right"), side("Bottom")});
    } else {
      LoadSonTagsUnknown(Tag, Props);
    }
  }
  // One more rebuild notice is signalled after all tags, even when no setter changed anything.
  DoOnRebuild();
}

bool TGR32_FrameBitmap::LoadSon(const QString& Name) {
  vyx::SonDocument Doc;
  if (!vyx::loadSonFile(Name, kRootName, Doc)) return false;
  TGR32_LoadProperty Props;
  // Both folders are set to the description file's own folder.
  Props.DataFolder = Props.WorkFolder = IncludeBackslash(QFileInfo(Name).absolutePath());
  // A description naming a picture that is not there is refused whole: taken in, it would make every
  // later save of the project fail for want of that file.
  TGR32_FrameBitmap Candidate;
  // The candidate has no history, so the trial load records nothing. This object is loaded only
  // after every named picture is found.
  Candidate.LoadSonTags(&Doc.root(), Props);
  for (const TGR32_Bitmap* Bitmap : Candidate.bitmaps()) {
    // An empty name passes, so a frame without that bitmap is accepted.
    if (!Bitmap->Name().isEmpty() && !QFileInfo(Bitmap->Name()).isFile()) return false;
  }
  LoadSonTags(&Doc.root(), Props);
  return true;
}

// The images go first and the description last, each written whole: a description is never left
// naming an image that could not be written, and a failed save keeps the previous file.
bool TGR32_FrameBitmap::SaveSon(const QString& Name) {
  TGR32_SaveProperty Props;
  Props.DataFolder = Props.WorkFolder = IncludeBackslash(QFileInfo(Name).absolutePath());
  Props.GenerationName = Props.OnlyName = true;
  Props.IncludeData = Props.ReplaceToBlank = false;
  QStringList Written;
  bool Saved = true;
  for (TGR32_Bitmap* Bitmap : bitmaps()) {
    if (Bitmap->Name().isEmpty()) continue;
    // Pixels are loaded at full size for writing; FreeResource empties them again whatever the
    // outcome.
    Bitmap->LoadImageEn(Bitmap->Name());
    // An image that already lies beside the file is referred to where it is, not written again.
    const QString Stored = Bitmap->GetNewSavedName(Props);
    // Such images are kept out of Written, so a failed save never deletes them.
    if (Stored.startsWith(QLatin1String("$DataFolder$"))) continue;
    Saved = Bitmap->SaveImageEn(Props.WorkFolder + Stored);
    // The first failed write stops the loop, and images already written are then removed.
    if (!Saved) break;
    Written << Props.WorkFolder + Stored;
  }
  if (Saved) {
    vyx::SonDocument Doc;
    Doc.root().setName(kRootName);
    SaveSonTags(&Doc.root(), Props);
    Saved = Doc.saveTo(Name);
  }
  if (!Saved) {
    // Only files written by this call are removed.
    for (const QString& File : Written) QFile::remove(File);
  }
  FreeResource();
  return Saved;
}
