/*
 * Copies a stipple's pattern, step and counter into another stipple or into a bitmap, and stores
 * them as son tags. Saving writes one Pattern tag per colour in list order, then Step and Counter.
 * Loading rebuilds the pattern from the Pattern tags in document order, so the colours keep their
 * order through a round trip. Tags with other names go to LoadSonTagsUnknown, and
 * SaveSonTagsUnknown adds its tags last. LoadSon and SaveSon wrap the same tags in a document
 * whose root is named kStippleRoot.
 */
#include "imaging/stipple.h"

#include <cmath>

#include "storage/son.h"
#include "storage/text_values.h"

namespace {

const QString kStippleRoot = QStringLiteral("Stripple");
const QString kPattern = QStringLiteral("Pattern");
const QString kStep = QStringLiteral("Step");
const QString kCounter = QStringLiteral("Counter");

// A step or counter that is not a finite number would derail the line drawing: such values are skipped.
void readFinite(const QString& Text, float& Field) {
  const auto Value = float(textToFloat(Text));
  if (std::isfinite(Value)) Field = Value;
}

}  // namespace

bool TGR32_BitmapStripple::Assign(const TPersistent& Source) {
  const auto* Other = dynamic_cast<const TGR32_BitmapStripple*>(&Source);
  if (!Other) return false;
  FPattern = Other->FPattern;
  FCounter = Other->FCounter;
  FStep = Other->FStep;
  return true;
}

void TGR32_BitmapStripple::Attach(const TPersistent& Source) { Assign(Source); }

void TGR32_BitmapStripple::Apply(TBitmap32& Buffer) const {
  // Step and counter go with the pattern: when there is no pattern, none of the three reach
  // Buffer.
  if (FPattern.empty()) return;
  Buffer.SetStipple(FPattern);
  Buffer.SetStippleStep(FStep);
  Buffer.SetStippleCounter(FCounter);
}

bool TGR32_BitmapStripple::LoadSon(const QString& Name, const TGR32_LoadProperty& Props) {
  vyx::SonDocument Doc;
  if (!vyx::loadSonFile(Name, kStippleRoot, Doc)) return false;
  LoadSonTags(&Doc.root(), Props);
  return true;
}

bool TGR32_BitmapStripple::SaveSon(const QString& Name, const TGR32_SaveProperty& Props) const {
  vyx::SonDocument Doc;
  Doc.root().setName(kStippleRoot);
  SaveSonTags(&Doc.root(), Props);
  return Doc.saveTo(Name);
}

void TGR32_BitmapStripple::SaveSonTags(vyx::SonTag* Parent, const TGR32_SaveProperty& Props) const {
  for (TColor32 C : FPattern) Parent->createTag(kPattern, colorToText(C));
  Parent->createTag(kStep, floatToText(FStep));
  Parent->createTag(kCounter, floatToText(FCounter));
  SaveSonTagsUnknown(Parent, Props);
}

void TGR32_BitmapStripple::LoadSonTags(vyx::SonTag* Parent, const TGR32_LoadProperty& Props) {
  // Only the pattern is reset here; Step and Counter keep their values when their tags are missing
  // or not finite.
  FPattern.clear();
  for (vyx::SonTag* Tag = Parent->firstTag(); Tag; Tag = Tag->next()) {
    const QString& Name = Tag->name();
    if (Name == kPattern) {
      FPattern.push_back(textToColor(Tag->value()));
    } else if (Name == kStep) {
      readFinite(Tag->value(), FStep);
    } else if (Name == kCounter) {
      readFinite(Tag->value(), FCounter);
    } else {
      LoadSonTagsUnknown(Tag, Props);
    }
  }
}
