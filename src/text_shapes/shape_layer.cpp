/*
 * Keeps a TGR32_Shape inside an image layer: the shape's rebuild notice becomes the layer's
 * OnPartRebuild, and DoRebuildImage renders the shape into the layer image at the composed size
 * before drawing the shadow over the result. In files the shape is a child tag "Shape" beside the
 * image layer's own tags.
 */
#include "text_shapes/shape_layer.h"

#include <cmath>

#include "storage/son.h"
#include "text_shapes/text_layer.h"

namespace {

const QString kShape = QStringLiteral("Shape");

}  // namespace

TGR32_ShapeLayer::TGR32_ShapeLayer(TLayerCollection* Owner)
    : TGR32_ImageLayer(Owner), FShape(std::make_unique<TGR32_Shape>(History())) {
  FShape->SetOnRebuild([this](TObject*) { OnPartRebuild(); });
}

TGR32_ShapeLayer::~TGR32_ShapeLayer() = default;

void TGR32_ShapeLayer::Assign(const TGR32_PageContent& Source) {
  // The shape copy and the base layer's copy go into one step; a source of another layer class
  // copies only the base part.
  HistoryChange Change(History(), this, HistoryHandler());
  if (const auto* Other = dynamic_cast<const TGR32_ShapeLayer*>(&Source)) FShape->Assign(*Other->FShape);
  TGR32_ImageLayer::Assign(Source);
  Change.commit();
}

// For a 1400 × 700 page A is 150, so the square runs from X - 150 to X + 150, and X and Y move on
// by 140 and 70.
void TGR32_ShapeLayer::LocationDefault(int& X, int& Y) {
  const QPoint P = PageSize();
  const int A = (P.x() + P.y()) / 14;
  SetLocation({float(X - A), float(Y - A), float(X + A), float(Y + A)});
  X += P.x() / 10;
  Y += P.y() / 10;
}

void TGR32_ShapeLayer::GetUsesFile(QStringList& List, const TGR32_SaveProperty& Props) {
  TGR32_ImageLayer::GetUsesFile(List, Props);
  FShape->GetUsesFile(List, Props);
}

void TGR32_ShapeLayer::DoRebuildImage() {
  TGR32_ImageLayer::DoRebuildImage();
  // The history is paused so that building and drawing the parts record no step.
  const HistoryPause Pause(History());
  const QPoint Size = ComposeSize();
  TGR32_Bitmap& Target = Image();
  Target.SetSize(Size.x(), Size.y());
  clearForContent(Target, FShape->ContureEnable(), FShape->ContureColor(), FShape->FillSolid());
  {
    const QuietRebuild<TGR32_Shape> QuietShape(*FShape);
    const TFloatRect Bounds{0, 0, float(Target.Width()), float(Target.Height())};
    // Building over the whole image makes the shape fill the layer at the size it is composed at.
    FShape->Build(Bounds);
    FShape->Draw(Target, Bounds);
  }
  // The shadow comes after the shape, so it is drawn over the finished shape image.
  const QuietRebuild<TGR32_SoftShadow> QuietShadow(Shadow());
  Shadow().Draw(Target);
}

void TGR32_ShapeLayer::SaveSonTagsUnknown(vyx::SonTag* Parent, const TGR32_SaveProperty& Props) {
  TGR32_ImageLayer::SaveSonTagsUnknown(Parent, Props);
  FShape->SaveSonTags(Parent->createTag(kShape), Props);
}

void TGR32_ShapeLayer::LoadSonTagsUnknown(vyx::SonTag* Tag, const TGR32_LoadProperty& Props) {
  if (Tag->name() == kShape) {
    FShape->LoadSonTags(Tag, Props);
  } else {
    TGR32_ImageLayer::LoadSonTagsUnknown(Tag, Props);
  }
}
