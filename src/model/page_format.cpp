/*
 * Holds a page's size, units, resolution and orientation, records each change in the history, and
 * calls the rebuild callback after each change and each replayed step. Setters skip equal values.
 * Each Do-setter records the old value and then calls DoOnRebuild, so an Assign that changes all
 * five fields fires the callback five times within one history step. OriginalSize converts the
 * stored size to pixels, and DisignSize fits it to a share of the screen. LoadSonTags checks every
 * value and the resulting pixel size, and throws EConvertError when either is out of range.
 */
#include "model/page_format.h"

#include <cmath>
#include <limits>

#include "imaging/fit.h"
#include "model/screen.h"
#include "storage/son.h"
#include "storage/text_values.h"

namespace {

// Rounds to the nearest integer (ties to even); values that are not finite or out of range give 0.
int toPixels(double Value) {
  // Out-of-range values are rejected before the cast, so 1e12 or NaN gives 0 instead of an
  // undefined conversion.
  if (!std::isfinite(Value) || std::fabs(Value) > std::numeric_limits<int>::max()) return 0;
  return int(std::nearbyint(Value));
}

const QString kWidth = QStringLiteral("Width");
const QString kHeight = QStringLiteral("Height");
const QString kUnits = QStringLiteral("Units");
const QString kQuality = QStringLiteral("Quality");
const QString kOrientation = QStringLiteral("Orientation");

[[noreturn]] void refuse(const QString& Name, const QString& Value, const QString& Allowed) {
  // Only the first 40 characters of the stored value are quoted in the message.
  throw EConvertError(QStringLiteral("page format: %1 %2 is not %3").arg(Name, Value.left(40), Allowed).toStdString());
}

// A stored length or resolution: a finite number above 0.
float positiveNumber(const vyx::SonTag& Tag) {
  const double Value = textToFloat(Tag.value());
  // The test is negated so that NaN, which fails every comparison, is refused too; the float
  // maximum keeps the narrowing to float finite.
  if (!(Value > 0 && Value <= std::numeric_limits<float>::max()))
    refuse(Tag.name(), Tag.value(), QStringLiteral("a number above 0"));
  return float(Value);
}

// A stored enumeration value from 0 to Last.
int enumValue(const vyx::SonTag& Tag, int Last) {
  const qint64 Value = textToInt(Tag.value());
  // The range is checked on the 64-bit value, so a huge number cannot wrap into a valid small int
  // when it is narrowed.
  if (Value < 0 || Value > Last) refuse(Tag.name(), Tag.value(), QStringLiteral("one of 0 to %1").arg(Last));
  return int(Value);
}

}  // namespace

TGR32_PageFormat::TGR32_PageFormat(TGR32_History* History) : THistoryRecorder(this, History) {}

TGR32_PageFormat::~TGR32_PageFormat() = default;

bool TGR32_PageFormat::Assign(const TPersistent& Source) {
  const auto* Format = dynamic_cast<const TGR32_PageFormat*>(&Source);
  if (!Format) return false;
  // The five setters run inside one history change, so undo restores the whole format in one step.
  HistoryChange Change(History(), this, HistoryHandler());
  SetWidth(Format->Width());
  SetHeight(Format->Height());
  SetUnits(Format->Units());
  SetQuality(Format->Quality());
  SetOrientation(Format->Orientation());
  Change.commit();
  return true;
}

void TGR32_PageFormat::SetWidth(float Value) {
  // An equal value neither records history nor fires the rebuild.
  if (Value != FWidth) DoSetWidth(Value);
}
void TGR32_PageFormat::SetHeight(float Value) {
  if (Value != FHeight) DoSetHeight(Value);
}
void TGR32_PageFormat::SetUnits(TGR32_PageFormatUnits Value) {
  if (Value != FUnits) DoSetUnits(Value);
}
void TGR32_PageFormat::SetQuality(float Value) {
  if (Value != FQuality) DoSetQuality(Value);
}
void TGR32_PageFormat::SetOrientation(TGR32_PageFormatOrientation Value) {
  if (Value != FOrientation) DoSetOrientation(Value);
}

void TGR32_PageFormat::DoSetWidth(float Value) {
  RecordAndStore(FWidth, Value, QStringLiteral("Width"));
  DoOnRebuild();
}

void TGR32_PageFormat::DoSetHeight(float Value) {
  RecordAndStore(FHeight, Value, QStringLiteral("Height"));
  DoOnRebuild();
}

void TGR32_PageFormat::DoSetUnits(TGR32_PageFormatUnits Value) {
  RecordAndStore(FUnits, Value, QStringLiteral("Units"));
  DoOnRebuild();
}

void TGR32_PageFormat::DoSetQuality(float Value) {
  RecordAndStore(FQuality, Value, QStringLiteral("Quality"));
  DoOnRebuild();
}

void TGR32_PageFormat::DoSetOrientation(TGR32_PageFormatOrientation Value) {
  RecordAndStore(FOrientation, Value, QStringLiteral("Orientation"));
  DoOnRebuild();
}

void TGR32_PageFormat::DoOnRebuild() {
  if (FRebuildEnable && FOnRebuild) FOnRebuild(this);
}

THistoryNoteEvent TGR32_PageFormat::HistoryHandler() {
  return THistoryNoteEvent::Bind(this, &TGR32_PageFormat::OnHistory);
}

void TGR32_PageFormat::OnHistory(TGR32_HistoryNote& Note, TObject* Target, TGR32_HistoryNoteMode Mode) {
  auto* Format = dynamic_cast<TGR32_PageFormat*>(Target);
  // Only undo and redo replay values. The fields are written directly rather than through the
  // setters, so replaying records no new history.
  if (!Format || (Mode != hnmUndo && Mode != hnmRedo)) return;
  QVariant Value;
  THistoryReplay take(Note, *Format, Value);
  if (take("Width")) Format->FWidth = Value.toFloat();
  if (take("Height")) Format->FHeight = Value.toFloat();
  if (take("Units")) Format->FUnits = TGR32_PageFormatUnits(Value.toInt());
  if (take("Quality")) Format->FQuality = Value.toFloat();
  if (take("Orientation")) Format->FOrientation = TGR32_PageFormatOrientation(Value.toInt());
  // A step that holds none of this format's keys (an empty Assign rolled back) changes nothing.
  if (take.Found()) Format->DoOnRebuild();
}

void TGR32_PageFormat::OriginalSize(int& W, int& H) const { OriginalSize(W, H, 0); }

void TGR32_PageFormat::OriginalSize(int& W, int& H, float Dpi) const {
  // A Dpi of 0 or below means the format's own Quality.
  const float D = Dpi > 0 ? Dpi : FQuality;
  if (FUnits == pfuPx) {
    // Pixels need no resolution (and a resolution of 0 would divide by zero).
    W = toPixels(FWidth);
    H = toPixels(FHeight);
  } else {
    W = toPixels(ConvertUnits(FUnits, pfuPx, FWidth, D));
    H = toPixels(ConvertUnits(FUnits, pfuPx, FHeight, D));
  }
  // Portrait swaps the converted sides: 800 x 600 px in portrait gives W = 600 and H = 800.
  if (FOrientation == pfoPortrait) std::swap(W, H);
}

void TGR32_PageFormat::DisignSize(int& W, int& H, int Q) const {
  const QSize Screen = ScreenSize();
  // Q percent of the screen. Dividing the screen by 100 first would lose up to 99 pixels per side
  // (a 1920 x 1080 screen at 60 % would give 1140 x 600 instead of 1152 x 648).
  const int BoxW = Q * Screen.width() / 100;
  const int BoxH = Q * Screen.height() / 100;
  FitSize(BoxW, BoxH, toPixels(FWidth), toPixels(FHeight), W, H, 0);
  if (FOrientation == pfoPortrait) std::swap(W, H);
}

void TGR32_PageFormat::SaveSonTags(vyx::SonTag* Parent, const TGR32_SaveProperty& Props) const {
  Parent->createTag(kWidth, floatToText(FWidth));
  Parent->createTag(kHeight, floatToText(FHeight));
  Parent->createTag(kUnits, intToText(FUnits));
  Parent->createTag(kQuality, floatToText(FQuality));
  Parent->createTag(kOrientation, intToText(FOrientation));
  SaveSonTagsUnknown(Parent, Props);
}

void TGR32_PageFormat::LoadSonTags(vyx::SonTag* Parent, const TGR32_LoadProperty& Props) {
  // Tags are applied in file order through the setters, so each one records history and may fire
  // the rebuild callback.
  for (vyx::SonTag* Tag = Parent->firstTag(); Tag; Tag = Tag->next()) {
    const QString& Name = Tag->name();
    if (Name == kWidth) {
      SetWidth(positiveNumber(*Tag));
    } else if (Name == kHeight) {
      SetHeight(positiveNumber(*Tag));
    } else if (Name == kUnits) {
      SetUnits(TGR32_PageFormatUnits(enumValue(*Tag, pfuInch)));
    } else if (Name == kQuality) {
      SetQuality(positiveNumber(*Tag));
    } else if (Name == kOrientation) {
      SetOrientation(TGR32_PageFormatOrientation(enumValue(*Tag, pfoPortrait)));
    } else {
      LoadSonTagsUnknown(Tag, Props);
    }
  }
  // The check comes after every tag is read, because the pixel size depends on all five values
  // together. A side that rounds to 0 is refused, and the values already set stay in place when
  // the exception is thrown.
  int W = 0, H = 0;
  OriginalSize(W, H);
  if (W < 1 || H < 1 || W > kMaxPageSide || H > kMaxPageSide) {
    throw EConvertError(QStringLiteral("page format: a page of %1 x %2 pixels (each side must be 1 to %3)")
                            .arg(W)
                            .arg(H)
                            .arg(kMaxPageSide)
                            .toStdString());
  }
}
