/*
 * Exercises the undo history. Probe stands for a model object: it records each changed value under
 * a key through THistoryRecorder and writes values back when the history calls its handler.
 * HistoryTest gives two probes one enabled history and counts rebuild callbacks. The tests walk
 * undo and redo, trimming to the depth, nested BeginChange/EndChange pairs forming one step,
 * abandoned steps and clearing by target. Lifetime tests destroy recorders, notes or the history
 * itself in different orders, and the last tests cover single notes and the settings tags.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "history/history.h"
#include "storage/son.h"

namespace {

// A model object that follows the setter protocol: records its change, stores the value, and writes
// values back from its history handler.
class Probe : public TObject, public THistoryRecorder {
 public:
  // This object is passed as the recorder's target, the value OnHistory compares against.
  explicit Probe(TGR32_History* History) : THistoryRecorder(this, History) {}

  int Size() const { return FSize; }
  QString Caption() const { return FCaption; }

  // An equal value records and stores nothing, so no empty change is made.
  void SetSize(int Value) {
    if (Value != FSize) RecordAndStore(FSize, Value, QStringLiteral("Size"));
  }
  void SetCaption(const QString& Value) {
    if (Value != FCaption) RecordAndStore(FCaption, Value, QStringLiteral("Caption"));
  }
  // Links the probe to another history (or none).
  void Relink(TGR32_History* Value) { SetHistory(Value); }

  // Every mode the handler was called with, in call order.
  std::vector<TGR32_HistoryNoteMode> Modes;
  THistoryNoteEvent HistoryHandler() override { return THistoryNoteEvent::Bind(this, &Probe::OnHistory); }

 private:
  void OnHistory(TGR32_HistoryNote& Note, TObject* Target, TGR32_HistoryNoteMode Mode) {
    // The history calls each handler of a note for every target, so only calls about this probe
    // are applied.
    if (Target != this) return;
    Modes.push_back(Mode);
    QVariant Value;
    // A key this note does not hold leaves its field alone, so one handler serves notes with
    // either key.
    if (Note.GetValue(HistoryKey(QStringLiteral("Size")), Value)) SetSize(Value.toInt());
    if (Note.GetValue(HistoryKey(QStringLiteral("Caption")), Value)) SetCaption(Value.toString());
  }

  int FSize = 0;
  QString FCaption;
};

class HistoryTest : public ::testing::Test {
 protected:
  // Histories start disabled, so the fixture enables this one before any probe records.
  void SetUp() override {
    History.SetEnable(true);
    History.SetOnRebuild([this](TObject*) { ++Rebuilds; });
  }
  TGR32_History History;
  // The probes are declared after History, so they are destroyed before it.
  Probe A{&History};
  Probe B{&History};
  int Rebuilds = 0;
};

TEST_F(HistoryTest, FreshHistoryIsDisabledWithDepth100) {
  TGR32_History Fresh;
  EXPECT_FALSE(Fresh.Enable());
  EXPECT_EQ(Fresh.Depth(), 100);
  EXPECT_EQ(Fresh.Index(), 0);
  // A disabled history refuses to open a change.
  EXPECT_FALSE(Fresh.BeginChange(nullptr));
}

TEST_F(HistoryTest, GenNameCountsUp) {
  // GenName returns consecutive numbers from one call to the next.
  const qint64 First = TGR32_History::GenName().toLongLong();
  EXPECT_EQ(TGR32_History::GenName().toLongLong(), First + 1);
}

TEST_F(HistoryTest, UndoRedoWalkTheSteps) {
  A.SetSize(1);
  A.SetSize(2);
  A.SetCaption("Открытка");
  ASSERT_EQ(History.Count(), 3);
  // Each undo reverts one setter: first the caption, then the size from 2 back to 1.
  History.Undo();
  EXPECT_EQ(A.Caption(), "");
  History.Undo();
  EXPECT_EQ(A.Size(), 1);
  EXPECT_TRUE(History.RedoEnable());
  History.Redo();
  History.Redo();
  EXPECT_EQ(A.Size(), 2);
  EXPECT_EQ(A.Caption(), "Открытка");
  EXPECT_FALSE(History.RedoEnable());
  History.Redo();  // at the end: nothing
  EXPECT_EQ(History.Index(), 3);
}

TEST_F(HistoryTest, NewChangeAfterUndoDiscardsTheRedoBranch) {
  A.SetSize(1);
  A.SetSize(2);
  A.SetSize(3);
  History.Undo();
  History.Undo();
  A.Modes.clear();
  // After two undos the index is 1; the new change drops the two undone steps and becomes step 2.
  A.SetSize(7);
  EXPECT_EQ(History.Count(), 2);
  EXPECT_EQ(History.Index(), 2);
  // Two discarded steps, each told hnmAbout then hnmDestroy, newest first.
  const std::vector<TGR32_HistoryNoteMode> Expected{hnmAbout, hnmDestroy, hnmAbout, hnmDestroy};
  EXPECT_EQ(A.Modes, Expected);
}

TEST_F(HistoryTest, DepthDropsTheOldestAsApplied) {
  History.SetDepth(3);
  for (int I = 1; I <= 3; ++I) A.SetSize(I);
  A.Modes.clear();
  // A fourth step exceeds depth 3, so the oldest step is applied, then destroyed.
  A.SetSize(4);
  EXPECT_EQ(History.Count(), 3);
  EXPECT_EQ(History.Index(), 3);
  const std::vector<TGR32_HistoryNoteMode> Expected{hnmApply, hnmDestroy};
  EXPECT_EQ(A.Modes, Expected);
  // Lowering the depth trims at once to the newest step.
  History.SetDepth(1);
  EXPECT_EQ(History.Count(), 1);
  EXPECT_EQ(History.Index(), 1);
}

TEST_F(HistoryTest, NestedChangesAcrossObjectsAreOneStep) {
  ASSERT_TRUE(History.BeginChange(nullptr));
  A.SetSize(5);
  // A change opened inside an open change joins the outer step.
  ASSERT_TRUE(History.BeginChange(nullptr));
  B.SetCaption("x");
  A.SetSize(6);  // same key twice: undo restores the value from before the first change
  History.EndChange(true);
  EXPECT_EQ(History.Count(), 0);  // still open
  History.EndChange(true);
  ASSERT_EQ(History.Count(), 1);
  History.Undo();
  EXPECT_EQ(A.Size(), 0);
  EXPECT_EQ(B.Caption(), "");
  History.Redo();
  EXPECT_EQ(A.Size(), 6);
  EXPECT_EQ(B.Caption(), "x");
}

TEST_F(HistoryTest, AbandonedStepRollsBackAndLeavesNoTrace) {
  A.SetSize(1);
  const bool UndoBefore = History.UndoEnable();
  const int RebuildsBefore = Rebuilds;
  ASSERT_TRUE(History.BeginChange(nullptr));
  A.SetSize(8);
  B.SetCaption("y");
  // Abandoning writes the old values back to both probes and adds no step.
  History.EndChange(false);
  EXPECT_EQ(A.Size(), 1);
  EXPECT_EQ(B.Caption(), "");
  EXPECT_EQ(History.Count(), 1);
  EXPECT_EQ(History.UndoEnable(), UndoBefore);
  EXPECT_GT(Rebuilds, RebuildsBefore);  // a discarded step still notifies
}

TEST_F(HistoryTest, StepWithoutKeysIsDiscarded) {
  // A change with no recorded values adds nothing.
  ASSERT_TRUE(History.BeginChange(&A));
  History.EndChange(true);
  EXPECT_EQ(History.Count(), 0);
}

TEST_F(HistoryTest, HistoryChangeGuardAbandonsUnlessCommitted) {
  {
    // The guard opens a change, and leaving the scope without commit abandons it, so A's size
    // returns to 0.
    HistoryChange Change(&History, nullptr);
    A.SetSize(4);
  }
  EXPECT_EQ(A.Size(), 0);
  {
    HistoryChange Change(&History, nullptr);
    A.SetSize(4);
    Change.commit();
  }
  EXPECT_EQ(A.Size(), 4);
  EXPECT_EQ(History.Count(), 1);
}

TEST_F(HistoryTest, DisabledHistoryRecordsNothing) {
  A.SetSize(1);
  History.SetEnable(false);
  A.SetSize(2);
  EXPECT_EQ(A.Size(), 2);
  EXPECT_EQ(History.Count(), 1);
  // While disabled, undo and redo are reported unavailable even though a step exists.
  EXPECT_FALSE(History.UndoEnable());
  EXPECT_FALSE(History.RedoEnable());
  EXPECT_FALSE(History.BeginChange(&A));
}

TEST_F(HistoryTest, UndoAtIndexZeroDoesNothing) {
  History.Undo();
  EXPECT_EQ(History.Index(), 0);
  EXPECT_FALSE(History.UndoEnable());
}

TEST_F(HistoryTest, HandlersRunWithHistoryDisabled) {
  A.SetSize(1);
  A.SetSize(2);
  History.Undo();  // the handler calls SetSize, which must not record a new step
  EXPECT_EQ(History.Count(), 2);
  EXPECT_EQ(History.Index(), 1);
  // The history is enabled again after the handler runs.
  EXPECT_TRUE(History.Enable());
}

TEST_F(HistoryTest, ClearTargetRemovesOnlyItsNotes) {
  A.SetSize(1);
  B.SetSize(1);
  A.SetSize(2);
  B.SetSize(2);
  History.Undo();
  // Clearing by target takes only A's notes; clearing with no target empties the history and
  // resets the index.
  History.Clear(&A);
  EXPECT_EQ(History.Count(), 2);
  EXPECT_EQ(History.Index(), 2);
  History.Clear();
  EXPECT_EQ(History.Count(), 0);
  EXPECT_EQ(History.Index(), 0);
}

TEST_F(HistoryTest, RemoveHandsTheNoteBack) {
  A.SetSize(1);
  A.SetSize(2);
  TGR32_HistoryNote* First = History.Notes(0);
  // Remove hands back ownership of that same note and takes it out of the list.
  std::unique_ptr<TGR32_HistoryNote> Taken = History.Remove(First);
  EXPECT_EQ(Taken.get(), First);
  EXPECT_EQ(History.Count(), 1);
  EXPECT_EQ(History.Index(), 1);
}

// The lifetime of recording objects against their history (every model class is covered with its
// own changes in tests/text_shapes/test_history_lifetime.cpp).
TEST(HistoryLifetime, ARecorderThatDiesFirstTakesItsStepsAndHandlersAlong) {
  TGR32_History History;
  History.SetEnable(true);
  Probe Kept(&History);
  auto Gone = std::make_unique<Probe>(&History);
  Gone->SetSize(1);
  Kept.SetSize(1);
  {
    // This shared step records both probes.
    HistoryChange Shared(&History, nullptr);
    Gone->SetSize(2);
    Kept.SetSize(2);
    Shared.commit();
  }
  // A step that names only the survivor but carries the other's handler too.
  ASSERT_TRUE(History.BeginChange(&Kept, Gone->HistoryHandler()));
  Kept.SetSize(3);
  History.EndChange(true);
  ASSERT_EQ(History.Count(), 4);
  // Destroying Gone drops the two steps that recorded its changes, its own first step and the
  // shared one, leaving Kept's two.
  Gone.reset();
  EXPECT_EQ(History.Count(), 2);
  // Undoing the last step sets Kept back to 2, and the next undo to 0; Kept's log shows only its
  // own four notifications.
  History.Undo();
  History.Undo();
  EXPECT_EQ(Kept.Size(), 0);
  History.Redo();
  History.Redo();
  EXPECT_EQ(Kept.Size(), 3);
  EXPECT_EQ(Kept.Modes, (std::vector<TGR32_HistoryNoteMode>{hnmUndo, hnmUndo, hnmRedo, hnmRedo}));
}

TEST(HistoryLifetime, AHistoryThatDiesFirstIsNeverCalledAgain) {
  auto History = std::make_unique<TGR32_History>();
  History->SetEnable(true);
  Probe Object(History.get());
  Object.SetSize(1);
  // The dying history unlinks the probe, which then stores values without recording them.
  History.reset();
  EXPECT_EQ(Object.History(), nullptr);
  Object.SetSize(2);
  EXPECT_EQ(Object.Size(), 2);
}

TEST(HistoryLifetime, MovingToAnotherHistoryLeavesTheFirst) {
  TGR32_History First, Second;
  First.SetEnable(true);
  Second.SetEnable(true);
  Probe Object(&First);
  Object.SetSize(1);
  // Relinking removes the probe's notes from the first history.
  Object.Relink(&Second);
  EXPECT_EQ(First.Count(), 0);
  Object.SetSize(2);
  EXPECT_EQ(Second.Count(), 1);
}

}  // namespace
// QVariant can hold a shared_ptr<Probe> only once the type is declared, and the declaration must
// sit at global scope, so the anonymous namespace is closed around it.
Q_DECLARE_METATYPE(std::shared_ptr<Probe>)
namespace {

// A note may hold the last reference to a recording object: freeing it frees the object in the
// middle of freeing notes, and the notes still queued that name the object must not call it.
TEST(HistoryLifetime, ARecorderFreedWithTheNoteThatHeldItLeavesNoQueuedNoteCallingIt) {
  // The scenario runs once with a full clear and once with a clear by the keeper.
  for (const bool ClearAll : {false, true}) {
    TGR32_History History;
    History.SetEnable(true);
    Probe Keeper(&History);
    auto Held = std::make_shared<Probe>(&History);
    Held->SetSize(1);
    {
      HistoryChange Step(&History, &Keeper, Keeper.HistoryHandler());
      // The keeper's step now holds a reference to Held under an unrelated key, which keeps Held
      // alive after the local pointer is reset.
      History.ChangingNote()->SetValue(QStringLiteral("holder"), QVariant::fromValue(Held), QVariant());
      Step.commit();
    }
    // A later step names Held, so it is still queued when the holder note is freed.
    Held->SetSize(2);
    const std::weak_ptr<Probe> Watch = Held;
    Held.reset();
    ASSERT_FALSE(Watch.expired());
    // Either clear frees the holder note, and with it Held, while the step naming Held is still
    // queued; that step must then go without calling Held.
    if (ClearAll) {
      History.Clear();
    } else {
      History.Clear(&Keeper);
    }
    EXPECT_TRUE(Watch.expired());
    EXPECT_EQ(History.Count(), 0);
  }
}

TEST(HistoryNote, NeedsAnOwner) {
  try {
    // A note without an owning history throws with the constructor message checked below.
    TGR32_HistoryNote Note(nullptr);
    FAIL() << "constructed without owner";
  } catch (const EGR32_VyxException& E) {
    EXPECT_STREQ(E.what(), "Bad constructor from \"TGR32_HistoryNote.Create\"");
  }
}

TEST(HistoryNote, ValuesAreReadOnlyInTheirMode) {
  TGR32_History History;
  History.SetEnable(true);
  TGR32_HistoryNote Note(&History);
  Note.SetValue("1.Angle", 90, 0);
  Note.SetValue("1.ANGLE", 180, 45);  // keys are case-insensitive: only the redo value changes
  QVariant Value, Redo, Undo;
  // Outside undo and redo, the single-value read reports false.
  EXPECT_FALSE(Note.GetValue("1.Angle", Value));
  EXPECT_EQ(Value, QVariant(0));
  // In undo mode the read gives the undo value, and the two-value read reports false.
  Note.Undo();
  ASSERT_TRUE(Note.GetValue("1.angle", Value));
  EXPECT_EQ(Value.toInt(), 0);
  EXPECT_FALSE(Note.GetValue("1.Angle", Redo, Undo));
  // In redo mode the read gives the redo value, the 180 set second.
  Note.Redo();
  ASSERT_TRUE(Note.GetValue("1.Angle", Value));
  EXPECT_EQ(Value.toInt(), 180);
  EXPECT_FALSE(Note.GetValue("1.Missing", Value));
}

TEST(HistoryNote, EqualHandlersRegisterOnce) {
  TGR32_History History;
  History.SetEnable(true);
  Probe P(&History);
  ASSERT_TRUE(History.BeginChange(&P));
  P.SetSize(1);
  P.SetCaption("a");
  // Two setters on one probe share one handler and one target.
  EXPECT_EQ(History.ChangingNote()->EventCount(), 1);
  EXPECT_EQ(History.ChangingNote()->TargetList().size(), 1u);
  History.EndChange(true);
}

TEST(HistorySettings, TagsRoundTrip) {
  TGR32_History Saved;
  Saved.SetEnable(true);
  Saved.SetDepth(42);
  vyx::SonDocument Doc;
  Doc.root().setName("TGR32_History");
  // Saving writes exactly two child tags: Enable as 1 and Depth as its number.
  Saved.SaveSonTags(&Doc.root());
  ASSERT_EQ(Doc.root().children().size(), 2u);
  EXPECT_EQ(Doc.root().findTag("Enable")->value(), "1");
  EXPECT_EQ(Doc.root().findTag("Depth")->value(), "42");
  TGR32_History Loaded;
  Loaded.LoadSonTags(&Doc.root());
  EXPECT_TRUE(Loaded.Enable());
  EXPECT_EQ(Loaded.Depth(), 42);
}

}  // namespace
