// The sample card: a flat card of two pages made through the model, with a picture background on both
// pages, a photo in a framed and masked window with a shadow and a colour filter, clip-art, a star,
// and a greeting in Cyrillic with a gradient fill and an outline.
// Its pictures are drawn by code too.
#pragma once

#include <QColor>
#include <QImage>
#include <QString>

// Where the sample card puts things, in fractions of the page (tests check pixels there).
namespace sample_card {
constexpr double kPhotoLeft = 0.08, kPhotoTop = 0.12, kPhotoRight = 0.58, kPhotoBottom = 0.82;
constexpr double kClipartLeft = 0.66, kClipartTop = 0.2, kClipartRight = 0.92, kClipartBottom = 0.56;
const QColor kBackgroundColor(246, 232, 204);  // the paper behind everything
const QColor kFrameColor(176, 32, 48);         // the frame's moulding
const QColor kClipartColor(220, 40, 90);       // the heart
constexpr double kShadowAngle = -45;           // shadow cast down and to the right
constexpr double kStarLeft = 0.7, kStarTop = 0.62, kStarRight = 0.9, kStarBottom = 0.94;
const QColor kStarColor(250, 196, 40);
constexpr double kGreetingLeft = 0.06, kGreetingTop = 0.66, kGreetingRight = 0.94, kGreetingBottom = 0.94;
const QString kGreeting = QStringLiteral("С днём рождения!");
const QColor kGreetingTopColor(255, 214, 90), kGreetingBottomColor(200, 30, 60);  // gradient, top to bottom
const QColor kOutlineColor(40, 30, 90);  // the outline of the greeting and the star
}  // namespace sample_card

// What the card is made of. The defaults give the small sample card of the repository; the
// benchmarks ask for print-size pages with camera-size photos.
struct SampleCardRecipe {
  float PageWidthMm = 148, PageHeightMm = 105, Dpi = 150;
  int PhotoWidth = 1200, PhotoHeight = 800;
  bool PhotoOnEveryPage = false;  // the back gets a framed photo too
  int FiltersPerPhoto = 1;        // saturation, then contrast
  int ClipartsPerPage = 1;
  int CollagePhotos = 0;  // a front of this many photos (each its own file) and a back with the greeting
};

// The benchmark's card: A4 pages at 300 dpi, a 24-megapixel photo on each page with two filters, two
// clip-art layers per page.
inline SampleCardRecipe printCardRecipe() {
  return {.PageWidthMm = 210, .PageHeightMm = 297, .Dpi = 300, .PhotoWidth = 6000, .PhotoHeight = 4000,
          .PhotoOnEveryPage = true, .FiltersPerPhoto = 2, .ClipartsPerPage = 2};
}

// The layout benchmark's card: 10 x 15 cm photo pages at 300 dpi, a 12-megapixel photo on each.
inline SampleCardRecipe photoCardRecipe() {
  return {.PageWidthMm = 150, .PageHeightMm = 100, .Dpi = 300, .PhotoWidth = 4000, .PhotoHeight = 3000,
          .PhotoOnEveryPage = true, .FiltersPerPhoto = 1, .ClipartsPerPage = 1};
}

// The collage benchmark's card: A4 pages at 300 dpi, the front holding six 12-megapixel photos, each
// with a shadow, the back the greeting.
inline SampleCardRecipe collageCardRecipe() {
  return {.PageWidthMm = 210, .PageHeightMm = 297, .Dpi = 300, .PhotoWidth = 4000, .PhotoHeight = 3000,
          .CollagePhotos = 6};
}

// The sample photo: sky, sun and two hills, at any size. The sample card shows it; the content library
// previews frames and filters on it.
QImage sampleLandscape(int Width, int Height);

// Builds the card and saves it as a project file at Path; the pictures are drawn into AssetFolder
// (which must exist) first. False when anything cannot be written.
bool makeSampleCard(const QString& Path, const QString& AssetFolder, const SampleCardRecipe& Recipe = {});
