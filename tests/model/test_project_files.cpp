/*
 * Exercises saving and loading whole projects as archives and their environment settings as
 * separate files. The fixture points TMPDIR at a per-test folder, so each project's temporary
 * folder, where archives are unpacked and work is done, lives there and is removed with it.
 * Helpers write small images, unpack an archive to list its entries, and build Son documents that
 * are packed alone as "Project.son", so that single values can be corrupted and the load checked
 * for a refusal, for its error text and for leaving an empty project.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <unistd.h>

#include "imaging/gradient.h"
#include "model/page.h"
#include "model/page_collection.h"
#include "model/project.h"
#include "model/registry.h"
#include "storage/archive.h"
#include "storage/folders.h"
#include "storage/son.h"
#include "storage/text_values.h"

namespace {

class ProjectFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    // Set before ClearTemp below so the project's temporary folder is created under this test's
    // own folder, as the first test checks.
    qputenv("TMPDIR", Temp.path().toUtf8());
    Project.SetCompanyName("Tavrin Software");
    Project.SetProgramName("Velmino");
    Project.ClearTemp();
    // The history is enabled here, and the environment round trip expects this setting to survive
    // the save.
    Project.History().SetEnable(true);
  }
  // Removed again so later tests do not inherit this folder, which is deleted with the fixture.
  void TearDown() override { qunsetenv("TMPDIR"); }

  // Makes any missing parent folders, writes a 40 x 30 image of one colour, and returns the path
  // so it can be passed straight to SetName.
  QString writeImage(const QString& Path, QColor Color) {
    QDir().mkpath(QFileInfo(Path).absolutePath());
    QImage Image(40, 30, QImage::Format_ARGB32);
    Image.fill(Color);
    EXPECT_TRUE(Image.save(Path));
    return Path;
  }

  // Entries come back as plain names such as "Project.son", which the tests compare directly.
  QStringList archiveEntries(const QString& Archive) {
    QTemporaryDir Out;
    EXPECT_TRUE(vyx::Archive().decompress(Archive, Out.path()));
    QStringList Names;
    vyx::getFiles(Out.path() + "/", Names);
    return Names;
  }

  TGR32_CorePage* addPage(TGR32_CoreProject& Into, const QString& Caption) {
    auto* Page = new TGR32_CorePage(&Into.Pages());
    Page->SetCaption(Caption);
    return Page;
  }

  // A project file holding only Son as its "Project.son".
  QString packSon(const vyx::SonDocument& Son, const QString& Name) {
    // The document is written into the Files folder and packed as the archive's only entry, under
    // the name the loader reads.
    EXPECT_TRUE(Son.saveTo(Files.path() + "/Project.son"));
    vyx::Archive Archive;
    Archive.createFile(Files.path() + "/Project.son", "Project.son");
    const QString Path = Files.path() + "/" + Name;
    EXPECT_TRUE(Archive.compress(Path));
    return Path;
  }

  // Son made the tags of a project of two plain pages; returned for chaining.
  vyx::SonDocument& twoPages(vyx::SonDocument& Son) {
    // The root is named after the class, as a genuine file is; the Foreign case renames it
    // afterwards to see that it is refused.
    TGR32_VyxProjectView Source;
    addPage(Source, "Front");
    addPage(Source, "Back");
    Son.root().setName(Source.ClassName());
    Source.SaveSonTags(&Son.root());
    return Son;
  }

  QTemporaryDir Temp;
  QTemporaryDir Files;
  TGR32_VyxProjectView Project;
};

TEST_F(ProjectFiles, TemporaryFolderIsPrivateAndRenewed) {
  ASSERT_TRUE(Project.TempFolder().startsWith(Temp.path()));
  // Saving and loading both work in the temporary folder itself.
  EXPECT_EQ(Project.SaveProperty().WorkFolder, Project.TempFolder());
  EXPECT_EQ(Project.LoadProperty().WorkFolder, Project.TempFolder());
  const QString Leftover = Project.TempFolder() + "leftover.txt";
  ASSERT_TRUE(vyx::writeFileAtomically(Leftover, "x"));
  // ClearTemp empties the folder but leaves the folder in place.
  Project.ClearTemp();
  EXPECT_FALSE(QFile::exists(Leftover));
  EXPECT_TRUE(QFileInfo(Project.TempFolder()).isDir());
}

TEST_F(ProjectFiles, EveryFillTypeRoundTrips) {
  const QString DataFolder = Files.path() + "/Data/";
  // Saving and loading share one data folder, so references into it can be turned back into real
  // paths.
  Project.SaveProperty().DataFolder = DataFolder;
  Project.LoadProperty().DataFolder = DataFolder;
  TGR32_CorePage* Solid = addPage(Project, "Solid");
  Solid->SetFillSolidColor(0xFF112233);
  TGR32_CorePage* Gradient = addPage(Project, "Gradient");
  Gradient->SetFillType(pftGradient);
  Gradient->FillGradient().SetStyle(gsDiamond);
  TGR32_CorePage* Texture = addPage(Project, "Texture");
  Texture->SetFillType(pftTexture);
  Texture->FillTexture().SetName(writeImage(DataFolder + "Texture/linen.png", Qt::gray));
  TGR32_CorePage* Picture = addPage(Project, "Picture");
  Picture->SetFillType(pftPicture);
  Picture->SetFillPictureType(pfptFit);
  // This picture lies outside the data folder, so it has to be packed into the archive.
  Picture->FillPicture().SetName(writeImage(Files.path() + "/photos/beach.png", Qt::blue));
  Project.SetActivePage(Picture);

  const QString Card = Files.path() + "/card.vpf";
  // With true, the file becomes the project's path; compare the template save, which keeps the
  // untitled name.
  ASSERT_TRUE(Project.Save(Card, true));
  EXPECT_EQ(Project.Path(), Card);
  EXPECT_TRUE(Project.Saved());
  const QStringList Entries = archiveEntries(Card);
  // Only the picture is packed, next to Project.son; the texture under DataFolder is kept as a
  // reference.
  ASSERT_EQ(Entries.size(), 2) << Entries.join(",").toStdString();  // the library texture is referenced
  EXPECT_TRUE(Entries.contains("Project.son"));
  const QString Packed = Entries[Entries[0] == "Project.son" ? 1 : 0];
  // The packed picture gets a generated name of 17 digits plus ".png" in place of "beach.png".
  EXPECT_TRUE(QRegularExpression("^\\d{17}\\.png$").match(Packed).hasMatch()) << Packed.toStdString();

  TGR32_VyxProjectView Loaded;
  Loaded.SetCompanyName("Tavrin Software");
  // A different program name from the fixture's project is used for the second project.
  Loaded.SetProgramName("Velmino-second");
  Loaded.LoadProperty().DataFolder = DataFolder;
  ASSERT_TRUE(Loaded.Load(Card, true));
  ASSERT_EQ(Loaded.Pages().Count(), 4);
  EXPECT_EQ(Loaded.Pages()[0]->FillSolidColor(), 0xFF112233u);
  EXPECT_EQ(Loaded.Pages()[1]->FillGradient().Style(), gsDiamond);
  EXPECT_EQ(Loaded.Pages()[2]->FillTexture().Name(), DataFolder + "Texture/linen.png");
  // After loading, the picture's name points at its unpacked copy in the loaded project's
  // temporary folder.
  EXPECT_EQ(Loaded.Pages()[3]->FillPicture().Name(), Loaded.TempFolder() + Packed);
  EXPECT_EQ(Loaded.Pages()[3]->FillPictureType(), pfptFit);
  ASSERT_NE(Loaded.ActivePage(), nullptr);
  EXPECT_EQ(Loaded.ActivePage()->Caption(), "Picture");
  EXPECT_EQ(Loaded.Path(), Card);
  // Loading alone does not mark the project modified.
  EXPECT_FALSE(Loaded.Modifed());

  vyx::SonDocument Son;
  ASSERT_TRUE(vyx::loadSonFile(Loaded.TempFolder() + "Project.son", "TGR32_VyxProjectView", Son));
  EXPECT_TRUE(QString::fromUtf8(Son.toBytes()).contains("$DataFolder$Texture/linen.png"));
}

TEST_F(ProjectFiles, PageWithoutImagesPacksOnlyTheProjectFile) {
  addPage(Project, "Front");
  const QString Template = Files.path() + "/card.vtf";
  // With false the project is saved as a template: the path stays untitled, yet the project counts
  // as saved and SaveCount rises to 1.
  ASSERT_TRUE(Project.Save(Template, false));
  EXPECT_EQ(archiveEntries(Template), QStringList({"Project.son"}));
  EXPECT_EQ(Project.Path(), untitledProjectName());
  EXPECT_TRUE(Project.Saved());
  EXPECT_EQ(Project.SaveCount(), 1);
}

TEST_F(ProjectFiles, FailedSaveKeepsThePreviousFile) {
  TGR32_CorePage* Page = addPage(Project, "Front");
  const QString Card = Files.path() + "/card.vpf";
  ASSERT_TRUE(Project.Save(Card, true));
  // The bytes of the good file are kept to compare after the failed save.
  const QByteArray Before = [&] { QFile F(Card); F.open(QIODevice::ReadOnly); return F.readAll(); }();
  Page->SetFillType(pftPicture);
  // The picture points at a file that does not exist, so the next save cannot pack it.
  Page->FillPicture().SetName(Files.path() + "/vanished.png");  // a source that is gone
  EXPECT_FALSE(Project.Save(Card, true));
  QFile After(Card);
  ASSERT_TRUE(After.open(QIODevice::ReadOnly));
  // The earlier archive is byte for byte the same, so a failed save never leaves a half-written
  // file at the target.
  EXPECT_EQ(After.readAll(), Before);
}

TEST_F(ProjectFiles, UnreadableFilesLeaveAnEmptyProject) {
  addPage(Project, "Front");
  const QString NotArchive = Files.path() + "/notes.vpf";
  ASSERT_TRUE(vyx::writeFileAtomically(NotArchive, "this is not a zip"));
  EXPECT_FALSE(Project.Load(NotArchive, true));
  // The "Front" page added before the load is gone too: a failed load leaves an empty, unmodified,
  // untitled project.
  EXPECT_EQ(Project.Pages().Count(), 0);
  EXPECT_EQ(Project.Path(), "");
  EXPECT_TRUE(Project.Saved());
  EXPECT_FALSE(Project.Modifed());
}

TEST_F(ProjectFiles, MalformedNumberFailsTheLoadWithoutHalfAProject) {
  addPage(Project, "Front");
  addPage(Project, "Back");
  ASSERT_TRUE(Project.SaveSon(Files.path() + "/Project.son"));
  vyx::SonDocument Son;
  ASSERT_TRUE(Son.loadFrom(Files.path() + "/Project.son"));
  // Only the last page's FillType is spoiled; the first page stays well formed.
  vyx::SonTag* Second = Son.root().findTag("Pages")->children().back().get();
  Second->findTag("FillType")->setValue("two");
  ASSERT_TRUE(Son.saveTo(Files.path() + "/Project.son"));
  vyx::Archive Archive;
  Archive.createFile(Files.path() + "/Project.son", "Project.son");
  ASSERT_TRUE(Archive.compress(Files.path() + "/broken.vpf"));

  EXPECT_FALSE(Project.Load(Files.path() + "/broken.vpf", true));
  // Not even the valid first page remains: the load is all or nothing.
  EXPECT_EQ(Project.Pages().Count(), 0);
  EXPECT_EQ(Project.Path(), "");
}

TEST_F(ProjectFiles, FailuresSayWhyAndNameTheFile) {
  vyx::SonDocument Malformed, Foreign, Good;
  twoPages(Malformed).root().findTag("Pages")->children().back()->findTag("FillType")->setValue("two");
  twoPages(Foreign).root().setName("TSomethingElse");
  const QString NotArchive = Files.path() + "/notes.vpf";
  ASSERT_TRUE(vyx::writeFileAtomically(NotArchive, "this is not a zip"));
  // Each case has its own cause: a missing file, bytes that are no archive, a spoiled value, and a
  // root tag of another class.
  const struct {
    QString File;
    QString Reason;
  } Cases[] = {
      {Files.path() + "/missing.vpf", "no such file"},
      {NotArchive, "unreadable archive"},
      {packSon(Malformed, "malformed.vpf"), "malformed value in Project.son: page 2: 'two' is not a valid"},
      {packSon(Foreign, "foreign.vpf"), "Project.son: its root tag is \"TSomethingElse\""},
  };
  for (const auto& C : Cases) {
    EXPECT_FALSE(Project.Load(C.File, true));
    // Every message starts with the file's path and ": ", and stays on one line.
    EXPECT_TRUE(Project.ErrorString().startsWith(C.File + ": ")) << Project.ErrorString().toStdString();
    EXPECT_TRUE(Project.ErrorString().contains(C.Reason)) << Project.ErrorString().toStdString();
    EXPECT_FALSE(Project.ErrorString().contains('\n'));
  }
  ASSERT_TRUE(Project.Load(packSon(twoPages(Good), "good.vpf"), true));
  // A successful load clears the error left by the last failure.
  EXPECT_TRUE(Project.ErrorString().isEmpty());

  // The parent folders do not exist, so the save fails and names the target path.
  const QString Unwritable = Files.path() + "/no/such/folder/card.vpf";
  EXPECT_FALSE(Project.Save(Unwritable, true));
  EXPECT_TRUE(Project.ErrorString().startsWith(Unwritable + ": ")) << Project.ErrorString().toStdString();
  ASSERT_TRUE(Project.Save(Files.path() + "/saved.vpf", true));
  EXPECT_TRUE(Project.ErrorString().isEmpty());
}

// Sizes from a file are checked before anything is made of them: unknown units once gave sheets of
// gigabytes, and a page of 2 * 10^9 x 1 pixels asked for 8 GB.
TEST_F(ProjectFiles, HostilePageFormatsAreRefusedOnLoad) {
  // Units must be 0 to 3, Orientation 0 or 1, and Width, Height and Quality finite and above 0;
  // the last case shows the pixel limit: 100 in Units 3 at Quality 1000 gives 100 x 1000 = 100000
  // pixels per side.
  const struct {
    std::vector<std::pair<const char*, const char*>> Values;
    const char* Reason;
  } Cases[] = {
      {{{"Units", "99"}}, "Units 99 is not one of 0 to 3"},
      {{{"Units", "-1"}}, "Units -1 is not one of 0 to 3"},
      {{{"Orientation", "7"}}, "Orientation 7 is not one of 0 to 1"},
      {{{"Width", "NAN"}}, "Width NAN is not a number above 0"},
      {{{"Height", "-5"}}, "Height -5 is not a number above 0"},
      {{{"Quality", "INF"}}, "Quality INF is not a number above 0"},
      {{{"Units", "0"}, {"Width", "2000000000"}, {"Height", "1"}}, "a page of 2000000000 x 1 pixels"},
      {{{"Units", "3"}, {"Width", "100"}, {"Height", "100"}, {"Quality", "1000"}}, "a page of 100000 x 100000 pixels"},
  };
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.Reason);
    vyx::SonDocument Son;
    // Only the first page's format is changed, so each message names page 1.
    vyx::SonTag* Format = twoPages(Son).root().findTag("Pages")->children().front()->findTag("PageFormat");
    for (const auto& [Name, Value] : C.Values) Format->findTag(Name)->setValue(Value);
    EXPECT_FALSE(Project.Load(packSon(Son, "hostile.vpf"), true));
    EXPECT_TRUE(Project.ErrorString().contains(QStringLiteral("page 1: page format: ") + C.Reason))
        << Project.ErrorString().toStdString();
    // No page is left, not even the untouched second one.
    EXPECT_EQ(Project.Pages().Count(), 0);
  }
}

TEST_F(ProjectFiles, ActivePageIsTheFirstWithItsCaption) {
  TGR32_CorePage* First = addPage(Project, "Twin");
  addPage(Project, "Twin");
  // Both pages share the caption "Twin" and the first is made active.
  Project.SetActivePage(First);
  vyx::SonDocument Doc;
  Project.SaveSonTags(&Doc.root());
  TGR32_VyxProjectView Loaded;
  Loaded.LoadSonTags(&Doc.root());
  ASSERT_EQ(Loaded.Pages().Count(), 2);
  // With two equal captions the first match, index 0, becomes active.
  EXPECT_EQ(Loaded.ActivePage(), Loaded.Pages()[0]);

  // A caption that matches no page still loads both pages but leaves no active page.
  Doc.root().findTag("ActivePage")->setValue("Nobody");
  TGR32_VyxProjectView Unmatched;
  Unmatched.LoadSonTags(&Doc.root());
  EXPECT_EQ(Unmatched.Pages().Count(), 2);
  EXPECT_EQ(Unmatched.ActivePage(), nullptr);
}

TEST_F(ProjectFiles, EnvironmentRoundTripAndBadFiles) {
  Project.SetLayerAlphaHitSize(25);
  Project.SetDesignQuality(75);
  Project.SetReleaseResamplerKernel("TLanczosKernel");
  Project.History().SetDepth(42);
  const QString Env = Files.path() + "/Env.son";
  ASSERT_TRUE(Project.SaveEnvSon(Env));

  TGR32_VyxProjectView Loaded;
  ASSERT_TRUE(Loaded.LoadEnvSon(Env));
  EXPECT_EQ(Loaded.LayerAlphaHitSize(), 25);
  EXPECT_EQ(Loaded.DesignQuality(), 75);
  EXPECT_EQ(Loaded.ReleaseResamplerKernel(), "TLanczosKernel");
  EXPECT_EQ(Loaded.History().Depth(), 42);
  // Enabled in SetUp, the history's switch is carried over by the environment file as well.
  EXPECT_TRUE(Loaded.History().Enable());

  vyx::SonDocument Doc;
  ASSERT_TRUE(Doc.loadFrom(Env));
  // An unknown resampler name and a pixel access value of 9 are both dropped, and the defaults
  // stay.
  Doc.root().findTag("DesignedResampler")->setValue("TNoSuchResampler");
  Doc.root().findTag("DesignedPixelAccess")->setValue("9");
  TGR32_VyxProjectView Kept;
  Kept.LoadEnvSonTags(&Doc.root());
  EXPECT_EQ(Kept.DesignedResampler(), "TNearestResampler");
  EXPECT_EQ(Kept.DesignedResamplerPixelAccess(), pamTransparentEdge);

  Doc.root().findTag("LayerAlphaHitSize")->setValue("big");
  // Reading from tags lets the conversion error escape to the caller.
  EXPECT_THROW(Kept.LoadEnvSonTags(&Doc.root()), EConvertError);
  // Reading the file itself never lets the conversion error escape: what came before it stays read.
  ASSERT_TRUE(Doc.saveTo(Env));
  TGR32_VyxProjectView Started;
  bool Read = true;
  EXPECT_NO_THROW(Read = Started.LoadEnvSon(Env));
  EXPECT_FALSE(Read);
  EXPECT_TRUE(Started.ErrorString().startsWith(Env + ": malformed value: 'big'"))
      << Started.ErrorString().toStdString();
  // DesignQuality was read before the bad value was reached, so 75 stays.
  EXPECT_EQ(Started.DesignQuality(), 75);

  // An environment file whose root names another class is refused.
  Doc.root().setName("TGR32_CoreProject");
  ASSERT_TRUE(Doc.saveTo(Env));
  EXPECT_FALSE(TGR32_VyxProjectView().LoadEnvSon(Env));
}

}  // namespace

#include "imaging/frame_bitmap.h"
#include "model/image_layer_picture.h"
#include "model/layer_registration.h"

namespace {

// A template's framed photo: the frame comes from a library description file, the photo is replaced by
// the placeholder. The frame's pictures are packed into the template and read back from it.
TEST_F(ProjectFiles, FrameFromADescriptionFileIsPackedIntoATemplate) {
  // Registers the content layer classes so picture layers can be created both by Add and when the
  // template is read back.
  registerContentLayerClasses();
  QTemporaryDir Library;
  TGR32_FrameBitmap Made;
  Made.SetEnable(true);
  Made.Frame().SetName(writeImage(Files.path() + "/moulding.png", QColor(180, 120, 40)));
  Made.MaskA().SetName(writeImage(Files.path() + "/window.png", Qt::white));
  const QString Description = Library.filePath("Gold.son");
  // The frame description is saved in a separate library folder and refers to the two images
  // written just above.
  ASSERT_TRUE(Made.SaveSon(Description));

  auto* Photo = addPage(Project, "Front")->Layers().Add<TGR32_PictureLayer>();
  Photo->Picture().SetName(writeImage(Files.path() + "/photo.png", Qt::blue));
  ASSERT_TRUE(Photo->Frame().LoadSon(Description));
  TGR32_SaveProperty& Save = Project.SaveProperty();
  Save.DataFolder = Library.path() + "/Data/";
  Save.BlankImageName = writeImage(Library.path() + "/Image/Blank.png", Qt::gray);
  // Data is included and the photo replaced by the blank image, while GenerationName is switched
  // off.
  Save.IncludeData = Save.ReplaceToBlank = true;
  Save.GenerationName = false;
  const QString Template = Files.path() + "/card.vtf";
  ASSERT_TRUE(Project.Save(Template, false));
  const QStringList Entries = archiveEntries(Template);
  // Exactly one frame entry and one mask entry are packed, and no entry for the photo.
  EXPECT_EQ(Entries.filter(".frame").size(), 1) << Entries.join(' ').toStdString();
  EXPECT_EQ(Entries.filter(".mask").size(), 1) << Entries.join(' ').toStdString();
  EXPECT_TRUE(Entries.filter("photo").isEmpty());

  TGR32_VyxProjectView Opened;
  Opened.SetCompanyName("Tavrin Software");
  Opened.SetProgramName("Velmino");
  Opened.ClearTemp();
  // The same blank image name is given for loading, so the replaced photo reads back as that
  // image.
  Opened.LoadProperty().BlankImageName = Save.BlankImageName;
  ASSERT_TRUE(Opened.Load(Template, false));
  const auto* Read = dynamic_cast<TGR32_PictureLayer*>(Opened.Pages().Items(0)->Layers().Content(0));
  ASSERT_NE(Read, nullptr);
  // The frame picture is unpacked to a real file rather than left pointing into the library.
  EXPECT_TRUE(QFileInfo(Read->Frame().Frame().Name()).isFile()) << Read->Frame().Frame().Name().toStdString();
  EXPECT_EQ(Read->Picture().Name(), Save.BlankImageName);
  QDir(Opened.TempFolder()).removeRecursively();
}

}  // namespace
