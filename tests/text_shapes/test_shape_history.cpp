/*
 * Tests that each shape setter, builder swap, builder property change and Assign records exactly
 * one history step, and that undo and redo reverse it. They also check that builders kept only by
 * dropped or undone steps are freed. Each shape under test is built with the fixture's enabled
 * TGR32_History. Assertions read the step count, the recorded note names, the rebuild callback
 * count and weak pointers to builders. The last test runs without history and checks what Assign
 * copies for free-form and parametric builders.
 */
#include <gtest/gtest.h>

#include <functional>

#include "text_shapes/builders.h"

namespace {

// The constructor switches recording on, so setters on shapes built with &History produce steps.
// Every TEST_F gets a fresh fixture and so an empty history.
struct Undoable : ::testing::Test {
  Undoable() { History.SetEnable(true); }
  TGR32_History History;
};

// Creates a builder of type T bound to the given shape and returns it as a shared_ptr. Tests can
// then hand it to SetBuilder and still watch its lifetime through a weak_ptr.
template <class T>
std::shared_ptr<T> make(TGR32_Shape& Shape) {
  return std::make_shared<T>(&Shape);
}

using ShapeUndo = Undoable;

TEST_F(ShapeUndo, EverySetterIsOneStepThatUndoesAndRedoes) {
  // One property per case: a setter call that moves it off its default, and a predicate that is
  // true only for the default value of a freshly constructed shape.
  struct Case {
    const char* What;
    std::function<void(TGR32_Shape&)> Change;
    std::function<bool(const TGR32_Shape&)> IsDefault;
  };
  const Case Cases[] = {
      {"CoreAngle", [](TGR32_Shape& S) { S.SetCoreAngle(45); }, [](const TGR32_Shape& S) { return S.CoreAngle() == 0; }},
      {"FillMode", [](TGR32_Shape& S) { S.SetFillMode(sfmTexture); },
       [](const TGR32_Shape& S) { return S.FillMode() == sfmSolid; }},
      {"FillSolid", [](TGR32_Shape& S) { S.SetFillSolid(0xFF00FF00); },
       [](const TGR32_Shape& S) { return S.FillSolid() == 0xFF838BBA; }},
      {"ContureEnable", [](TGR32_Shape& S) { S.SetContureEnable(false); },
       [](const TGR32_Shape& S) { return S.ContureEnable(); }},
      {"ContureType", [](TGR32_Shape& S) { S.SetContureType(sctDashed); },
       [](const TGR32_Shape& S) { return S.ContureType() == sctSolid; }},
      {"ContureLength", [](TGR32_Shape& S) { S.SetContureLength(2.5f); },
       [](const TGR32_Shape& S) { return S.ContureLength() == 0.3f; }},
      {"ContureColor", [](TGR32_Shape& S) { S.SetContureColor(0xFFFF0000); },
       [](const TGR32_Shape& S) { return S.ContureColor() == 0xFF1A1A1A; }},
  };
  // Every case builds its own shape but shares the fixture history, so the History.Clear at the
  // end of the loop keeps Count() and Notes(0) referring to this case's step alone.
  for (const Case& C : Cases) {
    TGR32_Shape Shape(&History);
    int Rebuilds = 0;
    // Counts rebuild notifications and checks that the sender is the shape itself, not some inner
    // object.
    Shape.SetOnRebuild([&](TObject* Sender) {
      EXPECT_EQ(Sender, &Shape);
      ++Rebuilds;
    });
    ASSERT_TRUE(C.IsDefault(Shape)) << C.What;
    C.Change(Shape);
    C.Change(Shape);  // the same value again records nothing
    // Two identical Change calls still leave a single step.
    EXPECT_EQ(History.Count(), 1) << C.What;
    // The note name is the shape's history name, a dot and the property name, e.g.
    // "<HistoryName>.CoreAngle".
    EXPECT_EQ(History.Notes(0)->NameValue(), QStringList{Shape.HistoryName() + '.' + C.What});
    EXPECT_FALSE(C.IsDefault(Shape)) << C.What;
    History.Undo();
    EXPECT_TRUE(C.IsDefault(Shape)) << C.What;
    History.Redo();
    EXPECT_FALSE(C.IsDefault(Shape)) << C.What;
    // Three rebuilds: the first change, the undo and the redo. The repeated same-value change adds
    // none.
    EXPECT_EQ(Rebuilds, 3) << C.What;
    History.Clear();
  }
}

TEST_F(ShapeUndo, BuilderChangeBringsThePreviousBuilderBack) {
  TGR32_Shape Shape(&History);
  auto Star = make<TGR32_StarShape>(Shape);
  Shape.SetBuilder(Star);
  auto Oval = make<TGR32_OvalShape>(Shape);
  Shape.SetBuilder(Oval);
  // After the local shared_ptrs are reset below, only the shape and the history steps keep the
  // builders alive. The weak pointers observe that.
  std::weak_ptr<TGR32_ShapeBuilder> StarAlive = Star, OvalAlive = Oval;
  Star.reset();
  Oval.reset();
  // Two steps: no builder to star, then star to oval.
  ASSERT_EQ(History.Count(), 2);

  History.Undo();
  EXPECT_EQ(Shape.Builder(), StarAlive.lock().get());
  Shape.Build({0, 0, 50, 50});
  // A default star built into a 50x50 rect has 10 points in its first contour. As with six beams
  // giving 12 points later, each beam contributes two points.
  EXPECT_EQ(Shape.Polygon().Points.front().size(), 10u);
  History.Redo();
  EXPECT_EQ(Shape.Builder(), OvalAlive.lock().get());
  History.Undo();
  // Two undos return to before the first SetBuilder, so the shape has no builder.
  History.Undo();
  EXPECT_EQ(Shape.Builder(), nullptr);

  // A new step drops the undone ones: the builders only they held are freed, and the current one
  // (none) is not touched.
  Shape.SetCoreAngle(10);
  // Both builders were held only by the discarded undone steps.
  EXPECT_TRUE(StarAlive.expired());
  EXPECT_TRUE(OvalAlive.expired());
}

TEST_F(ShapeUndo, ReplacedBuilderLivesUntilItsStepIsFreed) {
  TGR32_Shape Shape(&History);
  // Depth 1 keeps one step, so each new step pushes the oldest one out.
  History.SetDepth(1);
  auto Star = make<TGR32_StarShape>(Shape);
  std::weak_ptr<TGR32_ShapeBuilder> StarAlive = Star;
  Shape.SetBuilder(std::move(Star));
  // This step records the star as the value to restore, which keeps the star alive after the shape
  // switches to the arrow.
  Shape.SetBuilder(make<TGR32_ArrowShape>(Shape));
  ASSERT_FALSE(StarAlive.expired());
  // The step that held the star falls off the oldest end.
  Shape.SetBuilder(make<TGR32_OvalShape>(Shape));
  // The arrow-to-oval step replaced the one holding the star, so nothing references the star any
  // more.
  EXPECT_TRUE(StarAlive.expired());
  EXPECT_EQ(Shape.Builder()->ClassName(), "TGR32_OvalShape");
}

TEST_F(ShapeUndo, BuilderPropertiesRecordUnderTheShapeName) {
  struct Case {
    const char* Key;
    std::function<ShapeBuilderPtr(TGR32_Shape&)> Make;
    std::function<void(TGR32_ShapeBuilder&)> Change;
    std::function<bool(const TGR32_ShapeBuilder&)> IsDefault;
  };
  const Case Cases[] = {
      {"BeamCount", [](TGR32_Shape& S) { return make<TGR32_StarShape>(S); },
       [](TGR32_ShapeBuilder& B) { dynamic_cast<TGR32_StarShape&>(B).SetBeamCount(7); },
       [](const TGR32_ShapeBuilder& B) { return dynamic_cast<const TGR32_StarShape&>(B).BeamCount() == 5; }},
      {"CenterSize", [](TGR32_Shape& S) { return make<TGR32_StarShape>(S); },
       [](TGR32_ShapeBuilder& B) { dynamic_cast<TGR32_StarShape&>(B).SetCenterSize(70); },
       [](const TGR32_ShapeBuilder& B) { return dynamic_cast<const TGR32_StarShape&>(B).CenterSize() == 40; }},
      {"Types", [](TGR32_Shape& S) { return make<TGR32_TriangleShape>(S); },
       [](TGR32_ShapeBuilder& B) { dynamic_cast<TGR32_TriangleShape&>(B).SetTypes(tstRectangular); },
       [](const TGR32_ShapeBuilder& B) { return dynamic_cast<const TGR32_TriangleShape&>(B).Types() == tstIsosceles; }},
      {"Rounded", [](TGR32_Shape& S) { return make<TGR32_RectangleShape>(S); },
       [](TGR32_ShapeBuilder& B) { dynamic_cast<TGR32_RectangleShape&>(B).SetRounded(true); },
       [](const TGR32_ShapeBuilder& B) { return !dynamic_cast<const TGR32_RectangleShape&>(B).Rounded(); }},
      {"Radius", [](TGR32_Shape& S) { return make<TGR32_RectangleShape>(S); },
       [](TGR32_ShapeBuilder& B) { dynamic_cast<TGR32_RectangleShape&>(B).SetRadius(25); },
       [](const TGR32_ShapeBuilder& B) { return dynamic_cast<const TGR32_RectangleShape&>(B).Radius() == 10; }},
      {"Width", [](TGR32_Shape& S) { return make<TGR32_ArrowShape>(S); },
       [](TGR32_ShapeBuilder& B) { dynamic_cast<TGR32_ArrowShape&>(B).SetWidth(50); },
       [](const TGR32_ShapeBuilder& B) { return dynamic_cast<const TGR32_ArrowShape&>(B).Width() == 30; }},
      {"Height", [](TGR32_Shape& S) { return make<TGR32_ArrowShape>(S); },
       [](TGR32_ShapeBuilder& B) { dynamic_cast<TGR32_ArrowShape&>(B).SetHeight(45); },
       [](const TGR32_ShapeBuilder& B) { return dynamic_cast<const TGR32_ArrowShape&>(B).Height() == 20; }},
  };
  for (const Case& C : Cases) {
    TGR32_Shape Shape(&History);
    int Rebuilds = 0;
    // The builder is set before the callback is attached and before Clear, so neither the setup
    // step nor the setup rebuild is counted.
    Shape.SetBuilder(C.Make(Shape));
    Shape.SetOnRebuild([&](TObject*) { ++Rebuilds; });
    History.Clear();
    // The reference stays valid across undo and redo because these steps change builder
    // properties, not the builder object.
    TGR32_ShapeBuilder& Builder = *Shape.Builder();
    C.Change(Builder);
    C.Change(Builder);
    ASSERT_EQ(History.Count(), 1) << C.Key;
    // Builder property notes insert ".Builder." between the shape's history name and the property
    // key.
    EXPECT_EQ(History.Notes(0)->NameValue(), QStringList{Shape.HistoryName() + ".Builder." + C.Key});
    History.Undo();
    EXPECT_TRUE(C.IsDefault(Builder)) << C.Key;
    History.Redo();
    EXPECT_FALSE(C.IsDefault(Builder)) << C.Key;
    // Builder changes reach the shape's owner.
    EXPECT_EQ(Rebuilds, 3) << C.Key;
  }
}

TEST_F(ShapeUndo, AssignIsOneStep) {
  // Source is built without history, so its setters record nothing. Only Shape's Assign below
  // counts.
  TGR32_Shape Source;
  auto Star = make<TGR32_StarShape>(Source);
  Star->SetBeamCount(8);
  Source.SetBuilder(Star);
  Source.SetCoreAngle(30);
  Source.SetFillMode(sfmGradient);
  Source.SetContureType(sctDouble);
  Source.FillGradient().SetStyle(gsDiamond);

  TGR32_Shape Shape(&History);
  Shape.Assign(Source);
  ASSERT_EQ(History.Count(), 1);
  // Shape gets its own builder object, yet it carries the copied BeamCount of 8.
  ASSERT_NE(Shape.Builder(), Source.Builder());
  EXPECT_EQ(dynamic_cast<TGR32_StarShape&>(*Shape.Builder()).BeamCount(), 8);
  EXPECT_EQ(Shape.CoreAngle(), 30);
  EXPECT_EQ(Shape.FillGradient().Style(), gsDiamond);

  History.Undo();
  // One undo reverts every assigned property at once, including the missing builder and the
  // default gradient style gsLinearV.
  EXPECT_EQ(Shape.Builder(), nullptr);
  EXPECT_EQ(Shape.CoreAngle(), 0);
  EXPECT_EQ(Shape.FillMode(), sfmSolid);
  EXPECT_EQ(Shape.ContureType(), sctSolid);
  EXPECT_EQ(Shape.FillGradient().Style(), gsLinearV);
  History.Redo();
  EXPECT_EQ(dynamic_cast<TGR32_StarShape&>(*Shape.Builder()).BeamCount(), 8);
  EXPECT_EQ(Shape.ContureType(), sctDouble);
}

TEST_F(ShapeUndo, FreedShapeTakesItsStepsAlong) {
  TGR32_Shape Other(&History);
  Other.SetCoreAngle(5);
  {
    TGR32_Shape Shape(&History);
    Shape.SetBuilder(make<TGR32_StarShape>(Shape));
    dynamic_cast<TGR32_StarShape&>(*Shape.Builder()).SetBeamCount(9);
    Shape.SetFillSolid(0xFF000000);
    // One step from Other, plus three from this shape: builder, BeamCount and FillSolid.
    ASSERT_EQ(History.Count(), 4);
  }
  // Destroying the inner shape removes its three steps, so the remaining undo reaches Other's
  // angle change.
  EXPECT_EQ(History.Count(), 1);
  History.Undo();
  EXPECT_EQ(Other.CoreAngle(), 0);
}

TEST(ShapeAssign, FreeFormCopiesItsOutlineAndStarsRebuildFromParameters) {
  TGR32_Shape FreeSource;
  // With a plain TGR32_ShapeBuilder, the outline is the polygon's points edited directly. NewLine
  // starts a second contour.
  FreeSource.SetBuilder(make<TGR32_ShapeBuilder>(FreeSource));
  FreeSource.Polygon().Add(1, 2);
  FreeSource.Polygon().Add(5, 2);
  FreeSource.Polygon().NewLine();
  FreeSource.Polygon().Add(7, 7);
  TGR32_Shape FreeCopy;
  // Assign returns true for a shape source and copies the free-form points contour by contour.
  ASSERT_TRUE(FreeCopy.Assign(FreeSource));
  EXPECT_EQ(FreeCopy.Polygon().Points, FreeSource.Polygon().Points);

  TGR32_Shape StarSource;
  auto Star = make<TGR32_StarShape>(StarSource);
  Star->SetBeamCount(6);
  Star->SetCenterSize(55);
  StarSource.SetBuilder(Star);
  TGR32_Shape StarCopy;
  StarCopy.Assign(StarSource);
  const TFloatRect Rect{0, 0, 80, 60};
  StarSource.Build(Rect);
  StarCopy.Build(Rect);
  // Built into the same 80x60 rect, the copy reproduces the drawing from the copied parameters.
  // Six beams give 12 points.
  EXPECT_EQ(StarCopy.Drawed().Points, StarSource.Drawed().Points);
  EXPECT_EQ(StarCopy.Drawed().Points.front().size(), 12u);

  // Only shapes assign to shapes; a source without builder leaves the builder alone.
  TGR32_Gradient Gradient;
  // Assign refuses a source that is not a shape and returns false.
  EXPECT_FALSE(StarCopy.Assign(Gradient));
  TGR32_Shape Plain;
  // Plain has no builder, so StarCopy keeps its star.
  StarCopy.Assign(Plain);
  EXPECT_EQ(StarCopy.Builder()->ClassName(), "TGR32_StarShape");
}

}  // namespace
