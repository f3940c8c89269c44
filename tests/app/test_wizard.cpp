// "Новый проект": the three kinds of card made headless, the page format tab with its checks, paper
// hint and memory, the template thumbnails loaded in the background, and the photo and text tabs
// skipped when a template has nothing for them.
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include "app/wizard/install_wizard.h"
#include "app/wizard/page_preview.h"
#include "app/wizard/project_wizard.h"
#include "app/wizard/thumbnail_loader.h"
#include "dialogs/common/hint_window.h"
#include "model/page_format.h"
#include "model/registry.h"
#include "wizard_test_support.h"

namespace velmino::test {
namespace {

// The fixture builds the "Template" groups and the TwoPage.png image, fills the format presets and
// writes one red photo. The constructor then opens a wizard on Main, so every test starts on the
// step where a kind of card is chosen.
class Wizard : public AppTest {
 protected:
  Wizard() : Presets(&Folders) {
    Folders.SetWorkFolder(Home.filePath(QStringLiteral("work")));
    Folders.Root()->SetFolder(QStringLiteral("Data"));
    addLibraryFolders(Folders);
    fillWizardPresets(Presets);
    Main.SetCompanyName(QStringLiteral("Tavrin Software"));
    Main.SetProgramName(QStringLiteral("VelminoWizardTest"));
    Main.ClearTemp();
    // Every template that addTemplate writes uses this file as its picture layer.
    Photo = writePicture(Home.filePath(QStringLiteral("photo.png")), Qt::red);
    open();
  }
  // Resetting here ends the wizard while the folders, presets and project it was given still
  // exist.
  ~Wizard() override { Dialog.reset(); }

  // A new wizard, after the previous one ended (and wrote its settings).
  void open() {
    // The old wizard is destroyed before the new one is built, so the settings file it leaves
    // behind is already in place when the next one begins.
    Dialog.reset();
    Dialog = std::make_unique<TWWizardCreateProject>(Folders, Presets, Dialogs, settingsFile());
    // The greeting source is a lambda that returns Greeting, so the WCatalogue button fills
    // WContent with that string (checked at the text step).
    Dialog->setGreetingSource([this](QWidget*) { return Greeting; });
    Dialog->begin(Main);
  }
  QString settingsFile() const { return Home.filePath(QStringLiteral("Velmino.ini")); }
  // This follows the selected group: after row 1 of WGroups is chosen, it ends in
  // "Template/Birthday/".
  QString groupFolder() const { return Folders.GetDefaultFolder(QStringLiteral("Template")); }
  QString addTemplate(const QString& Name, const TemplateContent& Content = {}) {
    // Four-page templates go under Double/ and all others under Single/, which is the split the
    // WKindSingle and WKindDouble toggles filter on. For example, a two-page "card" becomes
    // <group>/Single/card.vtf.
    const QString Path = groupFolder() + (Content.Pages == 4 ? "Double/" : "Single/") + Name + ".vtf";
    writeTemplateFile(Path, Content, Photo);
    return Path;
  }

  void click(const char* Name) { named<QPushButton>(*Dialog, Name)->click(); }
  // validate() runs first, so the button state reflects values that were set from code rather than
  // typed.
  bool enabled(const char* Name) {
    Dialog->validate();
    return named<QPushButton>(*Dialog, Name)->isEnabled();
  }
  QLineEdit* edit(const char* Name) { return named<QLineEdit>(*Dialog, Name); }
  QComboBox* list(const char* Name) { return named<QComboBox>(*Dialog, Name); }
  QListWidget* thumbnails() { return named<QListWidget>(*Dialog, "WThumbnails"); }
  HintWindow* hint() { return Dialog->findChild<HintWindow*>(); }
  // Step numbers are passed in as tab indices, so this relies on steps and tabs sharing one
  // numbering.
  bool tabShown(int Index) { return named<QTabWidget>(*Dialog, "WPages")->isTabVisible(Index); }
  // Units, resolution and sides of the format tab.
  void enterFormat(const QString& Units, const QString& Quality, const QString& Width, const QString& Height) {
    list("WUnits")->setCurrentIndex(list("WUnits")->findText(Units));
    list("WQuality")->setCurrentIndex(list("WQuality")->findText(Quality));
    typeInto(edit("WWidth"), Width);
    typeInto(edit("WHeight"), Height);
  }
  // EXPECT_FLOAT_EQ allows a few ULPs, so a float such as 2.54f compares equal to the stored
  // value.
  static void expectFormat(const TGR32_CorePage* Page, float Width, float Height, TGR32_PageFormatUnits Units, float Dpi) {
    EXPECT_FLOAT_EQ(Page->PageFormat().Width(), Width);
    EXPECT_FLOAT_EQ(Page->PageFormat().Height(), Height);
    EXPECT_EQ(Page->PageFormat().Units(), Units);
    EXPECT_FLOAT_EQ(Page->PageFormat().Quality(), Dpi);
  }

  TManagerFolder Folders;
  TManagerPreset Presets;
  TGR32_VyxProjectView Main;
  QString Photo;
  QString Greeting = QStringLiteral("С днём рождения!");
  std::unique_ptr<TWWizardCreateProject> Dialog;
};

TEST_F(Wizard, APlainCardHasTwoPagesOfTheEnteredFormat) {
  EXPECT_EQ(Dialog->windowTitle(), "Новый проект");
  // At this point no kind has been clicked.
  EXPECT_FALSE(enabled("WNext"));  // no kind chosen yet
  click("WPlain");
  // Clicking a kind goes straight to the format step.
  EXPECT_EQ(Dialog->step(), TWWizardCreateProject::StepFormat);
  // The plain card's named formats only, and the first of them seeds a first run.
  EXPECT_EQ(list("WFormats")->count(), 2);
  EXPECT_EQ(list("WFormats")->currentText(), "A6");
  EXPECT_EQ(edit("WWidth")->text(), "148");
  enterFormat("пикс.", "96 dpi", "800", "600");
  // Values that match no preset switch the format list to its custom entry.
  EXPECT_EQ(list("WFormats")->currentText(), "Пользовательский");
  ASSERT_TRUE(enabled("WDone"));
  click("WDone");
  EXPECT_EQ(Dialog->result(), QDialog::Accepted);
  // A plain card gets two pages, each 800 × 600 px at 96 dpi.
  ASSERT_EQ(Main.Pages().Count(), 2);
  for (int I = 0; I < 2; ++I) expectFormat(Main.Pages().Items(I), 800, 600, pfuPx, 96);
  // The new project has no file path of its own and nothing to undo.
  EXPECT_EQ(Main.Path(), untitledProjectName());
  EXPECT_EQ(Main.ActivePage(), Main.Pages().Items(0));
  EXPECT_FALSE(Main.History().UndoEnable());
}

// Each page of a folded card keeps the typed 70 × 100 mm, while the preview shows both pages side
// by side as 140 × 100.
TEST_F(Wizard, AFoldedCardsPagesGetTheEnteredSizeAndThePreviewShowsTheUnfoldedSheet) {
  click("WFolded");
  EXPECT_EQ(list("WFormats")->count(), 2);
  EXPECT_EQ(list("WFormats")->itemText(1), "Открытка со сгибом");
  enterFormat("мм", "300 dpi", "70", "100");
  auto* Preview = Dialog->findChild<PagePreview*>();
  EXPECT_EQ(Preview->page(), QSizeF(140, 100));
  // The background comes from the TwoPage.png that addLibraryFolders wrote into the Image folder.
  EXPECT_TRUE(Preview->hasBackground());  // TwoPage.png
  // The sheet 140 × 100 mm fits A5 (148 × 210). The sheet 200 × 150 does not, because 200 > 148
  // and 150 > 148, so A4 is named instead.
  EXPECT_EQ(named<QLabel>(*Dialog, "WPaperHint")->text(), "Для печати потребуется лист формата А5");
  typeInto(edit("WWidth"), "100");
  typeInto(edit("WHeight"), "150");
  EXPECT_EQ(named<QLabel>(*Dialog, "WPaperHint")->text(), "Для печати потребуется лист формата А4");
  // The second orientation option doubles the height.
  named<QRadioButton>(*Dialog, "WOrientation1")->click();
  // Here 150 is doubled to 300.
  EXPECT_EQ(Preview->page(), QSizeF(100, 300));
  // Orientation 0 is restored before Done, so all four pages are checked at 100 × 150 as typed.
  named<QRadioButton>(*Dialog, "WOrientation0")->click();
  click("WDone");
  ASSERT_EQ(Main.Pages().Count(), 4);
  for (int I = 0; I < 4; ++I) expectFormat(Main.Pages().Items(I), 100, 150, pfuMm, 300);
}

TEST_F(Wizard, ThePaperHintNamesTheFirstSheetTheUnfoldedCardFits) {
  const struct {
    double W, H;
    bool WidthDoubled;
    const char* Paper;
  } Cases[] = {
      {70, 100, true, "А5"},  {100, 150, true, "А4"}, {70, 100, false, "А5"},  // 70 × 200 fits A5 upright
      {148, 105, true, "А4"}, {200, 200, true, "А3"}, {250, 300, true, "А2"}, {400, 500, true, "А1"},
      {500, 500, true, "1000x500 мм"}, {300.4, 500.6, false, "300x1001 мм"},
  };
  for (const auto& Case : Cases) {
    EXPECT_EQ(paperHint(Case.W, Case.H, Case.WidthDoubled), "Для печати потребуется лист формата " + QString::fromUtf8(Case.Paper))
        << Case.W << " x " << Case.H;
  }
}

// The width must be a number between 100 and 10000 pixels inclusive, and "150,5" passes with a
// comma as the decimal separator. When the width is invalid the hint sits on WWidth, and when it
// is valid no hint shows.
TEST_F(Wizard, PageSidesOutsideOneHundredToTenThousandPixelsKeepDoneDisabled) {
  click("WPlain");
  const struct {
    const char* Width;
    bool Valid;
  } Cases[] = {{"99", false}, {"100", true}, {"10000", true}, {"10001", false}, {"abc", false}, {"", false}, {"150,5", true}};
  for (const auto& Case : Cases) {
    enterFormat("пикс.", "96 dpi", QString::fromUtf8(Case.Width), "500");
    EXPECT_EQ(enabled("WDone"), Case.Valid) << Case.Width;
    EXPECT_EQ(hint()->field(), Case.Valid ? nullptr : edit("WWidth")) << Case.Width;
    if (!Case.Valid) {
      EXPECT_EQ(hint()->text(), "Недопустимое значение");
    }
  }
  // The resolution counts: 1 inch is 96 pixels at 96 dpi, 300 at 300 dpi.
  enterFormat("см", "96 dpi", "2,54", "10");
  EXPECT_FALSE(enabled("WDone"));
  list("WQuality")->setCurrentIndex(list("WQuality")->findText("300 dpi"));
  EXPECT_TRUE(enabled("WDone"));
  click("WDone");
  // The page is stored in centimetres as entered, not converted to pixels.
  expectFormat(Main.Pages().Items(0), 2.54f, 10, pfuCm, 300);
}

TEST_F(Wizard, ChoosingAnotherUnitConvertsTheSidesAtTheChosenResolution) {
  click("WPlain");
  enterFormat("мм", "300 dpi", "100", "50");
  list("WUnits")->setCurrentIndex(list("WUnits")->findText("пикс."));
  // At 300 dpi, 100 mm is 100 / 25.4 × 300 ≈ 1181.1 px and 50 mm is ≈ 590.55 px. They are shown as
  // whole pixels with two decimals: "1181,00" and "591,00".
  EXPECT_EQ(edit("WWidth")->text(), "1181,00");
  EXPECT_EQ(edit("WHeight")->text(), "591,00");
  EXPECT_EQ(list("WFormats")->currentText(), "Пользовательский");
  // Choosing a named format copies all its values.
  list("WFormats")->setCurrentIndex(1);
  EXPECT_EQ(edit("WWidth")->text(), "148");
  EXPECT_EQ(list("WUnits")->currentText(), "мм");
  // The choice is recorded in lastFormats straight away, without Done.
  EXPECT_EQ(Dialog->lastFormats().Group[0].Width, "148");
}

TEST_F(Wizard, TheLastUsedFormatOfEachKindIsKeptInTheUserSettings) {
  click("WPlain");
  enterFormat("пикс.", "96 dpi", "800", "600");
  click("WDone");
  Dialog.reset();
  // The keys are read after Dialog.reset(), once the wizard has ended. The suffix _0 marks the
  // plain kind.
  EXPECT_EQ(QSettings(settingsFile(), QSettings::IniFormat).value("LastPageWidth_0").toString(), "800");
  EXPECT_EQ(QSettings(settingsFile(), QSettings::IniFormat).value("LastPageUnits_0").toString(), "пикс.");
  open();
  click("WPlain");
  EXPECT_EQ(edit("WWidth")->text(), "800");
  EXPECT_EQ(list("WFormats")->currentText(), "Пользовательский");
  // The folded card remembers its own.
  click("WBack");
  click("WFolded");
  EXPECT_EQ(list("WFormats")->currentText(), "Открытка со сгибом");
  EXPECT_EQ(edit("WWidth")->text(), "105");
}

TEST_F(Wizard, ATemplateCardGetsTheNewPhotoAndTheTextsTypedIn) {
  addTemplate(QStringLiteral("card"));
  click("WTemplates");
  EXPECT_EQ(Dialog->step(), TWWizardCreateProject::StepTemplate);
  // These are the two groups that addLibraryFolders created.
  EXPECT_EQ(named<QListWidget>(*Dialog, "WGroups")->count(), 2);
  ASSERT_EQ(thumbnails()->count(), 1);
  ASSERT_TRUE(enabled("WNext"));
  click("WNext");
  ASSERT_EQ(Dialog->step(), TWWizardCreateProject::StepPhoto);
  auto* Photos = named<QListWidget>(*Dialog, "WPhotos");
  ASSERT_EQ(Photos->count(), 1);
  const QString NewPhoto = writePicture(Home.filePath(QStringLiteral("mine.png")), Qt::blue);
  // NewPhoto is queued in the scripted dialogs as the answer to the file prompt that the double
  // click raises.
  Dialogs.ImageFiles.push_back(NewPhoto);
  Q_EMIT Photos->itemDoubleClicked(Photos->item(0));
  click("WNext");
  ASSERT_EQ(Dialog->step(), TWWizardCreateProject::StepText);
  // The default template carries only the TO and CONTENT tags, so the field without a tag is
  // hidden.
  EXPECT_TRUE(named<QLineEdit>(*Dialog, "WTo")->isVisibleTo(Dialog.get()));
  EXPECT_FALSE(named<QLineEdit>(*Dialog, "WFrom")->isVisibleTo(Dialog.get()));
  // Each field starts with the template's own text, "<tag> text".
  EXPECT_EQ(named<QLineEdit>(*Dialog, "WTo")->text(), "TO text");
  typeInto(named<QLineEdit>(*Dialog, "WTo"), QStringLiteral("Маше"));
  click("WCatalogue");
  EXPECT_EQ(named<QPlainTextEdit>(*Dialog, "WContent")->toPlainText(), Greeting);
  click("WNext");
  ASSERT_EQ(Dialog->step(), TWWizardCreateProject::StepFormat);
  // The template's own format, as a custom one.
  EXPECT_EQ(list("WFormats")->currentText(), "Пользовательский");
  EXPECT_EQ(edit("WWidth")->text(), "600");
  EXPECT_EQ(list("WUnits")->currentText(), "пикс.");
  click("WDone");

  ASSERT_EQ(Main.Pages().Count(), 2);
  const TGR32_CorePage* Page = Main.Pages().Items(0);
  expectFormat(Page, 600, 400, pfuPx, 96);
  QStringList Texts;
  QString PictureFile;
  for (int L = 0; L < Page->Layers().Count(); ++L) {
    // Tag=text pairs are collected from every text layer, and the picture name from picture layers
    // (the last one wins).
    if (auto* Text = dynamic_cast<TGR32_TextLayer*>(Page->Layers().Content(L))) Texts << Text->Tag() + '=' + Text->Text().Text();
    if (auto* Picture = dynamic_cast<TGR32_PictureLayer*>(Page->Layers().Content(L))) PictureFile = Picture->Picture().Name();
  }
  EXPECT_EQ(Texts, QStringList({"TO=Маше", "CONTENT=" + Greeting}));
  EXPECT_EQ(PictureFile, NewPhoto);
  EXPECT_EQ(Main.Path(), untitledProjectName());
  // The template in hand has a temporary folder of its own.
  EXPECT_NE(Dialog->templateProject().TempFolder(), Main.TempFolder());
}

TEST_F(Wizard, RemovingAReplacedPhotoPutsBackTheTemplatesOwn) {
  addTemplate(QStringLiteral("card"));
  click("WTemplates");
  click("WNext");
  auto* Photos = named<QListWidget>(*Dialog, "WPhotos");
  // Layer 0 is the picture, because writeTemplateFile adds it before the text layers.
  auto* Layer = dynamic_cast<TGR32_PictureLayer*>(Dialog->templateProject().Pages().Items(0)->Layers().Content(0));
  ASSERT_NE(Layer, nullptr);
  const QString Original = Layer->Picture().Name();
  Dialogs.ImageFiles.push_back(Home.filePath(QStringLiteral("missing.png")));
  Q_EMIT Photos->itemDoubleClicked(Photos->item(0));
  EXPECT_EQ(Layer->Picture().Name(), Original);  // an unreadable picture changes nothing
  // The unreadable file produces exactly one message.
  ASSERT_EQ(Dialogs.Messages.size(), 1u);
  Dialogs.ImageFiles.push_back(writePicture(Home.filePath(QStringLiteral("mine.png")), Qt::blue));
  Q_EMIT Photos->itemDoubleClicked(Photos->item(0));
  EXPECT_NE(Layer->Picture().Name(), Original);
}

// AfterTemplate is the first step that has something to show. A template without a photo goes
// straight to the texts, and one with only an untagged text goes to the format. Each case wipes
// the group folder and reopens the wizard, so only its own template is listed.
TEST_F(Wizard, TabsWithNothingToShowAreSkippedForwardsAndBackwards) {
  const struct {
    const char* Name;
    TemplateContent Content;
    int AfterTemplate;
  } Cases[] = {
      {"photo and texts", {2, true, {kTextTagTo}}, TWWizardCreateProject::StepPhoto},
      {"texts only", {2, false, {kTextTagDate}}, TWWizardCreateProject::StepText},
      {"untagged text", {4, false, {QString()}}, TWWizardCreateProject::StepFormat},
  };
  for (const auto& Case : Cases) {
    SCOPED_TRACE(Case.Name);
    QDir(groupFolder()).removeRecursively();
    addTemplate(QStringLiteral("card"), Case.Content);
    open();
    click("WTemplates");
    click("WNext");
    EXPECT_EQ(Dialog->step(), Case.AfterTemplate);
    // Every step between the photo step and the one reached is hidden.
    for (int Skipped = TWWizardCreateProject::StepPhoto; Skipped < Case.AfterTemplate; ++Skipped) EXPECT_FALSE(tabShown(Skipped));
    click("WBack");
    EXPECT_EQ(Dialog->step(), TWWizardCreateProject::StepTemplate);
    // After going back, the tab that had been reached is hidden again.
    EXPECT_FALSE(tabShown(Case.AfterTemplate));
  }
}

// Both templates sit in the default group, and the kind toggles filter them by their Single/ or
// Double/ folder.
TEST_F(Wizard, TheTemplateListFollowsTheGroupAndTheKindToggles) {
  addTemplate(QStringLiteral("single"));
  addTemplate(QStringLiteral("double"), {4, true, {}});
  click("WTemplates");
  EXPECT_EQ(thumbnails()->count(), 2);
  named<QToolButton>(*Dialog, "WKindSingle")->click();
  ASSERT_EQ(thumbnails()->count(), 1);
  // UserRole holds the thumbnail path, which is the template path plus ".jpg".
  EXPECT_TRUE(thumbnails()->item(0)->data(Qt::UserRole).toString().endsWith("Single/single.vtf.jpg"));
  named<QToolButton>(*Dialog, "WKindDouble")->click();
  ASSERT_EQ(thumbnails()->count(), 1);
  // Another group, empty: "Далее" waits for a template, with the hint on the list.
  named<QListWidget>(*Dialog, "WGroups")->setCurrentRow(1);
  EXPECT_TRUE(groupFolder().endsWith("Template/Birthday/"));
  EXPECT_EQ(thumbnails()->count(), 0);
  EXPECT_FALSE(enabled("WNext"));
  EXPECT_EQ(hint()->text(), "Выбрать шаблон");
  EXPECT_EQ(hint()->field(), thumbnails());
}

TEST_F(Wizard, TemplateThumbnailsArriveInTheBackgroundWhileTheListIsUsable) {
  constexpr int kTemplates = 300;
  const QString Single = groupFolder() + "Single/";
  QDir().mkpath(Single);
  // Only the .jpg thumbnails are written. Red is I % 256, so each picture can be told apart by
  // index.
  for (int I = 0; I < kTemplates; ++I) writePicture(Single + QStringLiteral("t%1.vtf.jpg").arg(I, 3, 10, QChar('0')), QColor(I % 256, 80, 80), {400, 300});
  std::vector<int> Arrived;
  // The connection is made before WTemplates is clicked, so no loaded signal can be missed.
  QObject::connect(&Dialog->thumbnailLoader(), &ThumbnailLoader::loaded, [&](int Index, const QImage& Image) {
    Arrived.push_back(Index);
    EXPECT_LE(Image.width(), 160);  // decoded small
  });
  click("WTemplates");
  // Every entry is there at once, the first one selected, before any picture was read in.
  EXPECT_EQ(thumbnails()->count(), kTemplates);
  EXPECT_EQ(thumbnails()->currentRow(), 0);
  EXPECT_TRUE(enabled("WNext"));
  // Nothing is delivered until events are processed.
  EXPECT_TRUE(Arrived.empty());
  Dialog->thumbnailLoader().waitForFinished();
  QCoreApplication::processEvents();
  ASSERT_EQ(int(Arrived.size()), kTemplates);
  // Pictures arrive in list order.
  EXPECT_TRUE(std::is_sorted(Arrived.begin(), Arrived.end()));
  const QImage Last = thumbnails()->item(kTemplates - 1)->icon().pixmap(160, 120).toImage();
  const QColor Centre(Last.pixel(Last.width() / 2, Last.height() / 2));
  // Index 299 has red 299 % 256 = 43, and JPEG compression shifts it by a few steps at most.
  EXPECT_NEAR(Centre.red(), (kTemplates - 1) % 256, 4);  // JPEG
  EXPECT_NEAR(Centre.green(), 80, 4);
}

TEST_F(Wizard, CancelLeavesTheProjectAlone) {
  Main.SetPath(QStringLiteral("/some/card.vpf"));
  click("WPlain");
  click("WCancel");
  EXPECT_EQ(Dialog->result(), QDialog::Rejected);
  EXPECT_EQ(Main.Path(), "/some/card.vpf");
  // Main had no pages before and still has none.
  EXPECT_EQ(Main.Pages().Count(), 0);
}

}  // namespace
}  // namespace velmino::test
