// The "Gradient" kind: stored gradients (definition ".son" plus a 512 × 512 ".png" preview), made
// through the gradient class itself so that they load exactly as the gallery reads them.
#include "content_context.h"
#include "imaging/gradient.h"
#include "raster/bitmap32.h"

namespace {

// Angle and Shift go straight to the gradient. Only Ice, Festive and Pearl change them from the
// defaults of 0 and 1.
struct GradientRecipe {
  const char* Name;
  TGR32_GradientStyle Style;
  std::vector<TColor32> Colors;
  float Angle = 0;
  float Shift = 1;
};

// The order matters: a reduced build writes only the first two, Sunrise and Sunset.
const GradientRecipe kGradients[] = {
    {"Sunrise", gsLinearV, {0xFFFFD27F, 0xFFFF8A65, 0xFFD84D7A}},
    {"Sunset", gsLinearV, {0xFF2E3A87, 0xFFB24592, 0xFFF15F79, 0xFFFFC371}},
    {"Sea", gsLinearV, {0xFFB3E5FC, 0xFF4FC3F7, 0xFF0277BD}},
    {"Mint", gsLinearH, {0xFFE0F7EA, 0xFF8DE0B5, 0xFF2FA774}},
    {"Peach", gsDiagonalLF, {0xFFFFF1E6, 0xFFFFC8A8, 0xFFF79F79}},
    {"Lavender", gsDiagonalLB, {0xFFF3E8FF, 0xFFC7A8F0, 0xFF8E6BBF}},
    {"Rose", gsRadialC, {0xFFFFF0F5, 0xFFF8BBD0, 0xFFE57399}},
    {"Gold", gsReflectedH, {0xFFFFF3B0, 0xFFE8B923, 0xFF9C6B12}},
    {"Silver", gsReflectedV, {0xFFFFFFFF, 0xFFC9CED6, 0xFF7D8591}},
    {"Night", gsRadialB, {0xFF3A4A8C, 0xFF1B2350, 0xFF0A0E24}},
    {"Spring", gsLinearV, {0xFFFDFCDC, 0xFFC5E99B, 0xFF76B852}},
    {"Summer", gsRadialTR, {0xFFFFF59D, 0xFFFFB74D, 0xFFFF7043}},
    {"Autumn", gsDiagonalRF, {0xFFFFE0B2, 0xFFE67E22, 0xFF8E3B1F}},
    {"Winter", gsLinearV, {0xFFFFFFFF, 0xFFD6EAF8, 0xFF85C1E9}},
    {"Candy", gsLinearH, {0xFFFF9A9E, 0xFFFAD0C4, 0xFFA1C4FD}},
    {"Rainbow", gsLinearH, {0xFFFF5E5E, 0xFFFFB347, 0xFFFFF06B, 0xFF7BE07B, 0xFF5EB3FF, 0xFFB37BFF}},
    {"Aurora", gsDiagonalLF, {0xFF00C9A7, 0xFF4D8FAC, 0xFF845EC2}},
    {"Coral", gsRadialTL, {0xFFFFE3D8, 0xFFFF9F80, 0xFFE8505B}},
    {"Forest", gsLinearV, {0xFFCFE8C2, 0xFF5E9E5A, 0xFF1F4D2B}},
    {"Sky", gsRadialT, {0xFFFFFFFF, 0xFFBFE3FF, 0xFF6EB6F2}},
    {"Wine", gsRadialC, {0xFFB0324F, 0xFF7A1530, 0xFF3D0614}},
    {"Chocolate", gsDiagonalRB, {0xFFD7B59A, 0xFF8B5A3C, 0xFF4A2C1A}},
    {"Lemon", gsArrowD, {0xFFFFFDE7, 0xFFFFF176, 0xFFFBC02D}},
    {"Emerald", gsDiamond, {0xFFE8FFF3, 0xFF5ED6A0, 0xFF0F7B57}},
    {"Butterfly", gsButterfly, {0xFFFFE6F2, 0xFFF9A8D4, 0xFF9D4EDD}},
    {"Cream", gsLinearV, {0xFFFFFDF7, 0xFFF6EAD7}},
    {"Blush", gsRadialBR, {0xFFFFF5F7, 0xFFFCD5DF}},
    {"Ocean", gsArrowR, {0xFF0F2027, 0xFF203A43, 0xFF2C5364}},
    {"Fire", gsRadialB, {0xFFFFF3A0, 0xFFFF9800, 0xFFD32F2F, 0xFF5D0F0F}},
    {"Ice", gsDiagonalLB, {0xFFFFFFFF, 0xFFE3F2FD, 0xFF90CAF9}, 30},
    {"Festive", gsLinearH, {0xFFB71C1C, 0xFFF5C542, 0xFF1B5E20}, 45},
    {"Pearl", gsRadialC, {0xFFFFFFFF, 0xFFF2ECF7, 0xFFD9D2E9}, 0, 1.4f},
    {"Tender", gsReflectedH, {0xFFFCE4EC, 0xFFE1F5FE}},
    {"Dawn", gsArrowU, {0xFFFFE0EC, 0xFFB5D8FF}},
};

}  // namespace

// Each gradient gets its definition from SaveSon at a staged path, whose folder is created. A
// failed save is recorded, but the 512 × 512 preview is still drawn through the same object and
// staged as PNG.
void makeGradients(ContentContext& Context) {
  const int Count = Context.count(int(std::size(kGradients)));
  for (int I = 0; I < Count; ++I) {
    const GradientRecipe& Recipe = kGradients[I];
    TGR32_Gradient Gradient(nullptr);
    Gradient.SetColors(Recipe.Colors);
    Gradient.SetStyle(Recipe.Style);
    Gradient.SetAngle(Recipe.Angle);
    Gradient.SetShift(Recipe.Shift);
    const QString Name = QStringLiteral("Gradient/%1").arg(QString::fromLatin1(Recipe.Name));
    if (!Gradient.SaveSon(Context.stagePath(Name + ".son"), TGR32_SaveProperty{})) {
      Context.fail(QStringLiteral("cannot write %1.son").arg(Name));
    }
    TBitmap32 Preview;
    Preview.SetSize(512, 512);
    Gradient.Draw(Preview);
    Context.saveImage(Preview.ToImage(), Name + ".png");
  }
}
