// The main window driven headless: open and save with the save prompt, the recent list, page
// buttons, the status bar, the layer clipboard, undo and redo, and editing with the mouse.
#include <QAbstractButton>
#include <QAction>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QTest>
#include <QToolBar>

#include "app/main_window/command_table.h"
#include "app/main_window/project_view.h"
#include "model/image_layer_picture.h"
#include "app_test_support.h"

namespace velmino::test {
namespace {

// Fixture shared by every window test; AppTest's start() runs before each test, and the helpers
// read back what a command changed: a file's write time, one status panel's text, or an action's
// enabled flag.
class MainWindow : public AppTest {
 protected:
  void SetUp() override { start(); }

  // Tests compare this before and after a command to tell whether the file was rewritten, which is
  // why they wait 20 ms first so a new write can show a later time.
  QDateTime modified(const QString& Path) { return QFileInfo(Path).lastModified(); }
  // Panel is the index into statusPanels(); the tests use 0 for the project, 1 for the size, 2 for
  // the layer count and 3 for the help hint.
  QString status(int Panel) { return Window->statusPanels()[std::size_t(Panel)]->text(); }
  // The flag shows the action's state as the window last set it, so tests call DoRefresh after
  // changing the model directly and before reading it.
  bool enabled(Command Id) { return Window->action(Id)->isEnabled(); }
};

// A two-page card opens under its own path, the recent list becomes just that path and is written
// to Projects.son in the work folder, and its one menu entry is checked as the current project; a
// freshly opened project counts as saved.
TEST_F(MainWindow, OpeningAProjectShowsItAndRemembersIt) {
  const QString Card = writeCard("card.vpf", 2);
  ASSERT_TRUE(Window->DoOpenProject(Card));
  EXPECT_EQ(project().Path(), Card);
  EXPECT_EQ(project().Pages().Count(), 2);
  EXPECT_TRUE(Window->editingState());
  EXPECT_EQ(Window->windowTitle(), "Велмино - " + Card);
  EXPECT_EQ(Window->RecentProjects().List(), QStringList{Card});
  EXPECT_TRUE(QFileInfo(Paths.WorkFolder + "Projects.son").isFile());
  EXPECT_EQ(Window->recentMenu()->actions().size(), 1);
  EXPECT_TRUE(Window->recentMenu()->actions()[0]->isChecked());
  EXPECT_TRUE(project().Saved());
}

// With no path DoOpenProject asks the dialog stub; while Dialogs.OpenFiles is empty that counts as
// cancelled, returns false and leaves no project open.
TEST_F(MainWindow, OpeningAskedForAFileDoesNothingWhenCancelled) {
  EXPECT_FALSE(Window->DoOpenProject());
  EXPECT_FALSE(Window->editingState());
  Dialogs.OpenFiles = {writeCard("asked.vpf", 2)};
  EXPECT_TRUE(Window->DoOpenProject());
  EXPECT_EQ(project().Pages().Count(), 2);
}

TEST_F(MainWindow, TemplatesOpenUntitledAndStayOutOfTheRecentList) {
  const struct {
    QString Name;
    int Pages, Expected;
  } Cases[] = {{"a.vtf", 4, 4}, {"b.ctf", 1, 2}, {"c.ctf", 2, 2}, {"D.CTF", 1, 2}};
  for (const auto& Case : Cases) {
    SCOPED_TRACE(Case.Name.toStdString());
    ASSERT_TRUE(Window->DoOpenProject(writeCard(Case.Name, Case.Pages)));
    // Every template opens under the untitled name rather than its file path, so it never enters
    // the recent list.
    EXPECT_EQ(project().Path(), "Новый проект");
    EXPECT_EQ(project().Pages().Count(), Case.Expected);
    EXPECT_TRUE(Window->RecentProjects().List().isEmpty());
    EXPECT_TRUE(project().Saved());
  }
  // The copied back page holds the front's layers.
  EXPECT_EQ(project().Pages().Items(1)->Layers().Count(), project().Pages().Items(0)->Layers().Count());
}

TEST_F(MainWindow, AFileThatIsNoProjectIsReportedByName) {
  const QString Bad = Home.filePath("bad.vpf");
  ASSERT_TRUE(writeFile(Bad, "not an archive"));
  EXPECT_FALSE(Window->DoOpenProject(Bad));
  // The message is the fixed warning, a newline and the full path, shown once; the failed open
  // adds no recent entry.
  EXPECT_EQ(Dialogs.Messages, std::vector<QString>{"Внимание: Проект не может быть загружен\n" + Bad});
  EXPECT_FALSE(Window->editingState());
  EXPECT_TRUE(Window->RecentProjects().List().isEmpty());
}

TEST_F(MainWindow, TheSavePromptDecidesWhetherAnotherProjectOpens) {
  const QString First = writeCard("first.vpf", 2), Second = writeCard("second.vpf", 2);
  ASSERT_TRUE(Window->DoOpenProject(First));
  const QDateTime Before = modified(First);
  // Waits so that a later write of First gets a later time than Before.
  QTest::qWait(20);

  // "Отмена": nothing happens.
  editSomething();
  Dialogs.SaveAnswers = {SaveAnswer::Cancel};
  // Cancel makes the open return false and leaves First open with its change unsaved.
  EXPECT_FALSE(Window->DoOpenProject(Second));
  EXPECT_EQ(project().Path(), First);
  EXPECT_FALSE(project().Saved());

  // "Да": the project is saved to its file, then the other opens.
  Dialogs.SaveAnswers = {SaveAnswer::Yes};
  EXPECT_TRUE(Window->DoOpenProject(Second));
  EXPECT_EQ(project().Path(), Second);
  // Yes wrote First to its own file before Second replaced it.
  EXPECT_GT(modified(First), Before);

  // "Нет": the change is dropped.
  editSomething();
  Dialogs.SaveAnswers = {SaveAnswer::No};
  const QDateTime SecondBefore = modified(Second);
  EXPECT_TRUE(Window->DoOpenProject(First));
  EXPECT_EQ(modified(Second), SecondBefore);
  // One prompt per open of a changed project: Cancel, Yes and No make three.
  EXPECT_EQ(Dialogs.SavePrompts, 3);
}

TEST_F(MainWindow, ASaveThatIsCancelledOrFailsKeepsTheProjectOpen) {
  const QString Other = writeCard("other.vpf", 2);
  // An untitled project: "Да" asks for a file name; cancelling it stops the command.
  Window->DoCreateProject();
  ASSERT_EQ(project().Path(), "Новый проект");
  editSomething();
  Dialogs.SaveAnswers = {SaveAnswer::Yes};
  // Yes on an untitled project needs a file name, and with no name queued in SaveFiles the save
  // counts as cancelled, so the open fails and the two-page untitled project keeps its change.
  EXPECT_FALSE(Window->DoOpenProject(Other));
  EXPECT_EQ(project().Path(), "Новый проект");
  EXPECT_FALSE(project().Saved());
  EXPECT_EQ(project().Pages().Count(), 2);

  // A file that cannot be written: the failure is reported and the command stops too.
  const QString Unwritable = Home.filePath("no/such/folder/card.vpf");
  Dialogs.SaveAnswers = {SaveAnswer::Yes};
  Dialogs.SaveFiles = {Unwritable};
  EXPECT_FALSE(Window->DoOpenProject(Other));
  EXPECT_EQ(Dialogs.Messages, std::vector<QString>{"Внимание: Проект не может быть сохранен\n" + Unwritable});
  EXPECT_FALSE(project().Saved());
  EXPECT_EQ(project().Path(), "Новый проект");

  // Closing the window asks the same way; a cancelled save keeps it open.
  Dialogs.SaveAnswers = {SaveAnswer::Yes};
  // close() returns false when the prompt's save does not finish, and the window stays visible.
  EXPECT_FALSE(Window->close());
  EXPECT_TRUE(Window->isVisible());
  Dialogs.SaveAnswers = {SaveAnswer::No};
  // No drops the change, so the close goes ahead.
  EXPECT_TRUE(Window->close());
}

TEST_F(MainWindow, SavingWritesOnlyWhatChanged) {
  const QString Card = writeCard("card.vpf", 2);
  ASSERT_TRUE(Window->DoOpenProject(Card));
  Window->RecentProjects().SaveSon("Projects.son");
  const QDateTime Before = modified(Card);
  QTest::qWait(20);
  // Unchanged: nothing is written.
  EXPECT_TRUE(Window->DoSaveProject(sdtProject));
  EXPECT_EQ(modified(Card), Before);
  // Changed: written to its own file without a question.
  editSomething();
  EXPECT_TRUE(Window->DoSaveProject(sdtProject));
  EXPECT_GT(modified(Card), Before);
  EXPECT_TRUE(project().Saved());
  // "Save as" always asks; the new file becomes the project and heads the recent list.
  const QString Copy = withProjectExtension(Home.filePath("copy"));
  Dialogs.SaveFiles = {Copy};
  EXPECT_TRUE(Window->DoSaveProject(sdtAsProject));
  EXPECT_EQ(project().Path(), Home.filePath("copy.vpf"));
  // The saved-as file goes to the head of the recent list, ahead of the card it came from.
  EXPECT_EQ(Window->RecentProjects().List(), (QStringList{Copy, Card}));
  EXPECT_FALSE(Window->DoSaveProject(sdtAsProject));  // cancelled
}

TEST_F(MainWindow, RecentLinksShortenLongPathsAndShowEmptySlots) {
  // Forty characters stay as they are; the 43-character path keeps its first 20 and last 20
  // characters and puts "..." where the middle three ("_X_") were.
  EXPECT_EQ(shortenPath(QString(40, 'a')), QString(40, 'a'));
  EXPECT_EQ(shortenPath("0123456789abcdefghij_X_ABCDEFGHIJ0123456789"), "0123456789abcdefghij...ABCDEFGHIJ0123456789");
  QStringList Cards;
  // Each open puts its card at the head of the list, so Links[0] is the long third name and
  // Links[2] the first card.
  for (const char* Name : {"one.vpf", "two.vpf", "a-rather-long-file-name-for-a-card-of-many-pages.vpf"}) {
    Cards << writeCard(Name, 2);
    ASSERT_TRUE(Window->DoOpenProject(Cards.back()));
  }
  const auto& Links = Window->recentLinks();
  EXPECT_EQ(Links[0]->text(), shortenPath(Cards[2]));
  EXPECT_TRUE(Links[0]->text().contains("..."));
  EXPECT_EQ(Links[2]->text(), shortenPath(Cards[0]));
  // Only three projects were opened, so the fourth slot shows the empty text and is disabled.
  EXPECT_EQ(Links[3]->text(), "Пусто");
  EXPECT_FALSE(Links[3]->isEnabled());
  // A click on a link opens its project; on the empty one nothing happens.
  QTest::mouseClick(Links[3], Qt::LeftButton);
  EXPECT_EQ(project().Path(), Cards[2]);
  Window->show();
  QTest::mouseClick(Links[2], Qt::LeftButton);
  EXPECT_EQ(project().Path(), Cards[0]);
}

TEST_F(MainWindow, PageButtonsFollowThePageCount) {
  const struct {
    int Pages;
    bool PanelShown;
  } Cases[] = {{2, true}, {3, false}, {4, true}, {1, false}};
  // The page panel shows for two and four pages and stays hidden for one and three.
  for (const auto& Case : Cases) {
    SCOPED_TRACE(Case.Pages);
    ASSERT_TRUE(Window->DoOpenProject(writeCard(QStringLiteral("pages%1.vpf").arg(Case.Pages), Case.Pages)));
    EXPECT_EQ(Window->pagePanel()->isVisible(), Case.PanelShown);
    // Of the four buttons only the first Pages show, and only when the panel does: with two pages
    // buttons 0 and 1.
    for (int I = 0; I < 4; ++I) EXPECT_EQ(Window->pageButtons()[std::size_t(I)]->isVisible(), Case.PanelShown && I < Case.Pages);
  }
  // With four pages a button makes its page active and is shown pressed.
  ASSERT_TRUE(Window->DoOpenProject(writeCard("four.vpf", 4)));
  // Clicking the third button makes page 2 the active page and leaves that button checked and the
  // first unchecked.
  QTest::mouseClick(Window->pageButtons()[2], Qt::LeftButton);
  EXPECT_EQ(page(), project().Pages().Items(2));
  EXPECT_TRUE(Window->pageButtons()[2]->isChecked());
  EXPECT_FALSE(Window->pageButtons()[0]->isChecked());
}

TEST_F(MainWindow, TheStatusBarDescribesTheActivePage) {
  Window->updateStatusBar();
  // With no project each panel holds only its label.
  EXPECT_EQ(status(0), "Проект: ");
  EXPECT_EQ(status(1), "Размер: ");
  EXPECT_EQ(status(2), "Слоев: ");
  EXPECT_EQ(status(3), "Для вызова справки нажмите F1.");
  // The third argument of writeCard is the number of layers on the page.
  const QString Card = writeCard("card.vpf", 2, 3);
  ASSERT_TRUE(Window->DoOpenProject(Card));
  page()->SetActiveLayer(layer(1));
  // Deleting one of three layers updates the status bar without a separate refresh: the card's
  // 600x400 size and two layers left.
  Window->DoDeleteLayer();
  EXPECT_EQ(status(0), "Проект: " + Card);
  EXPECT_EQ(status(1), "Размер: 600x400");
  EXPECT_EQ(status(2), "Слоев: 2");
}

TEST_F(MainWindow, PastedCopiesSitATwentiethOfThePageFromTheCopiedLayer) {
  ASSERT_TRUE(Window->DoOpenProject(writeCard("card.vpf", 2)));
  // With no active layer and an empty clipboard, Copy and Paste start disabled.
  EXPECT_FALSE(enabled(Command::Copy));
  EXPECT_FALSE(enabled(Command::Paste));
  TGR32_CoreLayer* Original = layer(0);
  page()->SetActiveLayer(Original);
  // DoRefresh brings the actions up to date after the active layer was set on the model directly.
  Window->DoRefresh();
  ASSERT_TRUE(enabled(Command::Copy));
  const int UndoSteps = project().History().Count();
  Window->DoCopy();
  EXPECT_EQ(project().History().Count(), UndoSteps);  // copying is no edit
  EXPECT_TRUE(project().Saved());
  ASSERT_TRUE(enabled(Command::Paste));
  Window->DoPaste();
  Window->DoPaste();
  ASSERT_EQ(page()->Layers().Count(), 3);
  const TFloatRect From = Original->Location();
  // The paste offset is a twentieth of the page; for a 600x400 card that is 30 across and 20 down.
  const float Dx = float(page()->Width()) / 20, Dy = float(page()->Height()) / 20;
  // Both pastes sit at the same offset from the original, so a second paste does not cascade from
  // the first.
  for (int I : {1, 2}) {
    const TFloatRect Box = layer(I)->Location();
    EXPECT_FLOAT_EQ(Box.Left, From.Left + Dx);
    EXPECT_FLOAT_EQ(Box.Top, From.Top + Dy);
    EXPECT_FLOAT_EQ(Box.Right, From.Right + Dx);
    EXPECT_FLOAT_EQ(Box.Bottom, From.Bottom + Dy);
  }
  EXPECT_EQ(page()->ActiveLayer(), layer(2));
  // Each paste adds one history step and the copy added none.
  EXPECT_EQ(project().History().Count(), UndoSteps + 2);
  // One undo takes one paste back.
  Window->DoUndo();
  EXPECT_TRUE(layer(2)->Deleted());
  EXPECT_FALSE(layer(1)->Deleted());
}

TEST_F(MainWindow, CutRemovesTheLayerAndPastesItOntoAnotherPage) {
  ASSERT_TRUE(Window->DoOpenProject(writeCard("card.vpf", 2)));
  // Cut marks the layer deleted, clears the active layer and leaves the project unsaved.
  page()->SetActiveLayer(layer(0));
  Window->DoCut();
  EXPECT_TRUE(layer(0)->Deleted());
  EXPECT_EQ(page()->ActiveLayer(), nullptr);
  EXPECT_FALSE(project().Saved());
  project().SetActivePage(project().Pages().Items(1));
  // Page 1 already holds its own layer, so the pasted one is its second, at index 1, and becomes
  // active.
  Window->DoPaste();
  EXPECT_EQ(page()->Layers().Count(), 2);
  EXPECT_EQ(page()->ActiveLayer(), layer(1));
  // Opening another project empties the clipboard.
  Dialogs.SaveAnswers = {SaveAnswer::No};
  // No discards the cut, the new project opens, the clipboard is emptied and Paste becomes
  // disabled.
  ASSERT_TRUE(Window->DoOpenProject(writeCard("other.vpf", 2)));
  EXPECT_TRUE(Window->Clipboard().Empty());
  EXPECT_FALSE(enabled(Command::Paste));
}

TEST_F(MainWindow, UndoAndRedoFollowTheHistoryAndLeaveTheProjectUnsaved) {
  const QString Card = writeCard("card.vpf", 2);
  ASSERT_TRUE(Window->DoOpenProject(Card));
  EXPECT_FALSE(enabled(Command::Undo));
  const QString Caption = page()->Caption();
  editSomething();
  Window->DoRefresh();
  EXPECT_TRUE(enabled(Command::Undo));
  // Saving after the edit makes the file hold the changed caption.
  ASSERT_TRUE(Window->DoSaveProject(sdtProject));
  Window->DoUndo();
  EXPECT_EQ(page()->Caption(), Caption);
  // The document no longer matches its file, so closing asks again.
  EXPECT_FALSE(project().Saved());
  EXPECT_TRUE(enabled(Command::Redo));
  Window->DoRedo();
  // editSomething appends "!" to the page caption, which redo puts back.
  EXPECT_EQ(page()->Caption(), Caption + "!");
  EXPECT_FALSE(enabled(Command::Redo));
}

TEST_F(MainWindow, SelectAllGroupsTheVisibleLayers) {
  ASSERT_TRUE(Window->DoOpenProject(writeCard("card.vpf", 2, 3)));
  // Of three layers one is marked deleted, so two remain visible.
  layer(1)->Delete();
  Window->DoSelectAll();
  TGR32_EditingOverlays* Overlays = editingOverlays(&project());
  // SelectAll groups the two visible layers in the editing overlays and leaves no single active
  // layer.
  EXPECT_EQ(Overlays->GroupCount(), 2);
  EXPECT_EQ(page()->ActiveLayer(), nullptr);
}

TEST_F(MainWindow, AddingAPhotoMakesAnActivePictureLayer) {
  ASSERT_TRUE(Window->DoOpenProject(writeCard("card.vpf", 2, 0)));
  QImage Photo(120, 80, QImage::Format_RGB32);
  Photo.fill(Qt::darkGreen);
  const QString File = Home.filePath("photo.png");
  ASSERT_TRUE(Photo.save(File));
  Dialogs.ImageFiles = {File};
  // Triggering AddPhoto takes the file from Dialogs.ImageFiles and adds the 120x80 picture as the
  // only, active layer.
  Window->action(Command::AddPhoto)->trigger();
  ASSERT_EQ(page()->Layers().Count(), 1);
  EXPECT_EQ(page()->ActiveLayer(), page()->Layers().Content(0));
  EXPECT_EQ(status(2), "Слоев: 1");
  // An unreadable file is refused by name.
  Dialogs.ImageFiles = {Home.filePath("card.vpf")};
  Window->action(Command::AddPhoto)->trigger();
  EXPECT_EQ(page()->Layers().Count(), 1);
  EXPECT_EQ(Dialogs.Messages, std::vector<QString>{"Внимание: Изображение не может быть открыто\n" + Home.filePath("card.vpf")});
}

TEST_F(MainWindow, CommandsFollowTheirEnableRules) {
  const struct {
    EnableRule Rule;
    CommandState State;
    bool Expected;
  } Cases[] = {
      {EnableRule::NotBusy, {.Busy = true}, false},
      {EnableRule::PageOutput, {.ActivePage = true}, true},
      {EnableRule::PageOutput, {}, false},
      {EnableRule::ActiveLayer, {.ActivePage = true}, false},
      {EnableRule::ClipboardLayer, {.ClipboardLayer = true}, false},
      {EnableRule::ClipboardLayer, {.ActivePage = true, .ClipboardLayer = true}, true},
      {EnableRule::CanUndo, {.Busy = true, .CanUndo = true}, false},
      {EnableRule::CanRedo, {.CanRedo = true}, true},
  };
  for (const auto& Case : Cases) EXPECT_EQ(commandEnabled(Case.Rule, Case.State), Case.Expected);
  // Without a project the save family and "Печать" are hidden, with the tool bar's divider before it;
  // with one they show.
  const QList<QAction*> Tools = Window->findChild<QToolBar*>("WToolBarPanel")->actions();
  // The action just before Print in the tool bar is taken as its divider, and the assert checks it
  // really is a separator.
  QAction* PrintDivider = Tools[Tools.indexOf(Window->action(Command::Print)) - 1];
  ASSERT_TRUE(PrintDivider->isSeparator());
  EXPECT_FALSE(Window->action(Command::SaveProject)->isVisible());
  EXPECT_FALSE(PrintDivider->isVisible());
  EXPECT_TRUE(enabled(Command::NewProject));
  ASSERT_TRUE(Window->DoOpenProject(writeCard("card.vpf", 2)));
  EXPECT_TRUE(Window->action(Command::SaveProject)->isVisible());
  EXPECT_TRUE(PrintDivider->isVisible());
  EXPECT_TRUE(enabled(Command::SaveProject));
  EXPECT_TRUE(enabled(Command::SelectAll));
  // Every shortcut of the table is given once.
  QList<QKeySequence> Seen;
  // Each non-empty shortcut of the command table is checked against those seen so far; a repeat
  // fails and prints its key sequence.
  for (const CommandEntry& Entry : commandTable()) {
    if (Entry.Shortcut.isEmpty()) continue;
    EXPECT_FALSE(Seen.contains(Entry.Shortcut)) << Entry.Shortcut.toString().toStdString();
    Seen << Entry.Shortcut;
  }
}

TEST_F(MainWindow, HelpAndTheAboutLinksOpenBundledPages) {
  // Both triggers go through the dialog stub, which records the URLs; they point at local pages in
  // the program folder's help directory.
  Window->action(Command::Help)->trigger();
  Window->action(Command::Support)->trigger();
  ASSERT_EQ(Dialogs.OpenedUrls.size(), 2u);
  EXPECT_EQ(Dialogs.OpenedUrls[0].toLocalFile(), Paths.ProgramFolder + "help/index.html");
  EXPECT_EQ(Dialogs.OpenedUrls[1].toLocalFile(), Paths.ProgramFolder + "help/support.html");
}

// ---- the project view

class ProjectViewTest : public MainWindow {
 protected:
  // A point of the page, in fractions of its sides, in the view's widget coordinates.
  QPoint at(double Fx, double Fy) {
    // GetPageRect gives the page in device pixels and the mouse works in widget pixels, so both
    // coordinates are divided by the ratio: at ratio 2, a page at left 100 and width 600 puts Fx
    // 0.5 at (100 + 300) / 2 = 200; fractions below 0 or above 1 give points beside the page.
    const qreal Ratio = Window->View().devicePixelRatioF();
    const QRect Page = project().GetPageRect(-1);
    return QPointF((Page.left() + Fx * Page.width()) / Ratio, (Page.top() + Fy * Page.height()) / Ratio).toPoint();
  }
  // Page pixels per widget pixel.
  double pagePerWidget() {
    // Page width over its on-screen width in device pixels, times the ratio: a 600-pixel page
    // drawn 300 device pixels wide at ratio 2 gives 4 page pixels per widget pixel.
    return page()->Width() / double(project().GetPageRect(-1).width()) * Window->View().devicePixelRatioF();
  }
  void drag(QPoint From, QPoint To) {
    ProjectView& View = Window->View();
    QTest::mousePress(&View, Qt::LeftButton, Qt::NoModifier, From);
    // Four moves in equal steps, the last landing on To, so the view sees motion between press and
    // release.
    for (int I = 1; I <= 4; ++I) QTest::mouseMove(&View, From + (To - From) * I / 4);
    QTest::mouseRelease(&View, Qt::LeftButton, Qt::NoModifier, To);
  }
};

TEST_F(ProjectViewTest, TheControlFollowsTheWidgetInDevicePixels) {
  ASSERT_TRUE(Window->DoOpenProject(writeCard("card.vpf", 2)));
  ProjectView& View = Window->View();
  const qreal Ratio = View.devicePixelRatioF();
  // The project's control size is the widget size in device pixels, truncated to int.
  EXPECT_EQ(project().ControlSize(), QSize(int(View.width() * Ratio), int(View.height() * Ratio)));
  EXPECT_EQ(project().Host(), &View);
  // The painted widget shows the page's frame where the project put it.
  const QImage Shot = View.grab().toImage();
  const QRect Page = project().GetPageRect(-1);
  // One device pixel left of the page rectangle, at its vertical centre, is black, the frame's
  // colour.
  EXPECT_EQ(QColor(Shot.pixel(int((Page.left() - 1) / Ratio), int(Page.center().y() / Ratio))), QColor(Qt::black));
}

TEST_F(ProjectViewTest, MouseDragsSelectAndMoveALayerAndUndoTakesTheMoveBack) {
  ASSERT_TRUE(Window->DoOpenProject(writeCard("card.vpf", 2)));
  project().SetLayerAlphaHit(false);  // plain layers paint nothing: hit them by their box
  Window->View().repaint();            // as on screen, the page is painted before the user clicks
  TGR32_CoreLayer* Layer = layer(0);
  const TFloatRect Before = Layer->Location();
  // The layer's centre in page fractions, turned by at() into the widget point to click on.
  const QPoint From = at((Before.Left + Before.Right) / 2 / page()->Width(), (Before.Top + Before.Bottom) / 2 / page()->Height());
  QTest::mouseClick(&Window->View(), Qt::LeftButton, Qt::NoModifier, From);
  ASSERT_EQ(page()->ActiveLayer(), Layer);
  const QPoint To = From + QPoint(60, 40);
  drag(From, To);
  QCoreApplication::processEvents();
  const TFloatRect After = Layer->Location();
  // The move is 60 by 40 widget pixels in page units, allowing two widget pixels for rounding in
  // at() and the moves.
  EXPECT_NEAR(After.Left - Before.Left, 60 * pagePerWidget(), 2 * pagePerWidget());
  EXPECT_NEAR(After.Top - Before.Top, 40 * pagePerWidget(), 2 * pagePerWidget());
  EXPECT_FALSE(project().Saved());
  EXPECT_TRUE(enabled(Command::Undo));  // the window caught up with the edit
  EXPECT_TRUE(enabled(Command::Copy));
  Window->action(Command::Undo)->trigger();
  // Undo through the action puts the layer back at its old left edge.
  EXPECT_NEAR(Layer->Location().Left, Before.Left, 0.01);
  // A click on empty page space clears the selection.
  QTest::mouseClick(&Window->View(), Qt::LeftButton, Qt::NoModifier, at(0.9, 0.9));
  EXPECT_EQ(page()->ActiveLayer(), nullptr);
}


// ---- drops on the window

class DropTest : public ProjectViewTest {
 protected:
  // Drops Files on the window at Point of the project view, as the desktop delivers a drag.
  void drop(const QStringList& Files, QPoint Point) {
    QMimeData Data;
    QList<QUrl> Urls;
    for (const QString& File : Files) Urls << QUrl::fromLocalFile(File);
    Data.setUrls(Urls);
    // The drag and drop events go to the window itself, so the view point is mapped into window
    // coordinates.
    const QPoint At = Window->View().mapTo(Window.get(), Point);
    QDragEnterEvent Enter(At, Qt::CopyAction, &Data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(Window.get(), &Enter);
    // The enter event must be accepted before a drop is delivered, as in a real drag.
    ASSERT_TRUE(Enter.isAccepted());
    QDropEvent Drop(At, Qt::CopyAction, &Data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(Window.get(), &Drop);
    EXPECT_TRUE(Drop.isAccepted());
  }
  QString writePhoto(const QString& Name, QSize Size) {
    QImage Photo(Size, QImage::Format_RGB32);
    Photo.fill(Qt::darkCyan);
    const QString File = Home.filePath(Name);
    // EXPECT rather than ASSERT, since the helper returns a value.
    EXPECT_TRUE(Photo.save(File));
    return File;
  }
  // The centre of a layer in fractions of the page's sides.
  QPointF centreOf(int Index) {
    const TFloatRect L = layer(Index)->Location();
    return {(L.Left + L.Right) / 2 / page()->Width(), (L.Top + L.Bottom) / 2 / page()->Height()};
  }
};

TEST_F(DropTest, ADroppedProjectOpensAfterTheSavePrompt) {
  ASSERT_TRUE(Window->DoOpenProject(writeCard("first.vpf", 2)));
  editSomething();
  const QString Second = writeCard("second.vpf", 4);
  // "Отмена" keeps the changed project; "Нет" lets the dropped one in.
  Dialogs.SaveAnswers = {SaveAnswer::Cancel, SaveAnswer::No};
  drop({Second}, at(0.5, 0.5));
  EXPECT_EQ(project().Path(), Home.filePath("first.vpf"));
  // A drop that holds a project opens that project and ignores any images dropped with it.
  drop({writePhoto("photo.png", {40, 30}), Second}, at(0.5, 0.5));
  EXPECT_EQ(project().Path(), Second);
  EXPECT_EQ(project().Pages().Count(), 4);
  EXPECT_EQ(Dialogs.SavePrompts, 2);
  // The only layer is the one writeCard put on the page of the four-page card.
  EXPECT_EQ(page()->Layers().Count(), 1);  // the photo of a drop that holds a project is not added
}

TEST_F(DropTest, DroppedImagesBecomePhotoLayersAtTheDropPoint) {
  ASSERT_TRUE(Window->DoOpenProject(writeCard("card.vpf", 2, 0)));
  drop({writePhoto("wide.png", {160, 80})}, at(0.25, 0.75));
  ASSERT_EQ(page()->Layers().Count(), 1);
  ASSERT_NE(dynamic_cast<TGR32_PictureLayer*>(layer(0)), nullptr);
  EXPECT_EQ(page()->ActiveLayer(), layer(0));
  // Two device pixels of the page rectangle as a fraction of its width, plus 0.01 of slack.
  const double Tolerance = 2.0 / project().GetPageRect(-1).width() + 0.01;
  EXPECT_NEAR(centreOf(0).x(), 0.25, Tolerance);
  EXPECT_NEAR(centreOf(0).y(), 0.75, Tolerance);
  // One undo step takes the photo away.
  Window->DoUndo();
  EXPECT_TRUE(layer(0)->Deleted());
}

TEST_F(DropTest, SeveralImagesCascadeAndAPointBesideThePageCountsAsItsEdge) {
  ASSERT_TRUE(Window->DoOpenProject(writeCard("card.vpf", 2, 0)));
  const QString Photo = writePhoto("photo.png", {40, 40});
  const QString NotAnImage = Home.filePath("notes.png");
  ASSERT_TRUE(writeFile(NotAnImage, QByteArray("not a picture")));
  // Just left of the page, inside the view.
  drop({Photo, NotAnImage, Photo}, at(-0.02, 0.3));
  ASSERT_EQ(page()->Layers().Count(), 2);
  // The non-image is reported once by name and skipped; the two photos become the only two layers.
  EXPECT_EQ(Dialogs.Messages, std::vector<QString>{"Внимание: Изображение не может быть открыто\n" + NotAnImage});
  const double Tolerance = 0.01;
  EXPECT_NEAR(centreOf(0).x(), 0.0, Tolerance);
  EXPECT_NEAR(centreOf(0).y(), 0.3, Tolerance);
  // The second photo sits one cascade step, a tenth of the page in each direction, from the first:
  // (0, 0.3) then (0.1, 0.4); the skipped file takes no step.
  EXPECT_NEAR(centreOf(1).x(), 0.1, Tolerance);
  EXPECT_NEAR(centreOf(1).y(), 0.4, Tolerance);
}

TEST_F(DropTest, ImagesDroppedWithoutAProjectAreIgnored) {
  // With no project open the drop is still accepted, but it opens nothing and shows no message.
  drop({writePhoto("photo.png", {40, 40})}, QPoint(10, 10));
  EXPECT_FALSE(Window->editingState());
  EXPECT_TRUE(Dialogs.Messages.empty());
}

}  // namespace
}  // namespace velmino::test
