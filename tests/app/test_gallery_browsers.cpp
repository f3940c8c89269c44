// The browsers of the background page and the thumbnail view they share: the gradient browser's
// gallery and editor, the texture browser, the spacing rule and unreadable pictures.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QSlider>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

#include "../library/qstring_printer.h"
#include "app/galleries/browser_texture.h"
#include "dialogs/gradient/browser_gradient.h"
#include "dialogs/thumbnails/thumbnail_view.h"
#include "imaging/gradient.h"
#include "storage/load_save_property.h"
#include "test_support.h"

namespace velmino::test {
namespace {

class GradientBrowser : public ::testing::Test {
 protected:
  GradientBrowser() {
    setSharedThumbnailCacheFolder(Home.filePath("cache"));
    Folder = Home.filePath("Gradient") + '/';
    QDir().mkpath(Folder);
    // The picker callback hands back whatever Chosen holds, so a colour button click in the editor
    // gets Qt::red (0xFFFF0000) without a dialog opening.
    Browser = std::make_unique<TWBrowserGradient>(Folder, [this](QWidget*, QColor) { return Chosen; });
    // Warnings are collected in order, so a test can check both how many there were and which file
    // each one names.
    Browser->setWarning([this](const QString& Text) { Warnings << Text; });
    Original.SetStyle(gsLinearH);
    // The gallery opens on a horizontal linear gradient, which is why the style list starts at
    // gsLinearH and the editor's gradient keeps that style after a failed load.
    Browser->prepare(Original);
  }
  // The browser is reset in the destructor body so that it is gone while the shared thumbnail
  // cache folder still points into Home; member destruction alone would run only after the folder
  // had been cleared.
  ~GradientBrowser() override {
    Browser.reset();
    setSharedThumbnailCacheFolder({});
  }

  // The names come back sorted, so a saved pair always lists the .png before the .son.
  QStringList storedNames() const {
    QStringList Names = QDir(Folder).entryList(QDir::Files, QDir::Name);
    return Names;
  }

  QTemporaryDir Home;
  QString Folder;
  TGR32_Gradient Original;
  std::optional<QColor> Chosen = QColor(Qt::red);
  QStringList Warnings;
  std::unique_ptr<TWBrowserGradient> Browser;
};

// The editor holds two to seven colours: the add button turns off at seven and the remove buttons
// turn off at two.
TEST_F(GradientBrowser, TheEditorOffersTheStylesAndBetweenTwoAndSevenColours) {
  // The name table and the style count must agree before the list's size and its first and last
  // entries mean anything.
  ASSERT_EQ(gradientStyleNames().size(), std::size_t(kGradientStyleCount));
  EXPECT_EQ(Browser->styleList().count(), 23);
  EXPECT_EQ(Browser->styleList().itemText(0), "Радиальный центральный");
  EXPECT_EQ(Browser->styleList().itemText(22), "В форме бабочки");
  EXPECT_EQ(Browser->styleList().currentIndex(), int(gsLinearH));
  EXPECT_FALSE(Browser->okButton().isEnabled());  // the gallery is on show, nothing chosen
  // A new gradient starts out saved, so Save stays off until an edit is made.
  Browser->createNew();
  EXPECT_EQ(Browser->tabs().currentIndex(), 1);
  EXPECT_TRUE(Browser->saved());
  EXPECT_FALSE(Browser->saveButton().isEnabled());
  EXPECT_FALSE(Browser->removeColorButton(0).isEnabled());
  // Five adds on top of the starting two make seven, and the add button is then disabled.
  for (int I = 0; I < 5; ++I) Browser->addColorButton().click();
  EXPECT_EQ(Browser->privateGradient().Colors().size(), 7u);
  EXPECT_FALSE(Browser->addColorButton().isEnabled());
  EXPECT_TRUE(Browser->removeColorButton(6).isEnabled());
  Browser->colorButton(3).click();
  EXPECT_EQ(Browser->privateGradient().Colors()[3], 0xFFFF0000u);
  EXPECT_FALSE(Browser->saved());
  EXPECT_TRUE(Browser->saveButton().isEnabled());
  Browser->shiftSlider().setValue(50);
  EXPECT_FLOAT_EQ(Browser->privateGradient().Shift(), 0.5f);
  // Removing the first colour five times brings seven back down to the minimum of two.
  for (int I = 0; I < 5; ++I) Browser->removeColorButton(0).click();
  EXPECT_EQ(Browser->privateGradient().Colors().size(), 2u);
  EXPECT_FALSE(Browser->removeColorButton(1).isEnabled());
  // Cancelling leaves the given gradient as it was.
  TGR32_Gradient Given;
  // A default gradient is black to white, so an unchanged Given shows that a cancelled finish
  // wrote nothing into it.
  Browser->finish(false, Given);
  EXPECT_EQ(Given.Colors(), (std::vector<TColor32>{clBlack32, clWhite32}));
}

TEST_F(GradientBrowser, SavingWritesADefinitionAndPreviewAndEditingOverwritesThem) {
  Browser->createNew();
  Browser->styleList().setCurrentIndex(gsDiamond);
  // Saving writes a definition and a preview under one time-stamped base name and switches back to
  // the gallery tab.
  ASSERT_TRUE(Browser->saveToGallery());
  const QStringList Stored = storedNames();
  ASSERT_EQ(Stored.size(), 2);
  const QString Name = QFileInfo(Stored[0]).completeBaseName();
  EXPECT_EQ(Name.size(), 17);  // the time stamp "yyyymmddhhnnsszzz"
  EXPECT_EQ(Stored, (QStringList{Name + ".png", Name + ".son"}));
  // The preview is rendered at 512 × 512 whatever the size of the editor.
  EXPECT_EQ(QImage(Folder + Name + ".png").size(), QSize(512, 512));
  EXPECT_EQ(Browser->tabs().currentIndex(), 0);
  ASSERT_EQ(Browser->gallery().count(), 1);

  // "Изменить" loads the stored gradient under its name; saving again overwrites the pair.
  Browser->gallery().select(0);
  EXPECT_TRUE(Browser->okButton().isEnabled());
  // Editing remembers the stored name, so the next save overwrites that pair instead of adding a
  // new one.
  ASSERT_TRUE(Browser->editSelected());
  EXPECT_EQ(Browser->rememberedName(), Name);
  EXPECT_EQ(Browser->tabs().currentIndex(), 1);
  EXPECT_EQ(Browser->privateGradient().Style(), gsDiamond);
  Browser->angleSlider().setValue(90);
  Browser->reverseBox().setChecked(true);
  ASSERT_TRUE(Browser->saveToGallery());
  EXPECT_EQ(storedNames(), (QStringList{Name + ".png", Name + ".son"}));
  TGR32_Gradient Reread;
  // Reading the file back shows that the angle and reverse flag were written to disk.
  ASSERT_TRUE(Reread.LoadSon(Folder + Name + ".son", TGR32_LoadProperty()));
  EXPECT_FLOAT_EQ(Reread.Angle(), 90);
  EXPECT_TRUE(Reread.Reverse());

  // "ОК" with a stored gradient selected gives that one to the page's gradient.
  Browser->gallery().select(0);
  TGR32_History History;
  History.SetEnable(true);
  // With history enabled, giving the stored gradient to PageFill is recorded as exactly one undo
  // step.
  TGR32_Gradient PageFill(&History);
  Browser->finish(true, PageFill);
  EXPECT_EQ(PageFill.Style(), gsDiamond);
  EXPECT_TRUE(PageFill.Reverse());
  EXPECT_EQ(History.Index(), 1);
  EXPECT_EQ(Browser->gallery().count(), 0);  // cleared when the dialog closes
}

TEST_F(GradientBrowser, AStoredGradientThatCannotBeReadIsMarkedAndLeavesTheEditorAlone) {
  // "1,2,3" is not a single number, so loading this definition fails while its preview is still
  // listed.
  ASSERT_TRUE(writeFile(Folder + "Bad.son", "<Gradient><Shift v=\"1,2,3\"/></Gradient>"));
  ASSERT_TRUE(QImage(8, 8, QImage::Format_RGB32).save(Folder + "Bad.png"));
  Browser->refill();
  ASSERT_EQ(Browser->gallery().count(), 1);
  Browser->gallery().select(0);
  EXPECT_FALSE(Browser->editSelected());
  ASSERT_EQ(Warnings.size(), 1);
  EXPECT_TRUE(Warnings[0].contains(Folder + "Bad.son")) << Warnings[0].toStdString();
  // A failed load clears Usable on the cell and warns once with the file's path, and the editor's
  // gradient keeps its style.
  EXPECT_FALSE(Browser->gallery().item(0).Usable);
  EXPECT_EQ(Browser->privateGradient().Style(), gsLinearH);
  // "Удалить" takes the definition and then its preview.
  Browser->deleteSelected();
  EXPECT_TRUE(storedNames().isEmpty());
}

TEST(TextureBrowser, OkFollowsTheSelectionOfTheTabOnShow) {
  QTemporaryDir Home;
  setSharedThumbnailCacheFolder(Home.filePath("cache"));
  const QString Folder = Home.filePath("Texture") + '/';
  QDir().mkpath(Folder);
  ASSERT_TRUE(QImage(16, 16, QImage::Format_RGB32).save(Folder + "Linen.jpg"));
  {
    // The texture browser gets no callbacks, and finish returns the chosen path as a string.
    TWBrowserTexture Browser(Folder);
    Browser.prepare();
    EXPECT_EQ(Browser.minimumSize(), QSize(600, 400));
    ASSERT_EQ(Browser.gallery().count(), 1);
    EXPECT_FALSE(Browser.okButton().isEnabled());
    Browser.gallery().select(0);
    EXPECT_TRUE(Browser.okButton().isEnabled());
    // OK follows the selection of the tab on show: on the second tab it is off even though a
    // gallery cell is still selected.
    Browser.tabs().setCurrentIndex(1);
    EXPECT_FALSE(Browser.okButton().isEnabled());
    Browser.tabs().setCurrentIndex(0);
    // Finishing returns the selected file's full path and empties the gallery.
    EXPECT_EQ(Browser.finish(true), Folder + "Linen.jpg");
    EXPECT_EQ(Browser.gallery().count(), 0);
  }
  setSharedThumbnailCacheFolder({});
}

// ---- the thumbnail view

TEST(ThumbnailSpacing, ColumnsAreSpreadEvenlyOverTheWidth) {
  struct Case {
    int Client, ScrollBar, Thumb;
    ThumbnailSpacing Expected;
    int Columns;
  };
  // g = round(Thumb × 0.1); n = (Client − ScrollBar) div (Thumb + g).
  const std::vector<Case> Cases{
      {300, 20, 96, {27, 10, false}, 2},   // n = 2, rest 68: 68 div 3 + 5
      {232, 20, 96, {5, 10, false}, 2},    // n = 2, rest 0
      {126, 20, 96, {5, 10, false}, 1},    // n = 1, rest 0
      {100, 20, 96, {10, 10, true}, 1},    // n = 0: border g, one column
      {1000, 16, 120, {13, 12, false}, 7}, // n = 7, rest 60: 60 div 8 + 6
  };
  for (const Case& C : Cases) {
    // The vertical border is g itself; only the horizontal border takes a share of the leftover
    // width.
    const ThumbnailSpacing S = spreadThumbnailColumns(C.Client, C.ScrollBar, C.Thumb);
    EXPECT_EQ(S.HorizontalBorder, C.Expected.HorizontalBorder) << C.Client;
    EXPECT_EQ(S.VerticalBorder, C.Expected.VerticalBorder) << C.Client;
    EXPECT_EQ(S.OneColumn, C.Expected.OneColumn) << C.Client;
    // thumbnailColumns is given the width left after the scroll bar, and for n = 0 it still
    // reports one column.
    EXPECT_EQ(thumbnailColumns(S, C.Client - C.ScrollBar, C.Thumb), C.Columns) << C.Client;
  }
}

// Only the picture's extension is dropped, plus an inner .son or .vtf, so "my.photo.png" keeps its
// inner dot.
TEST(ThumbnailViewTest, CaptionsNameTheThingAThumbnailStandsFor) {
  const std::vector<std::pair<QString, QString>> Cases{{"/g/Gold.son.png", "Gold"},     {"/g/Stars.vtf.jpg", "Stars"},
                                                       {"/g/Paper1.jpg", "Paper1"},     {"/g/my.photo.png", "my.photo"},
                                                       {"/g/TGR32_Gamma.png", "TGR32_Gamma"}};
  for (const auto& [File, Caption] : Cases) EXPECT_EQ(thumbnailCaption(File), Caption) << File.toStdString();
}

TEST(ThumbnailViewTest, PlaceholdersGiveWayToThumbnailsAndUnreadableFilesAreMarked) {
  QTemporaryDir Home;
  setSharedThumbnailCacheFolder(Home.filePath("cache"));
  const QString Good = Home.filePath("good.png");
  const QString Bad = Home.filePath("bad.png");
  // 300 × 150 has a 2 : 1 aspect, so fitting it into a 96-pixel cell gives 96 × 48.
  ASSERT_TRUE(QImage(300, 150, QImage::Format_RGB32).save(Good));
  ASSERT_TRUE(writeFile(Bad, "not a picture"));
  {
    ThumbnailView View;
    View.resize(300, 300);
    View.fill({Good, Bad});
    // fill returns before the thumbnails are made, so at least one cell is still a placeholder.
    EXPECT_FALSE(View.item(0).Ready && View.item(1).Ready);  // filling does not wait
    // The wait is capped at five seconds so the test cannot hang if the loader stalls.
    ASSERT_TRUE(View.waitForThumbnails(5000));
    EXPECT_TRUE(View.item(0).Usable);
    EXPECT_EQ(View.item(0).Picture.size(), QSize(96, 48));
    EXPECT_FALSE(View.item(1).Usable);
    // An unreadable file still gets a cell; its hint names the path and Usable is false.
    EXPECT_TRUE(View.item(1).Hint.contains(Bad)) << View.item(1).Hint.toStdString();
    // Cells are where the spacing rule puts them, and the hit test finds them there.
    EXPECT_EQ(View.itemAt(View.itemRect(1).center()), 1);
    // A point in the border around the cells hits nothing, which itemAt reports as -1.
    EXPECT_EQ(View.itemAt(QPoint(1, 1)), -1);
    // The keyboard moves the selection and Return chooses.
    int Chosen = -1;
    QObject::connect(&View, &ThumbnailView::itemDoubleClicked, [&](int Index) { Chosen = Index; });
    QTest::keyClick(&View, Qt::Key_Down);
    QTest::keyClick(&View, Qt::Key_Right);
    // With two cells, moving right past the last one leaves the selection on index 1.
    QTest::keyClick(&View, Qt::Key_Right);  // past the last cell: stays
    EXPECT_EQ(View.selected(), 1);
    QTest::keyClick(&View, Qt::Key_Return);
    EXPECT_EQ(Chosen, 1);
    // A refill while thumbnails are under way drops the old ones.
    View.fill({Good});
    View.fill({});
    EXPECT_EQ(View.count(), 0);
  }
  setSharedThumbnailCacheFolder({});
}

}  // namespace
}  // namespace velmino::test
