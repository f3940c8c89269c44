/*
 * Stores a 32-bit picture as one row-major vector of pixels, together with its size, its drawing
 * settings and a resampler bound to it. Resizing, loading from a QImage and Assign all replace the
 * vector. Unscaled draws clip against both bitmaps and then combine whole rows through DrawState;
 * they use parallel bands unless the source is this same bitmap. Scaled draws pass the mapped and
 * clipped rectangles to the source's resampler. ImageView wraps the vector without copying it, so
 * the view lasts only until the pixels are reallocated.
 */
#include "raster/bitmap32.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>
#include <string>
#include <utility>

#include "raster/blend_p.h"
#include "raster/parallel.h"
#include "raster/resamplers.h"

// The default resampler is installed before the sized constructor calls SetSize.
TBitmap32::TBitmap32() { SetResampler(std::make_unique<TNearestResampler>()); }

TBitmap32::TBitmap32(int Width, int Height) : TBitmap32() { SetSize(Width, Height); }

TBitmap32::~TBitmap32() = default;

// A size change drops the pixels (the new ones are transparent black); the same size keeps them.
EBitmapTooLarge::EBitmapTooLarge(int Width, int Height)
    : std::length_error("a picture of " + std::to_string(Width) + " x " + std::to_string(Height) +
                        " pixels is too large") {}

void TBitmap32::SetSize(int Width, int Height) {
  // Any side of zero or less empties the bitmap: 0 x 50 and -3 x 10 both become 0 x 0.
  if (Width <= 0 || Height <= 0) Width = Height = 0;
  if (Width == FWidth && Height == FHeight) return;
  // The product is taken in 64 bits, so sizes whose pixel count overflows int are still caught
  // before any allocation.
  if (qint64(Width) * Height > kMaxBitmapPixels) throw EBitmapTooLarge(Width, Height);
  FBits.assign(std::size_t(Width) * std::size_t(Height), clTransparent32);
  FBits.shrink_to_fit();
  FWidth = Width;
  FHeight = Height;
}

void TBitmap32::SwapPixels(TBitmap32& Other) noexcept {
  std::swap(FWidth, Other.FWidth);
  std::swap(FHeight, Other.FHeight);
  FBits.swap(Other.FBits);
}

TColor32 TBitmap32::PixelS(int X, int Y) const {
  // Reads outside the bitmap give the outer colour instead of failing.
  if (X < 0 || Y < 0 || X >= FWidth || Y >= FHeight) return FOuterColor;
  return Pixel(X, Y);
}

void TBitmap32::SetPixelS(int X, int Y, TColor32 Value) {
  if (X < 0 || Y < 0 || X >= FWidth || Y >= FHeight) return;
  PixelPtr(X, Y) = Value;
}

// In bands of rows: clearing a page-sized bitmap is one of the larger loops of a render.
void TBitmap32::Clear(TColor32 FillColor) {
  // Rows lie end to end, so a band from Begin to End is one run of (End - Begin) * width pixels.
  parallelRows(FHeight, FWidth, [&](int Begin, int End) {
    std::fill(ScanLine(Begin), ScanLine(Begin) + std::size_t(End - Begin) * std::size_t(FWidth), FillColor);
  });
}

void TBitmap32::FillRect(int X1, int Y1, int X2, int Y2, TColor32 Value) {
  // X2 and Y2 are exclusive: FillRect(0, 0, 10, 5) fills columns 0..9 of rows 0..4. X2 <= X1 gives
  // an empty rectangle and fills nothing.
  const QRect R = QRect(QPoint(X1, Y1), QPoint(X2 - 1, Y2 - 1)).intersected(BoundsRect());
  if (R.isEmpty()) return;
  for (int Y = R.top(); Y <= R.bottom(); ++Y) std::fill_n(ScanLine(Y) + R.left(), R.width(), Value);
}

void TBitmap32::FillRectT(int X1, int Y1, int X2, int Y2, TColor32 Value) {
  const QRect R = QRect(QPoint(X1, Y1), QPoint(X2 - 1, Y2 - 1)).intersected(BoundsRect());
  if (R.isEmpty()) return;
  for (int Y = R.top(); Y <= R.bottom(); ++Y) {
    TColor32* P = ScanLine(Y) + R.left();
    for (int X = 0; X < R.width(); ++X)
      P[X] = FCombineMode == cmMerge ? MergeReg(Value, P[X]) : BlendReg(Value, P[X]);
  }
}

void TBitmap32::Assign(const TBitmap32& Source) {
  if (&Source == this) return;
  FWidth = Source.FWidth;
  FHeight = Source.FHeight;
  FBits = Source.FBits;
  FDrawMode = Source.FDrawMode;
  FCombineMode = Source.FCombineMode;
  FMasterAlpha = Source.FMasterAlpha;
  FOuterColor = Source.FOuterColor;
  // The resampler is cloned, so each bitmap has its own, bound to itself through SetResampler.
  SetResampler(Source.FResampler->Clone());
  FStipple = Source.FStipple;
  FStippleStep = Source.FStippleStep;
  FStippleCounter = Source.FStippleCounter;
}

// nullptr installs a nearest-neighbour resampler: a bitmap always has one.
void TBitmap32::SetResampler(std::unique_ptr<TCustomResampler> Value) {
  FResampler = Value ? std::move(Value) : std::make_unique<TNearestResampler>();
  FResampler->SetBitmap(this);
}

bool TBitmap32::SetResamplerClassName(const QString& ClassName) {
  auto Resampler = createResampler(ClassName);
  // An unknown class name keeps the current resampler and returns false.
  if (!Resampler) return false;
  SetResampler(std::move(Resampler));
  return true;
}

void TBitmap32::Draw(int DstX, int DstY, const TBitmap32& Source) { Draw(DstX, DstY, Source.BoundsRect(), Source); }

void TBitmap32::Draw(int DstX, int DstY, const QRect& SrcRect, const TBitmap32& Source) {
  const QRect Src = SrcRect.intersected(Source.BoundsRect());
  if (Src.isEmpty()) return;
  // The destination moves by as much as clipping cut from the source: SrcRect at (-5, -5) drawn at
  // (0, 0) puts source pixel (0, 0) at (5, 5).
  const QPoint Offset(DstX + Src.left() - SrcRect.left(), DstY + Src.top() - SrcRect.top());
  const QRect Dst = QRect(Offset, Src.size()).intersected(BoundsRect());
  if (Dst.isEmpty()) return;
  // Clipping at this bitmap's edge shifts the read origin by the same amount: drawing at x -3
  // starts reading 3 columns into Src.
  const QPoint SrcOrigin = Src.topLeft() + (Dst.topLeft() - Offset);
  const DrawState State = DrawState::of(Source);
  if (&Source == this) {  // may overlap: row after row, each read from a copy
    std::vector<TColor32> Copy(std::size_t(Dst.width()));
    for (int Y = 0; Y < Dst.height(); ++Y) {
      const TColor32* From = Source.ScanLine(SrcOrigin.y() + Y) + SrcOrigin.x();
      std::memcpy(Copy.data(), From, Copy.size() * sizeof(TColor32));
      State.combineLine(Copy.data(), ScanLine(Dst.top() + Y) + Dst.left(), Dst.width());
    }
    return;
  }
  parallelRows(Dst.height(), Dst.width(), [&](int Begin, int End) {
    for (int Y = Begin; Y < End; ++Y)
      State.combineLine(Source.ScanLine(SrcOrigin.y() + Y) + SrcOrigin.x(), ScanLine(Dst.top() + Y) + Dst.left(),
                        Dst.width());
  });
}

void TBitmap32::Draw(const QRect& DstRect, const QRect& SrcRect, const TBitmap32& Source) {
  if (DstRect.isEmpty() || SrcRect.isEmpty()) return;
  if (DstRect.size() == SrcRect.size()) {
    Draw(DstRect.left(), DstRect.top(), SrcRect, Source);
    return;
  }
  // Clip the source rectangle to the source bitmap and shrink the destination in proportion.
  const QRect Src = SrcRect.intersected(Source.BoundsRect());
  if (Src.isEmpty()) return;
  // The scales use the unclipped rectangles, so clipping keeps the mapping. SrcRect width 100
  // drawn into width 200 gives Sx = 2, and source columns 10..19 map to 20..39.
  const double Sx = double(DstRect.width()) / SrcRect.width(), Sy = double(DstRect.height()) / SrcRect.height();
  const auto map = [](int V, int SrcOrigin, int DstOrigin, double S) {
    return DstOrigin + int(std::lrint((V - SrcOrigin) * S));
  };
  const QRect Dst(QPoint(map(Src.left(), SrcRect.left(), DstRect.left(), Sx), map(Src.top(), SrcRect.top(), DstRect.top(), Sy)),
                  QPoint(map(Src.right() + 1, SrcRect.left(), DstRect.left(), Sx) - 1,
                         map(Src.bottom() + 1, SrcRect.top(), DstRect.top(), Sy) - 1));
  if (Dst.isEmpty()) return;
  // Dst stays the full mapped rectangle, and the resampler receives Clip separately as the part of
  // it inside this bitmap.
  const QRect Clip = Dst.intersected(BoundsRect());
  if (Clip.isEmpty()) return;
  if (&Source == this) {  // the resamplers read while writing: work from a copy
    TBitmap32 Copy;
    Copy.Assign(Source);
    Copy.Resampler()->Resample(*this, Dst, Clip, Copy, Src, DrawState::of(Source));
    return;
  }
  Source.Resampler()->Resample(*this, Dst, Clip, Source, Src, DrawState::of(Source));
}

void TBitmap32::SetStipple(std::vector<TColor32> Pattern) {
  FStipple = std::move(Pattern);
  ResetStippleCounter();
}

// The counter runs over [0, pattern length); between two entries the colour is interpolated, the
// last entry blending back into the first.
TColor32 TBitmap32::GetStippleColor() {
  if (FStipple.empty()) return clTransparent32;
  const float Length = float(FStipple.size());
  // With 4 entries, a counter of 5.5 becomes 1.5: I = 1, Next = 2, weight lrint(127.5) = 128. A
  // counter of -1 wraps to 3, and the advanced counter wraps the same way.
  float Counter = std::fmod(FStippleCounter, Length);
  if (Counter < 0) Counter += Length;
  const std::size_t I = std::min(std::size_t(Counter), FStipple.size() - 1);
  const std::size_t Next = (I + 1) % FStipple.size();
  const auto W = std::uint32_t(std::lrint((Counter - float(I)) * 255.0f));
  FStippleCounter = std::fmod(Counter + FStippleStep, Length);
  if (FStippleCounter < 0) FStippleCounter += Length;
  return lerpColor(FStipple[Next], FStipple[I], std::min<std::uint32_t>(W, 255));
}

QImage TBitmap32::ImageView() {
  if (Empty()) return QImage();
  // Rows have no padding, so each line is exactly width * 4 bytes.
  return QImage(reinterpret_cast<uchar*>(FBits.data()), FWidth, FHeight, FWidth * 4, QImage::Format_ARGB32);
}

const QImage TBitmap32::ImageView() const {
  if (Empty()) return QImage();
  return QImage(reinterpret_cast<const uchar*>(FBits.data()), FWidth, FHeight, FWidth * 4, QImage::Format_ARGB32);
}

void TBitmap32::AssignImage(const QImage& Image) {
  const QImage Converted = Image.format() == QImage::Format_ARGB32 ? Image : Image.convertToFormat(QImage::Format_ARGB32);
  // Qt answers a conversion it has no memory for with a null image.
  if (Converted.isNull() && !Image.isNull()) throw std::bad_alloc();
  const std::size_t Count = std::size_t(Converted.width()) * std::size_t(Converted.height());
  if (qint64(Count) > kMaxBitmapPixels) throw EBitmapTooLarge(Converted.width(), Converted.height());
  // A null image gives Count 0 and empties the bitmap through SetSize. Padded lines take the
  // row-by-row copy below.
  if (Count > 0 && Converted.bytesPerLine() == qsizetype(Converted.width() * sizeof(TColor32))) {
    // Unpadded lines are one run of pixels: one copy, without clearing the pixels first.
    const auto* First = reinterpret_cast<const TColor32*>(Converted.constBits());
    FBits.assign(First, First + Count);
    FBits.shrink_to_fit();
    FWidth = Converted.width();
    FHeight = Converted.height();
    return;
  }
  // When the size is unchanged, SetSize keeps the old pixels, but every row is overwritten next.
  SetSize(Converted.width(), Converted.height());
  for (int Y = 0; Y < FHeight; ++Y)
    std::memcpy(ScanLine(Y), Converted.constScanLine(Y), std::size_t(FWidth) * sizeof(TColor32));
}

// copy() detaches the result from this bitmap's pixels; an empty bitmap gives a null image.
QImage TBitmap32::ToImage() const { return ImageView().copy(); }
