/*
 * Dims everything outside the layer's location: a black bitmap the size of the buffer, with the
 * location's rectangle cleared to transparent, is drawn onto the buffer at master alpha 127, and
 * the bitmap's previous master alpha is restored afterwards.
 */
#include "model/crop_layer.h"

#include <cmath>

namespace {

constexpr std::uint8_t kDimAlpha = 127;

}  // namespace

void TGR32_CropLayer::Paint(TBitmap32& Buffer) {
  if (!Visible()) return;
  RenderedProgress();
  TGR32_Bitmap& Shade = Bitmap();
  Shade.SetSize(Buffer.Width(), Buffer.Height());
  Shade.Clear(0xFF000000);
  const TFloatRect V = ToView(Location());
  // Mirrored locations cover the same pixels as their normal form.
  Shade.FillRect(int(std::lrint(std::fmin(V.Left, V.Right))), int(std::lrint(std::fmin(V.Top, V.Bottom))),
                 int(std::lrint(std::fmax(V.Left, V.Right))), int(std::lrint(std::fmax(V.Top, V.Bottom))),
                 clTransparent32);
  const std::uint8_t Alpha = Shade.MasterAlpha();
  Shade.SetMasterAlpha(kDimAlpha);
  Buffer.Draw(0, 0, Shade);
  Shade.SetMasterAlpha(Alpha);
}
