#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include "raster/parallel.h"
#include "render_job.h"
#include "sample_card.h"

namespace {

bool near(QRgb Pixel, const QColor& Expected, int Tolerance = 6) {
  return std::abs(qRed(Pixel) - Expected.red()) <= Tolerance && std::abs(qGreen(Pixel) - Expected.green()) <= Tolerance &&
         std::abs(qBlue(Pixel) - Expected.blue()) <= Tolerance;
}

bool dark(QRgb Pixel) { return qGray(Pixel) < 60; }

// The sample card made through the model, rendered by the headless renderer like ./run.sh does.
class SampleCard : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(makeSampleCard(Dir.filePath("card.vpf"), Assets.path()));
    RenderOptions Options;
    Options.Project = Dir.filePath("card.vpf");
    Options.Output = Dir.filePath("card.png");
    const RenderResult Result = renderProject(Options);
    ASSERT_TRUE(Result.Ok) << Result.Error.toStdString();
    ASSERT_TRUE(Result.Missing.isEmpty()) << Result.Missing.join(' ').toStdString();
    Front.load(Dir.filePath("card.png"));
    Back.load(Dir.filePath("card_0.png"));
    ASSERT_FALSE(Front.isNull());
  }
  QPoint at(double X, double Y) const { return QPoint(int(X * Front.width()), int(Y * Front.height())); }

  QTemporaryDir Dir, Assets;
  QImage Front, Back;
};

TEST_F(SampleCard, FrontShowsBackgroundFramedPhotoShadowAndClipart) {
  using namespace sample_card;
  EXPECT_EQ(Front.size(), QSize(874, 620));  // 148 x 105 mm at 150 dpi
  EXPECT_TRUE(near(Front.pixel(5, 5), kBackgroundColor, 12));

  // The photo shows through the frame's elliptic window; the moulding surrounds it.
  const QPoint Centre = at((kPhotoLeft + kPhotoRight) / 2, (kPhotoTop + kPhotoBottom) / 2);
  EXPECT_FALSE(near(Front.pixel(Centre), kFrameColor, 30));
  EXPECT_FALSE(near(Front.pixel(Centre), kBackgroundColor, 30));
  const QPoint Border = at(kPhotoLeft + 0.03, (kPhotoTop + kPhotoBottom) / 2);
  EXPECT_TRUE(near(Front.pixel(Border), kFrameColor, 12));

  // The outline mask rounds the corners off: the paper shows at the layer's corner.
  const QPoint Corner = at(kPhotoLeft, kPhotoTop) + QPoint(3, 3);
  EXPECT_TRUE(near(Front.pixel(Corner), kBackgroundColor, 12));

  // The shadow falls down and to the right: past the frame's right edge it is dark, past its left
  // edge there is only paper.
  int Right = Centre.x(), Left = Centre.x();
  const int Row = Border.y();
  while (Right < Front.width() - 1 && !near(Front.pixel(Right + 1, Row), kBackgroundColor, 12) &&
         !dark(Front.pixel(Right + 1, Row)))
    ++Right;
  while (Left > 0 && !near(Front.pixel(Left - 1, Row), kBackgroundColor, 12)) --Left;
  EXPECT_TRUE(dark(Front.pixel(Right + 2, Row))) << "right edge at " << Right;
  EXPECT_TRUE(near(Front.pixel(Left - 2, Row), kBackgroundColor, 12)) << "left edge at " << Left;

  const QPoint Heart = at((kClipartLeft + kClipartRight) / 2, (kClipartTop + kClipartBottom) / 2);
  EXPECT_TRUE(near(Front.pixel(Heart), kClipartColor));
  EXPECT_TRUE(near(Front.pixel(at(kClipartLeft, kClipartTop) + QPoint(2, 2)), kBackgroundColor, 12));
}

TEST_F(SampleCard, FrontCarriesAnOutlinedStar) {
  using namespace sample_card;
  EXPECT_TRUE(near(Front.pixel(at((kStarLeft + kStarRight) / 2, (kStarTop + kStarBottom) / 2 + 0.03)), kStarColor));
  EXPECT_TRUE(near(Front.pixel(at(kStarLeft, kStarTop) + QPoint(2, 2)), kBackgroundColor, 12));
}

TEST_F(SampleCard, BackCarriesTheHeartAndTheGreeting) {
  using namespace sample_card;
  EXPECT_EQ(Back.size(), Front.size());
  EXPECT_TRUE(near(Back.pixel(at(0.5, 0.45)), kClipartColor));
  EXPECT_TRUE(near(Back.pixel(at(0.2, 0.5)), kBackgroundColor, 12));

  // The greeting: outlined glyphs whose fill runs from the top colour down to the bottom one.
  const QRect Box(at(kGreetingLeft, kGreetingTop), at(kGreetingRight, kGreetingBottom));
  int Outline = 0, Ink = 0;
  double GreenTop = 0, GreenBottom = 0;
  int InkTop = 0, InkBottom = 0;
  for (int Y = Box.top(); Y < Box.bottom(); ++Y) {
    for (int X = Box.left(); X < Box.right(); ++X) {
      const QRgb Pixel = Back.pixel(X, Y);
      if (near(Pixel, kBackgroundColor, 16)) continue;
      if (near(Pixel, kOutlineColor, 20)) {
        ++Outline;
        continue;
      }
      ++Ink;
      (Y < Box.center().y() ? GreenTop : GreenBottom) += qGreen(Pixel);
      ++(Y < Box.center().y() ? InkTop : InkBottom);
    }
  }
  EXPECT_GT(Outline, 500);
  EXPECT_GT(Ink, 5000);
  ASSERT_GT(InkTop, 0);
  ASSERT_GT(InkBottom, 0);
  EXPECT_GT(GreenTop / InkTop, GreenBottom / InkBottom + 30);  // gold above, red below
  // Nothing of the greeting outside its box.
  EXPECT_TRUE(near(Back.pixel(at(0.5, kGreetingTop - 0.03)), kBackgroundColor, 12));
}

}  // namespace

// The whole export (layers, frame and mask, shadow, filters, text, PNG encoding) writes the same
// files on one thread and on four, also for a collage, whose photos are decoded side by side.
TEST_F(SampleCard, SameFilesOnOneAndOnFourThreads) {
  SampleCardRecipe Collage;
  Collage.CollagePhotos = 3;
  ASSERT_TRUE(makeSampleCard(Dir.filePath("collage.vpf"), Assets.path(), Collage));
  const auto renderOn = [&](const QString& Card, int Threads) {
    setParallelThreadCount(Threads);
    RenderOptions Options;
    Options.Project = Dir.filePath(Card);
    Options.Output = Dir.filePath(QStringLiteral("threads%1.png").arg(Threads));
    const RenderResult Result = renderProject(Options);
    setParallelThreadCount(0);
    EXPECT_TRUE(Result.Ok) << Result.Error.toStdString();
    QList<QByteArray> Files;
    for (const QString& Name : Result.Written) {
      QFile File(Name);
      EXPECT_TRUE(File.open(QIODevice::ReadOnly)) << Name.toStdString();
      Files << File.readAll();
    }
    return Files;
  };
  for (const QString& Card : {QStringLiteral("card.vpf"), QStringLiteral("collage.vpf")}) {
    const QList<QByteArray> One = renderOn(Card, 1), Four = renderOn(Card, 4);
    ASSERT_EQ(2, One.size()) << Card.toStdString();
    EXPECT_TRUE(One == Four) << Card.toStdString();
  }
}
