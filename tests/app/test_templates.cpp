// "Сохранить как шаблон" and installing an opened template: the files and thumbnails in the chosen
// group, the project keeping its path and save properties, names made unique, failures reported; and
// "Новый проект" running the installed wizard.
#include <QCheckBox>
#include <QComboBox>
#include <QDirIterator>
#include <QImageReader>
#include <QPushButton>
#include <QRegularExpression>

#include "app/shell/progress_window.h"
#include "app/wizard/install_wizard.h"
#include "app/wizard/project_wizard.h"
#include "app/wizard/template_dialogs.h"
#include "app/wizard/template_library.h"
#include "model/registry.h"
#include "wizard_test_support.h"

namespace velmino::test {
namespace {

// Drives the save-as-template and install-template flows of the application window headless and
// checks what lands on disk. Each test opens a card or template through Window, and queues an
// answer for the modal dialog before the call that shows it. It then lists the files under the
// "Template" folder with templateFiles, reads a written template back through a second project
// view, and checks the open project's path, saved flag and save properties. The fixed stamp is
// handed to saveAsTemplate so that file names are predictable. The last test checks that the
// installed creation wizard builds a four-page project.
constexpr const char* kStamp = "20261213101010123";

// Fixture that starts the application and registers the library folders in its constructor, so
// every test sees the same template groups.
class Templates : public AppTest {
 protected:
  Templates() {
    start();
    addLibraryFolders(Window->Folders());
  }
  // Folder of the current template group. After a save it names the group picked in the dialog:
  // Birthday in the first test, Holiday when the default is kept. It ends in a separator, since
  // kinds are appended to it as "Single/".
  QString groupFolder() const { return Window->Folders().GetDefaultFolder(QStringLiteral("Template")); }
  static QString stamp() { return QString::fromLatin1(kStamp); }
  // The answer is queued before the save because the dialog is modal and saveAsTemplate returns
  // only after it closes. The result is saveAsTemplate's own, which is false here on cancel or on
  // failure.
  bool saveWithAnswer(std::function<void(TWTemplateSave&)> Answer) {
    answerModal<TWTemplateSave>(std::move(Answer));
    return saveAsTemplate(*Window, Dialogs, stamp);
  }
  // An answer that keeps every default in the dialog.
  static void confirm(QDialog& Dialog) { Dialog.accept(); }
  // Every template file (".vtf") below the "Template" folder, relative to it.
  QStringList templateFiles() const {
    const QString Root = Window->Folders().GetFolder(QStringLiteral("Template"));
    QStringList Found;
    // mid(Root.size()) cuts the root off, so names come out as "Birthday/Single/x.vtf" as long as
    // Root ends in a separator. Sorting makes the list comparable with the expected lists whatever
    // order the iterator walks in.
    for (QDirIterator It(Root, {"*.vtf"}, QDir::Files, QDirIterator::Subdirectories); It.hasNext();) Found << It.next().mid(Root.size());
    Found.sort();
    return Found;
  }
  // A project to read a written template back into.
  TGR32_VyxProjectView& rereader() {
    Reader.SetCompanyName(QStringLiteral("Tavrin Software"));
    Reader.SetProgramName(QStringLiteral("VelminoTemplateReader"));
    Reader.ClearTemp();
    // Reader is a separate view, so reading a template back leaves the window's project alone. It
    // takes the project's load properties so that it loads the file the same way.
    Reader.LoadProperty() = project().LoadProperty();
    return Reader;
  }
  TGR32_VyxProjectView Reader;
  // The four save-property fields that a template save must leave as they were.
  static void expectSameSaveProperties(const TGR32_SaveProperty& A, const TGR32_SaveProperty& B) {
    EXPECT_EQ(A.IncludeData, B.IncludeData);
    EXPECT_EQ(A.ReplaceToBlank, B.ReplaceToBlank);
    EXPECT_EQ(A.DataFolder, B.DataFolder);
    EXPECT_EQ(A.BlankImageName, B.BlankImageName);
  }
};

TEST_F(Templates, SavingAsTemplateWritesTheCardAndItsSheetIntoTheChosenGroup) {
  const QString Card = writeCard(QStringLiteral("card.vpf"), 2);
  ASSERT_TRUE(Window->DoOpenProject(Card));
  const TGR32_SaveProperty Before = project().SaveProperty();
  bool ReplaceShown = false;
  ASSERT_TRUE(saveWithAnswer([&](TWTemplateSave& Dialog) {
    EXPECT_EQ(Dialog.windowTitle(), "Сохранение шаблона");
    // Read before anything is changed: the dialog opens with "replace to blank" checked.
    ReplaceShown = named<QCheckBox>(Dialog, "WReplaceToBlank")->isChecked();
    named<QCheckBox>(Dialog, "WIncludeData")->setChecked(true);
    // Index 1 is the Birthday group, as the expected path shows. The card's two pages put the file
    // under the Single kind, while four-page cards go under Double.
    named<QComboBox>(Dialog, "WGroup")->setCurrentIndex(1);
    Dialog.accept();
  }));
  EXPECT_TRUE(ReplaceShown);
  EXPECT_EQ(templateFiles(), QStringList({QStringLiteral("Birthday/Single/%1.vtf").arg(stamp())}));
  const QString Saved = groupFolder() + "Single/" + stamp() + ".vtf";
  EXPECT_TRUE(Saved.contains("/Template/Birthday/"));
  // The thumbnail is the first sheet at its design size, a JPEG.
  QImageReader Thumbnail(Saved + ".jpg");
  EXPECT_EQ(Thumbnail.format(), "jpeg");
  const QPoint Page = project().Pages().Items(0)->GetSize();
  // A tolerance of one pixel lets the thumbnail differ slightly from the page's design size.
  EXPECT_NEAR(Thumbnail.size().width(), Page.x(), 1);
  EXPECT_NEAR(Thumbnail.size().height(), Page.y(), 1);
  // The project stays what it was; the template reads back as a card of two pages.
  EXPECT_EQ(project().Path(), Card);
  EXPECT_TRUE(project().Saved());
  // Checking WIncludeData in the dialog must not stick to the open project's save properties.
  expectSameSaveProperties(project().SaveProperty(), Before);
  TGR32_VyxProjectView& Reread = rereader();
  ASSERT_TRUE(Reread.Load(Saved, false));
  EXPECT_EQ(Reread.Pages().Count(), 2);
  // The progress window is closed again once the save is done.
  EXPECT_FALSE(Window->Progress().Showing());
}

TEST_F(Templates, CancellingTheSaveWritesNothingAndKeepsTheSaveProperties) {
  ASSERT_TRUE(Window->DoOpenProject(writeCard(QStringLiteral("card.vpf"), 4)));
  project().SaveProperty().IncludeData = false;
  project().SaveProperty().ReplaceToBlank = false;
  EXPECT_FALSE(saveWithAnswer([](TWTemplateSave& Dialog) {
    named<QCheckBox>(Dialog, "WIncludeData")->setChecked(true);
    Dialog.reject();
  }));
  EXPECT_TRUE(templateFiles().isEmpty());
  EXPECT_FALSE(project().SaveProperty().IncludeData);
  EXPECT_FALSE(project().SaveProperty().ReplaceToBlank);
}

TEST_F(Templates, TwoTemplatesSavedInTheSameMillisecondGetDistinctNames) {
  ASSERT_TRUE(Window->DoOpenProject(writeCard(QStringLiteral("card.vpf"), 4)));
  ASSERT_TRUE(saveWithAnswer(confirm));
  const QString First = groupFolder() + "Double/" + stamp() + ".vtf";
  const QByteArray FirstBytes = readFile(First);
  // Leaves an unsaved change, so the second save shows whether the card's own file gets written.
  editSomething();
  ASSERT_TRUE(saveWithAnswer(confirm));
  // An unsaved change is still unsaved: the card's own file was not written.
  EXPECT_FALSE(project().Saved());
  // The second save found the stamp's name taken in Double and appended "_1".
  EXPECT_EQ(templateFiles(), QStringList({"Holiday/Double/" + stamp() + ".vtf", "Holiday/Double/" + stamp() + "_1.vtf"}));
  EXPECT_TRUE(QFileInfo::exists(groupFolder() + "Double/" + stamp() + "_1.vtf.jpg"));
  // The first template is untouched by the second save.
  EXPECT_EQ(readFile(First), FirstBytes);
  // A name taken by a card of the other kind counts as well.
  EXPECT_EQ(uniqueTemplateName(groupFolder(), stamp()), stamp() + "_2");
  // A stamp with no file in any kind comes back unchanged.
  EXPECT_EQ(uniqueTemplateName(groupFolder(), QStringLiteral("20261213101010124")), "20261213101010124");
}

TEST_F(Templates, ASaveThatFailsIsReportedAndLeavesNoTemplateBehind) {
  ASSERT_TRUE(Window->DoOpenProject(writeCard(QStringLiteral("card.vpf"), 2)));
  // A file where the kind's folder should be.
  QDir().mkpath(groupFolder());
  ASSERT_TRUE(writeFile(groupFolder() + "Single", "in the way"));
  // The kind's folder cannot be made, so the save returns false and exactly one message is shown.
  EXPECT_FALSE(saveWithAnswer(confirm));
  EXPECT_EQ(Dialogs.Messages, std::vector<QString>({"Внимание: Шаблон не может быть сохранен"}));
  EXPECT_TRUE(templateFiles().isEmpty());
}

TEST_F(Templates, AnOpenedTemplateCanBeInstalledIntoTheLibrary) {
  // Each install test first calls installWizard with an ini file under Home. The TWTemplateInstall
  // dialog is then expected while a .vtf is opened.
  installWizard(*Window, Dialogs, Home.filePath(QStringLiteral("Velmino.ini")));
  const QString Photo = writePicture(Home.filePath(QStringLiteral("photo.png")), Qt::red);
  const QString Opened = Home.filePath(QStringLiteral("gift.vtf"));
  // The photo is written into the template, so that the library's copy can be checked for it.
  writeTemplateFile(Opened, {4, true, {kTextTagTo}}, Photo);
  QString Caption;
  // Queued before DoOpenProject, which shows the install dialog while it opens the file.
  answerModal<TWTemplateInstall>([&](TWTemplateInstall& Dialog) {
    Caption = Dialog.windowTitle();
    named<QComboBox>(Dialog, "WGroup")->setCurrentIndex(1);
    Dialog.accept();
  });
  ASSERT_TRUE(Window->DoOpenProject(Opened));
  EXPECT_EQ(Caption, "Установка шаблона");
  const QStringList Installed = templateFiles();
  ASSERT_EQ(Installed.size(), 1);
  // Matched rather than compared, since the install picks its own 17-digit name instead of the
  // fixture's stamp. The four-page template lands under Double.
  EXPECT_TRUE(QRegularExpression("^Birthday/Double/\\d{17}\\.vtf$").match(Installed[0]).hasMatch()) << Installed[0].toStdString();
  const QString Target = Window->Folders().GetFolder(QStringLiteral("Template")) + Installed[0];
  // The thumbnail is the active page at its own size.
  const QPoint Page = project().ActivePage()->GetSize();
  // Unlike the save test's thumbnail, this one must match the page size exactly.
  EXPECT_EQ(QImageReader(Target + ".jpg").size(), QSize(Page.x(), Page.y()));
  // Installed with its photos replaced by the placeholder: the photo is not in the library's copy.
  TGR32_VyxProjectView& Reread = rereader();
  ASSERT_TRUE(Reread.Load(Target, false));
  auto* Picture = dynamic_cast<TGR32_PictureLayer*>(Reread.Pages().Items(0)->Layers().Content(0));
  ASSERT_NE(Picture, nullptr);
  EXPECT_NE(QFileInfo(Picture->Picture().Name()).fileName(), "photo.png");
  // The opened template stays open, not as the installed file.
  EXPECT_NE(project().Path(), Target);
  // Blank replacement applies to the installed copy only, and the open template's property stays
  // false.
  EXPECT_FALSE(project().SaveProperty().ReplaceToBlank);
}

TEST_F(Templates, DecliningTheInstallLeavesTheLibraryAlone) {
  installWizard(*Window, Dialogs, Home.filePath(QStringLiteral("Velmino.ini")));
  const QString Opened = Home.filePath(QStringLiteral("gift.vtf"));
  writeTemplateFile(Opened, {2, false, {}}, QString());
  // Refusing the install still opens the template, with its two pages.
  answerModal<TWTemplateInstall>([](TWTemplateInstall& Dialog) { Dialog.reject(); });
  ASSERT_TRUE(Window->DoOpenProject(Opened));
  EXPECT_TRUE(templateFiles().isEmpty());
  EXPECT_EQ(project().Pages().Count(), 2);
}

TEST_F(Templates, NewProjectRunsTheInstalledWizard) {
  installWizard(*Window, Dialogs, Home.filePath(QStringLiteral("Velmino.ini")));
  answerModal<TWWizardCreateProject>([](TWWizardCreateProject& Wizard) {
    named<QPushButton>(Wizard, "WFolded")->click();
    typeInto(named<QLineEdit>(Wizard, "WWidth"), QStringLiteral("500"));
    typeInto(named<QLineEdit>(Wizard, "WHeight"), QStringLiteral("700"));
    // validate() brings the Done button's state up to date before it is checked. On failure the
    // current step is printed.
    Wizard.validate();
    EXPECT_TRUE(named<QPushButton>(Wizard, "WDone")->isEnabled()) << Wizard.step();
    named<QPushButton>(Wizard, "WDone")->click();
  });
  Window->DoCreateProject();
  // A folded card of 500 by 700 gives four pages, and the last page's format carries the typed
  // width.
  ASSERT_EQ(project().Pages().Count(), 4);
  EXPECT_FLOAT_EQ(project().Pages().Items(3)->PageFormat().Width(), 500);
  EXPECT_EQ(project().Path(), untitledProjectName());
  // Saving as a template is offered for the new, untitled project.
  EXPECT_TRUE(Window->action(Command::SaveAsTemplate)->isEnabled());
}

}  // namespace
}  // namespace velmino::test
