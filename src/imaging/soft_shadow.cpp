#include "imaging/soft_shadow.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <memory>
#include <numbers>
#include <vector>

#include "imaging/shadow_blur_p.h"
#include "raster/blend.h"
#include "storage/son.h"
#include "storage/text_values.h"

namespace {

const QString kEnable = QStringLiteral("Enable");
const QString kAngle = QStringLiteral("Angle");
const QString kLength = QStringLiteral("Length");
const QString kSmooth = QStringLiteral("Smooth");
const QString kColor = QStringLiteral("Color");

// Limits of a grown bitmap: beyond them the shadow is refused rather than allocating gigabytes.
constexpr double kMaxSide = 65536;
constexpr double kMaxPixels = double(1 << 27);

// Row Y of the shadow before blurring: the picture's alpha at the shadow's position, zero elsewhere.
void shadowSourceRow(const TBitmap32& Bitmap, const ShadowGeometry& G, int Y, float* Row) {
  const int W = G.Size.width();
  std::fill(Row, Row + W, 0.0f);
  const QPoint At = G.ImageOrigin + G.Offset;
  if (Y < At.y() || Y >= At.y() + Bitmap.Height()) return;
  const TColor32* Src = Bitmap.ScanLine(Y - At.y());
  float* Dst = Row + At.x();
  for (int X = 0; X < Bitmap.Width(); ++X) Dst[X] = float(Src[X] >> 24);
}

// Shadow colour at a blurred alpha value, rounded to nearest with ties to even, then raised by one
// (at most to 255) so that no pixel of the result is fully transparent. Adding 1.5 × 2^23 leaves the
// rounded value in the low mantissa bits, without a library call or a branch.
TColor32 shadowPixel(TColor32 Rgb, float Alpha) {
  const int Rounded = int(std::bit_cast<std::uint32_t>(Alpha + 12582912.0f)) - 0x4B400000;
  return Rgb | (TColor32(std::clamp(Rounded + 1, 1, 255)) << 24);
}

// The picture over its shadow: opaque and empty pixels (the usual ones) need no blending; blended
// ones are raised by one alpha level like the shadow.
void pictureOver(const TColor32* Src, TColor32* Dst, int Count) {
  for (int X = 0; X < Count; ++X) {
    const TColor32 F = Src[X];
    if (F >= 0xFF000000u) {
      Dst[X] = F;
    } else if (F >= 0x01000000u) {
      const TColor32 C = MergeReg(F, Dst[X]);
      Dst[X] = C >= 0xFF000000u ? C : C + 0x01000000u;
    }
  }
}

}  // namespace

ShadowGeometry shadowGeometry(int Width, int Height, float Length, float Angle, float Smooth) {
  ShadowGeometry G;
  if (Width <= 0 || Height <= 0 || !std::isfinite(Length) || !std::isfinite(Angle) || !std::isfinite(Smooth))
    return G;
  const float S = 2.0f * float(Width + Height) / 100.0f;
  const float A = Angle * std::numbers::pi_v<float> / 180.0f;
  const float Sin = std::sin(A), Cos = std::cos(A);
  // (0, S × Length) turned by the angle, y pointing down: angle 0 is straight below.
  const float Dx = -(S * Length) * Sin, Dy = (S * Length) * Cos;
  G.Radius = std::max(0.0f, S / 10.0f * Smooth);
  if (!(std::fabs(Dx) < kMaxSide && std::fabs(Dy) < kMaxSide && G.Radius < kMaxSide)) return {};
  G.Offset = QPoint(int(std::lrint(Dx)), int(std::lrint(Dy)));
  G.Margin = softBlurReach(G.Radius / 2);
  const double W = double(Width) + 2.0 * G.Margin + std::abs(G.Offset.x());
  const double H = double(Height) + 2.0 * G.Margin + std::abs(G.Offset.y());
  if (W > kMaxSide || H > kMaxSide || W * H > kMaxPixels) return {};
  G.Size = QSize(int(W), int(H));
  G.ImageOrigin = QPoint(G.Margin + std::max(0, -G.Offset.x()), G.Margin + std::max(0, -G.Offset.y()));
  return G;
}

QPoint DrawShadow(TBitmap32& Bitmap, TColor32 Color, float Length, float Angle, float Smooth) {
  if (Length == 0 || Bitmap.Empty()) return {};
  const ShadowGeometry G = shadowGeometry(Bitmap.Width(), Bitmap.Height(), Length, Angle, Smooth);
  if (G.Size.isEmpty()) return {};
  const int W = G.Size.width(), H = G.Size.height();
  const TColor32 Rgb = Color & 0x00FFFFFFu;
  // Every pixel is written below: no need to clear the buffer first.
  const std::size_t Count = std::size_t(W) * std::size_t(H);
  const std::unique_ptr<TColor32[]> Result(new TColor32[Count]);
  const QRect Picture(G.ImageOrigin, QSize(Bitmap.Width(), Bitmap.Height()));
  const auto Compose = [&](int Y, const float* Alpha) {
    TColor32* Out = Result.get() + std::size_t(Y) * std::size_t(W);
    for (int X = 0; X < W; ++X) Out[X] = shadowPixel(Rgb, Alpha[X]);
    if (Y >= Picture.top() && Y <= Picture.bottom())
      pictureOver(Bitmap.ScanLine(Y - Picture.top()), Out + Picture.left(), Picture.width());
  };
  softBlurRows(W, H, G.Radius / 2, [&](int Y, float* Row) { shadowSourceRow(Bitmap, G, Y, Row); }, Compose);
  Bitmap.SetSize(W, H);
  std::memcpy(Bitmap.Bits(), Result.get(), Count * sizeof(TColor32));
  Bitmap.Changed();
  return G.ImageOrigin;
}

TGR32_SoftShadow::TGR32_SoftShadow(TGR32_History* History)
    : THistoryRecorder(this, History) {}

TGR32_SoftShadow::~TGR32_SoftShadow() {
  // Steps that name this shadow would otherwise call back into a freed object. Freeing them notifies
  // this shadow once more; its owner is going away, so it hears nothing.
  FOnRebuild = nullptr;
}

bool TGR32_SoftShadow::Assign(const TPersistent& Source) {
  const auto* Other = dynamic_cast<const TGR32_SoftShadow*>(&Source);
  if (!Other) return false;
  HistoryChange Change(History(), this, HistoryHandler());
  SetEnable(Other->Enable());
  SetAngle(Other->Angle());
  SetLength(Other->Length());
  SetSmooth(Other->Smooth());
  SetColor(Other->Color());
  Change.commit();
  return true;
}

void TGR32_SoftShadow::Draw(TBitmap32& Bitmap) const {
  if (FEnable) DrawShadow(Bitmap, FColor, FLength, FAngle, FSmooth);
}

void TGR32_SoftShadow::SetEnable(bool Value) {
  if (Value != FEnable) DoSetEnable(Value);
}
void TGR32_SoftShadow::SetAngle(float Value) {
  if (Value != FAngle) DoSetAngle(Value);
}
void TGR32_SoftShadow::SetLength(float Value) {
  if (Value != FLength) DoSetLength(Value);
}
void TGR32_SoftShadow::SetSmooth(float Value) {
  if (Value != FSmooth) DoSetSmooth(Value);
}
void TGR32_SoftShadow::SetColor(TColor32 Value) {
  if (Value != FColor) DoSetColor(Value);
}

void TGR32_SoftShadow::DoSetEnable(bool Value) {
  RecordAndStore(FEnable, Value, QStringLiteral("Enable"));
  DoOnRebuild();
}

void TGR32_SoftShadow::DoSetAngle(float Value) {
  RecordAndStore(FAngle, Value, QStringLiteral("Angle"));
  DoOnRebuild();
}

void TGR32_SoftShadow::DoSetLength(float Value) {
  RecordAndStore(FLength, Value, QStringLiteral("Length"));
  DoOnRebuild();
}

void TGR32_SoftShadow::DoSetSmooth(float Value) {
  RecordAndStore(FSmooth, Value, QStringLiteral("Smooth"));
  DoOnRebuild();
}

void TGR32_SoftShadow::DoSetColor(TColor32 Value) {
  RecordAndStore(FColor, Value, QStringLiteral("Color"));
  DoOnRebuild();
}

void TGR32_SoftShadow::DoOnRebuild() {
  if (FRebuildEnable && FOnRebuild) FOnRebuild(this);
}

THistoryNoteEvent TGR32_SoftShadow::HistoryHandler() {
  return THistoryNoteEvent::Bind(this, &TGR32_SoftShadow::OnHistory);
}

void TGR32_SoftShadow::OnHistory(TGR32_HistoryNote& Note, TObject* Target, TGR32_HistoryNoteMode Mode) {
  auto* Shadow = dynamic_cast<TGR32_SoftShadow*>(Target);
  if (!Shadow) return;
  if (Mode == hnmUndo || Mode == hnmRedo) {
    const QString& Key = Shadow->HistoryName();
    QVariant Value;
    if (Note.GetValue(Key + ".Enable", Value)) Shadow->FEnable = Value.toBool();
    if (Note.GetValue(Key + ".Angle", Value)) Shadow->FAngle = Value.toFloat();
    if (Note.GetValue(Key + ".Length", Value)) Shadow->FLength = Value.toFloat();
    if (Note.GetValue(Key + ".Smooth", Value)) Shadow->FSmooth = Value.toFloat();
    if (Note.GetValue(Key + ".Color", Value)) Shadow->FColor = TColor32(Value.toUInt());
  }
  // The owner re-renders in every mode, also when a step becomes permanent or is dropped.
  Shadow->DoOnRebuild();
}

void TGR32_SoftShadow::SaveSonTags(vyx::SonTag* Parent, const TGR32_SaveProperty& Props) const {
  Parent->createTag(kEnable, boolToText(FEnable));
  Parent->createTag(kAngle, floatToText(FAngle));
  Parent->createTag(kLength, floatToText(FLength));
  Parent->createTag(kSmooth, floatToText(FSmooth));
  Parent->createTag(kColor, colorToText(FColor));
  SaveSonTagsUnknown(Parent, Props);
}

void TGR32_SoftShadow::LoadSonTags(vyx::SonTag* Parent, const TGR32_LoadProperty& Props) {
  for (vyx::SonTag* Tag = Parent->firstTag(); Tag; Tag = Tag->next()) {
    const QString& Name = Tag->name();
    if (Name == kEnable) {
      SetEnable(textToInt(Tag->value()) != 0);
    } else if (Name == kAngle) {
      SetAngle(float(textToFloat(Tag->value())));
    } else if (Name == kLength) {
      SetLength(float(textToFloat(Tag->value())));
    } else if (Name == kSmooth) {
      SetSmooth(float(textToFloat(Tag->value())));
    } else if (Name == kColor) {
      SetColor(textToColor(Tag->value()));
    } else {
      LoadSonTagsUnknown(Tag, Props);
    }
  }
}
