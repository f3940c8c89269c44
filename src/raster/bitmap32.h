// TBitmap32: a 32-bit ARGB bitmap (TColor32 pixels, rows top to bottom, no padding) with the drawing
// state that the document model relies on: draw and combine modes, master alpha, outer colour, the
// stipple used by stippled lines, and the resampler that serves stretched and transformed draws.
#pragma once

#include <QImage>
#include <QRect>
#include <functional>
#include <memory>
#include <stdexcept>
#include <vector>

#include "raster/color32.h"

class TCustomResampler;

// The largest bitmap, 2^28 pixels (1 GiB): a larger size is refused before any memory is taken.
constexpr qint64 kMaxBitmapPixels = qint64(1) << 28;

// Raised by SetSize for a size above kMaxBitmapPixels.
class EBitmapTooLarge : public std::length_error {
 public:
  EBitmapTooLarge(int Width, int Height);
};

enum TDrawMode { dmOpaque = 0, dmBlend = 1 };
enum TCombineMode { cmBlend = 0, cmMerge = 1 };
// How samples outside the bitmap are read: numbered as stored in files.
enum TPixelAccessMode { pamUnsafe = 0, pamSafe = 1, pamWrap = 2, pamTransparentEdge = 3 };

class TBitmap32 {
 public:
  TBitmap32();
  TBitmap32(int Width, int Height);
  TBitmap32(const TBitmap32&) = delete;
  TBitmap32& operator=(const TBitmap32&) = delete;
  virtual ~TBitmap32();

  // Size. SetSize keeps no pixels (new pixels are transparent black); an empty bitmap is 0 x 0. A size
  // above kMaxBitmapPixels raises EBitmapTooLarge and leaves the bitmap as it was.
  int Width() const { return FWidth; }
  int Height() const { return FHeight; }
  bool Empty() const { return FWidth <= 0 || FHeight <= 0; }
  QRect BoundsRect() const { return QRect(0, 0, FWidth, FHeight); }
  virtual void SetSize(int Width, int Height);
  void Delete() { SetSize(0, 0); }
  // Exchanges size and pixels with Other, without copying them; each keeps its drawing state.
  void SwapPixels(TBitmap32& Other) noexcept;

  // Pixel access. Bits() is Width*Height pixels, row after row. PixelPtr has no range check.
  TColor32* Bits() { return FBits.data(); }
  const TColor32* Bits() const { return FBits.data(); }
  TColor32* ScanLine(int Y) { return FBits.data() + std::size_t(Y) * FWidth; }
  const TColor32* ScanLine(int Y) const { return FBits.data() + std::size_t(Y) * FWidth; }
  TColor32& PixelPtr(int X, int Y) { return FBits[std::size_t(Y) * FWidth + X]; }
  TColor32 Pixel(int X, int Y) const { return FBits[std::size_t(Y) * FWidth + X]; }
  // Range-checked read: outside the bitmap gives OuterColor.
  TColor32 PixelS(int X, int Y) const;
  void SetPixelS(int X, int Y, TColor32 Value);

  // Whole-bitmap and rectangle fills (opaque: pixels are replaced; FillRectT blends by DrawMode rules).
  void Clear(TColor32 FillColor = clTransparent32);
  void FillRect(int X1, int Y1, int X2, int Y2, TColor32 Value);   // X2, Y2 exclusive, clipped
  void FillRectT(int X1, int Y1, int X2, int Y2, TColor32 Value);  // blended with the pixels below

  // Copies size and pixels (and drawing state) of another bitmap.
  virtual void Assign(const TBitmap32& Source);

  // Drawing state.
  TDrawMode DrawMode() const { return FDrawMode; }
  void SetDrawMode(TDrawMode Value) { FDrawMode = Value; }
  TCombineMode CombineMode() const { return FCombineMode; }
  void SetCombineMode(TCombineMode Value) { FCombineMode = Value; }
  std::uint8_t MasterAlpha() const { return FMasterAlpha; }
  void SetMasterAlpha(std::uint8_t Value) { FMasterAlpha = Value; }
  TColor32 OuterColor() const { return FOuterColor; }
  void SetOuterColor(TColor32 Value) { FOuterColor = Value; }

  // Resampler used when this bitmap is the source of a stretched or transformed draw. A new bitmap
  // has a TNearestResampler. The bitmap owns its resampler.
  TCustomResampler* Resampler() const { return FResampler.get(); }
  void SetResampler(std::unique_ptr<TCustomResampler> Value);
  // Replaces the resampler by a new one of the registered class name; false for an unknown name.
  bool SetResamplerClassName(const QString& ClassName);

  // Draws Source (through Source's draw mode, combine mode and master alpha) with its top-left at
  // (DstX, DstY); the stretched form maps SrcRect of Source onto DstRect through Source's resampler.
  void Draw(int DstX, int DstY, const TBitmap32& Source);
  void Draw(int DstX, int DstY, const QRect& SrcRect, const TBitmap32& Source);
  void Draw(const QRect& DstRect, const QRect& SrcRect, const TBitmap32& Source);
  // Draws this bitmap into Dst at (DstX, DstY), or stretched onto DstRect.
  void DrawTo(TBitmap32& Dst, int DstX, int DstY) const { Dst.Draw(DstX, DstY, *this); }
  void DrawTo(TBitmap32& Dst, const QRect& DstRect) const { Dst.Draw(DstRect, BoundsRect(), *this); }

  // Stipple: the colour pattern that stippled lines walk through, the step per pixel and the current
  // position in the pattern (advanced by the stippled line functions).
  void SetStipple(std::vector<TColor32> Pattern);
  const std::vector<TColor32>& Stipple() const { return FStipple; }
  float StippleStep() const { return FStippleStep; }
  void SetStippleStep(float Value) { FStippleStep = Value; }
  float StippleCounter() const { return FStippleCounter; }
  void SetStippleCounter(float Value) { FStippleCounter = Value; }
  void ResetStippleCounter() { FStippleCounter = 0; }
  // Colour at the current counter (interpolated between pattern entries), then advances the counter.
  TColor32 GetStippleColor();

  // A QImage (Format_ARGB32) sharing this bitmap's pixels, for code that paints with QPainter. Valid
  // until the next SetSize; empty for an empty bitmap.
  QImage ImageView();
  const QImage ImageView() const;
  // Copies a QImage of any format into this bitmap (converted to non-premultiplied ARGB32).
  void AssignImage(const QImage& Image);
  // A deep copy as a QImage (Format_ARGB32).
  QImage ToImage() const;

  // Change notification: Changed() calls OnChange when set (layers repaint through it).
  std::function<void(TBitmap32*)> OnChange;
  void Changed() {
    if (OnChange) OnChange(this);
  }

 protected:
  int FWidth = 0;
  int FHeight = 0;
  std::vector<TColor32> FBits;
  TDrawMode FDrawMode = dmOpaque;
  TCombineMode FCombineMode = cmBlend;
  std::uint8_t FMasterAlpha = 0xFF;
  TColor32 FOuterColor = clTransparent32;
  std::unique_ptr<TCustomResampler> FResampler;
  std::vector<TColor32> FStipple;
  float FStippleStep = 1.0f;
  float FStippleCounter = 0.0f;
};
