// Every class that records history notes about itself, destroyed before its history and after it:
// nothing calls into a freed object (the sanitizers of the test build catch any such call), the
// steps of other objects stay undoable, and an object outliving its history records nothing more.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "history/history.h"
#include "imaging/bitmap.h"
#include "imaging/colour_filters.h"
#include "imaging/filter.h"
#include "imaging/frame_bitmap.h"
#include "imaging/gradient.h"
#include "imaging/soft_shadow.h"
#include "model/image_layer_clipart.h"
#include "model/image_layer_picture.h"
#include "model/page.h"
#include "model/page_collection.h"
#include "model/page_format.h"
#include "model/project.h"
#include "text_shapes/builders.h"
#include "text_shapes/shape.h"
#include "text_shapes/shape_layer.h"
#include "text_shapes/text.h"
#include "text_shapes/text_layer.h"

namespace {

// A recording object and whatever it needs, made on a given history. Destroying the subject
// destroys the recording object.
struct Subject {
  // Virtual so that a unique_ptr to Subject destroys the whole derived object, and the recorder
  // with it.
  virtual ~Subject() = default;
  // One recorded change; Step makes each call a different value.
  virtual void change(int Step) = 0;
  // Returns the recorder whose link to the history is checked after the history is gone.
  virtual const THistoryRecorder& recorder() const = 0;
};

// Owns one recording object of type T and the change applied to it; T must be constructible from a
// history pointer.
template <class T>
struct Standalone : Subject {
  Standalone(std::unique_ptr<T> Made, std::function<void(T&, int)> Change)
      : Object(std::move(Made)), Changer(std::move(Change)) {}
  void change(int Step) override { Changer(*Object, Step); }
  const THistoryRecorder& recorder() const override { return *Object; }
  std::unique_ptr<T> Object;
  std::function<void(T&, int)> Changer;
};

template <class T>
std::unique_ptr<Subject> standalone(TGR32_History* History, std::function<void(T&, int)> Change) {
  return std::make_unique<Standalone<T>>(std::make_unique<T>(History), std::move(Change));
}

// Filters take their history from the layer that owns their collection.
class HistoryOnlyOwner : public FilterOwner {
 public:
  // Gives filters a history and nothing else. Rebuilding and progress do nothing and paint-to mode
  // is off, so a filter can record without a layer.
  explicit HistoryOnlyOwner(TGR32_History* History) : FHistory(History) {}
  TGR32_History* filterHistory() override { return FHistory; }
  void rebuildFilters() override {}
  void filterProgress() override {}
  bool paintToMode() const override { return false; }

 private:
  TGR32_History* FHistory;
};

struct FilterSubject : Subject {
  // Owner is declared before Collection, so it is built first and Collection gets a live owner.
  // The filter is deleted in the destructor body, before the collection and owner it refers to are
  // destroyed.
  explicit FilterSubject(TGR32_History* History) : Owner(History), Collection(&Owner) {
    Filter = new TGR32_GammaFilter(&Collection);
  }
  ~FilterSubject() override { delete Filter; }
  void change(int Step) override { Filter->SetGamma(1.0f + float(Step)); }
  const THistoryRecorder& recorder() const override { return *Filter; }
  HistoryOnlyOwner Owner;
  TGR32_FilterCollection Collection;
  TGR32_GammaFilter* Filter;
};

struct ShapeSubject : Subject {
  explicit ShapeSubject(TGR32_History* History) : Shape(std::make_unique<TGR32_Shape>(History)) {
    // The builder is made by class name as a star, which the static_cast in change relies on.
    Shape->SetBuilder(createShapeBuilder(QStringLiteral("TGR32_StarShape"), Shape.get()));
  }
  // Changes both the shape and its builder, so each of them records in the same step.
  void change(int Step) override {
    Shape->SetCoreAngle(float(Step));
    static_cast<TGR32_StarShape&>(*Shape->Builder()).SetBeamCount(5 + Step);
  }
  const THistoryRecorder& recorder() const override { return *Shape; }
  std::unique_ptr<TGR32_Shape> Shape;
};

struct RecorderCase {
  const char* Name;
  std::function<std::unique_ptr<Subject>(TGR32_History*)> Make;
};
// Lets gtest print a case by its name instead of its bytes.
void PrintTo(const RecorderCase& Case, std::ostream* Out) { *Out << Case.Name; }

// Each maker builds a fresh subject on the history it is given, so every test starts from an
// object with no steps.
const RecorderCase kStandaloneCases[] = {
    {"Bitmap",
     [](TGR32_History* H) {
       return standalone<TGR32_Bitmap>(H, [](TGR32_Bitmap& B, int Step) { B.SetName(QString::number(Step)); });
     }},
    {"PageFormat",
     [](TGR32_History* H) {
       return standalone<TGR32_PageFormat>(H, [](TGR32_PageFormat& F, int Step) { F.SetWidth(float(100 + Step)); });
     }},
    {"SoftShadow",
     [](TGR32_History* H) {
       return standalone<TGR32_SoftShadow>(H, [](TGR32_SoftShadow& S, int Step) { S.SetAngle(float(Step)); });
     }},
    {"FrameBitmap",
     [](TGR32_History* H) {
       return standalone<TGR32_FrameBitmap>(H, [](TGR32_FrameBitmap& F, int Step) {
         F.SetSize(float(Step));
         F.Frame().SetName(QString::number(Step));
       });
     }},
    {"Gradient",
     [](TGR32_History* H) {
       return standalone<TGR32_Gradient>(H, [](TGR32_Gradient& G, int Step) { G.SetAngle(float(Step)); });
     }},
    {"Text",
     [](TGR32_History* H) {
       return standalone<TGR32_Text>(H, [](TGR32_Text& T, int Step) {
         T.SetText(QString::number(Step));
         T.FillGradient()->SetAngle(float(Step));
       });
     }},
    {"ShapeAndBuilder", [](TGR32_History* H) -> std::unique_ptr<Subject> { return std::make_unique<ShapeSubject>(H); }},
    {"Filter", [](TGR32_History* H) -> std::unique_ptr<Subject> { return std::make_unique<FilterSubject>(H); }},
};

// An object of another class recording in the same history, whose steps must survive.
class Survivor : public TObject, public THistoryRecorder {
 public:
  // Registers with the history and records a plain int under the key Value.
  explicit Survivor(TGR32_History* History) : THistoryRecorder(this, History) {}
  int Value() const { return FValue; }
  void SetValue(int Value) { RecordAndStore(FValue, Value, QStringLiteral("Value")); }
  THistoryNoteEvent HistoryHandler() override { return THistoryNoteEvent::Bind(this, &Survivor::OnHistory); }

 private:
  // Mode is not consulted: the value stored in the note is applied whenever the note targets this
  // object and holds the key.
  void OnHistory(TGR32_HistoryNote& Note, TObject* Target, TGR32_HistoryNoteMode Mode) {
    QVariant Recorded;
    if (Target == this && Note.GetValue(HistoryKey(QStringLiteral("Value")), Recorded)) FValue = Recorded.toInt();
  }
  int FValue = 0;
};

class RecorderLifetime : public ::testing::TestWithParam<RecorderCase> {};

// The history gets Other's step 1, the object's step, the shared step and the object's third step.
// The third step is undone into a redo branch, and then Other's step 3 is recorded.
TEST_P(RecorderLifetime, DestroyedBeforeItsHistoryLeavesOnlyOtherObjectsSteps) {
  TGR32_History History;
  History.SetEnable(true);
  Survivor Other(&History);
  std::unique_ptr<Subject> Object = GetParam().Make(&History);
  Other.SetValue(1);
  Object->change(1);
  {
    // One step shared with the survivor: it names the object and goes with it.
    HistoryChange Shared(&History, nullptr);
    Other.SetValue(2);
    Object->change(2);
    Shared.commit();
  }
  Object->change(3);
  History.Undo();  // leaves a redo branch that names the object
  Other.SetValue(3);
  ASSERT_GE(History.Count(), 3);
  // Freeing the object drops every step that names it, including the shared step holding Other's
  // value 2 and the redo branch. Only Other's steps 1 and 3 remain.
  Object.reset();
  ASSERT_EQ(History.Count(), 2);
  History.Undo();
  History.Undo();
  // Two undos reach 0 and two redos reach 3, so the remaining steps still chain without the
  // dropped ones.
  EXPECT_EQ(Other.Value(), 0);
  History.Redo();
  History.Redo();
  EXPECT_EQ(Other.Value(), 3);
  History.SetDepth(1);  // the oldest step becomes permanent
  // Clearing with only the survivor's steps left must not touch the freed object.
  History.Clear();
}

TEST_P(RecorderLifetime, OutlivingItsHistoryRecordsNothingMore) {
  auto History = std::make_unique<TGR32_History>();
  History->SetEnable(true);
  std::unique_ptr<Subject> Object = GetParam().Make(History.get());
  Object->change(1);
  History->Undo();
  Object->change(2);
  // The recorder keeps the history until the history is destroyed, and after that its link reads
  // null.
  ASSERT_EQ(Object->recorder().History(), History.get());
  History.reset();
  EXPECT_EQ(Object->recorder().History(), nullptr);
  // A change after that records nothing and must not reach the freed history. Destroying the
  // object then finds no history to tell.
  Object->change(3);
  Object.reset();
}

TEST_P(RecorderLifetime, DestroyedInsideAnOpenStepLeavesTheRestOfTheStep) {
  TGR32_History History;
  History.SetEnable(true);
  Survivor Other(&History);
  {
    HistoryChange Step(&History, nullptr);
    Other.SetValue(5);
    // The subject is a temporary destroyed at the end of this line, while the step is still open.
    GetParam().Make(&History)->change(1);
    Step.commit();
  }
  // The committed step keeps only Other's part, and undo and redo still restore 0 and 5.
  ASSERT_EQ(History.Count(), 1);
  History.Undo();
  EXPECT_EQ(Other.Value(), 0);
  History.Redo();
  EXPECT_EQ(Other.Value(), 5);
}

// Each instance is named after its case, such as Bitmap, instead of a number.
INSTANTIATE_TEST_SUITE_P(EveryStandaloneClass, RecorderLifetime, ::testing::ValuesIn(kStandaloneCases),
                         [](const ::testing::TestParamInfo<RecorderCase>& Info) { return std::string(Info.param.Name); });

// Pages and layers live in a project, which owns the history and frees it last.
using LayerMaker = std::function<TGR32_CoreLayer*(TGR32_CorePage&)>;

struct LayerCase {
  const char* Name;
  LayerMaker Make;
};
void PrintTo(const LayerCase& Case, std::ostream* Out) { *Out << Case.Name; }

// Each maker adds a layer of one class to the page's layers and returns it.
const LayerCase kLayerCases[] = {
    {"CoreLayer", [](TGR32_CorePage& P) -> TGR32_CoreLayer* { return P.Layers().Add<TGR32_CoreLayer>(); }},
    {"PictureLayer", [](TGR32_CorePage& P) -> TGR32_CoreLayer* { return P.Layers().Add<TGR32_PictureLayer>(); }},
    {"ClipartLayer", [](TGR32_CorePage& P) -> TGR32_CoreLayer* { return P.Layers().Add<TGR32_ClipartLayer>(); }},
    {"TextLayer", [](TGR32_CorePage& P) -> TGR32_CoreLayer* { return P.Layers().Add<TGR32_TextLayer>(); }},
    {"ShapeLayer", [](TGR32_CorePage& P) -> TGR32_CoreLayer* { return P.Layers().Add<TGR32_ShapeLayer>(); }},
};

class LayerLifetime : public ::testing::TestWithParam<LayerCase> {
 protected:
  LayerLifetime() {
    // The project owns the history; the fixture only enables it.
    Project = std::make_unique<TGR32_CoreProject>();
    Project->SetDesigned(false);
    Project->History().SetEnable(true);
  }
  TGR32_History& History() const { return Project->History(); }
  // The page gets the project's page collection as its parent and a 200 × 100 size through its
  // page format.
  TGR32_CorePage* addPage() {
    auto* Page = new TGR32_CorePage(&Project->Pages());
    Page->PageFormat().SetWidth(200);
    Page->PageFormat().SetHeight(100);
    return Page;
  }
  // Changes the layer's own keys, its bitmap, shadow and filters in one step each.
  static void edit(TGR32_CoreLayer& Layer, int Step) {
    Layer.SetAngle(float(Step));
    // Odd steps enable the shadow and even steps disable it, so every call changes it.
    Layer.Shadow().SetEnable(Step % 2 == 1);
    // Each call adds another gamma filter to the layer's collection, which records in the layer's
    // history.
    auto* Filter = new TGR32_GammaFilter(&Layer.Filters());
    Filter->SetGamma(2.0f);
  }
  std::unique_ptr<TGR32_CoreProject> Project;
};

TEST_P(LayerLifetime, FreedLayerOrPageLeavesTheOtherPagesSteps) {
  TGR32_CorePage* Kept = addPage();
  TGR32_CorePage* Freed = addPage();
  // The layer on the page that will be freed records steps first; Kept's caption and Kept's own
  // layer record after them.
  TGR32_CoreLayer* Layer = GetParam().Make(*Freed);
  edit(*Layer, 1);
  Kept->SetCaption(QStringLiteral("Лицевая"));
  edit(*GetParam().Make(*Kept), 2);
  // The deletion is recorded and then undone, which leaves a redo branch naming the layer when its
  // page is freed.
  Freed->Layers().Delete(Layer->Index());
  History().Undo();
  // Deleting the page directly must drop every step that names it or its layers.
  delete Freed;
  // Ten undos and redos are more than the steps left, so the caption goes back to its earlier
  // value and then returns.
  for (int I = 0; I < 10; ++I) History().Undo();
  EXPECT_NE(Kept->Caption(), QStringLiteral("Лицевая"));
  for (int I = 0; I < 10; ++I) History().Redo();
  EXPECT_EQ(Kept->Caption(), QStringLiteral("Лицевая"));
  // Trims the history with the freed page's steps already gone, before the project is destroyed.
  History().SetDepth(2);
  Project.reset();  // pages and layers first, the history last
}

TEST_P(LayerLifetime, ClearingTheProjectFreesEveryLayerWithItsSteps) {
  // Clearing frees every page and layer and leaves no steps; a new page and layer must still
  // record and undo afterwards.
  edit(*GetParam().Make(*addPage()), 1);
  Project->Clear(false);
  EXPECT_EQ(History().Count(), 0);
  edit(*GetParam().Make(*addPage()), 2);
  History().Undo();
}

// Each instance is named after its layer class.
INSTANTIATE_TEST_SUITE_P(EveryLayerClass, LayerLifetime, ::testing::ValuesIn(kLayerCases),
                         [](const ::testing::TestParamInfo<LayerCase>& Info) { return std::string(Info.param.Name); });

}  // namespace
