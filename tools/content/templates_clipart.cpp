// Clip-art from openclipart-svg, and the card and collage templates, which are built through the model
// like a user's card and saved as template archives with their thumbnails.
#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QFont>
#include <QFontMetricsF>
#include <QImageReader>
#include <QSvgRenderer>
#include <QTemporaryDir>

#include "content_build.h"
#include "storage/archive.h"
#include "content_context.h"
#include "imaging/bitmap.h"
#include "model/image_layer_clipart.h"
#include "model/image_layer_picture.h"
#include "model/page.h"
#include "model/page_collection.h"
#include "model/project.h"
#include "model/sheets.h"
#include "text_shapes/text_layer.h"

namespace {

// Builds the clip-art gallery from SVG files listed in clipart.txt, and the card and collage
// templates from recipes, each template being made as a model project and saved as a template
// archive with a JPEG thumbnail. TemplateMaker sets up each project's folders, adds pages with
// library backgrounds, and adds photo, text and greeting-picture layers at positions given as
// fractions of the page. Titles are fitted to the proportions of their text on one or two lines.
// save captions pages and layers by position, repacks the saved project and renders the front page
// as the thumbnail. In a reduced build, a library file that was not made falls back to the first
// staged file of the same kind.
const QString kClipartSource = QStringLiteral("/usr/share/openclipart/svg/");
// Longer side of a template's thumbnail in pixels.
const int kThumbnailSide = 320;

// ---- templates ----

struct Palette {
  // Title and TitleDark are the two ends of the title gradient. Text is both the body-text colour
  // and the title outline. Accent is not read anywhere in this file.
  TColor32 Title, TitleDark, Text, Accent;
};

struct TemplateRecipe {
  const char* Group;
  const char* Name;
  // A folded card has four pages, with the inside text on the third. A flat card has two.
  bool Folded;
  // Sets the page orientation and chooses between the two front layouts in make.
  bool Landscape;
  const char* Background;  // below the library's Background folder
  const char* Greeting;    // the HOLIDAY text
  const char* Font;
  Palette Colours;
  const char* Frame = nullptr;  // below the Frame folder, without ".son"
  const char* Mask = nullptr;   // below the Mask folder
  const char* Happy = nullptr;  // a greeting picture of Clipart/Happy
};

// Shared palettes that several recipes reuse.
const Palette kWarm{0xFFFFD54F, 0xFFE65100, 0xFF4E342E, 0xFFD84315};
const Palette kRose{0xFFFF80AB, 0xFFC2185B, 0xFF5D1A33, 0xFFE91E63};
const Palette kIce{0xFFFFFFFF, 0xFF90CAF9, 0xFF0D2A5C, 0xFF1565C0};
const Palette kGold{0xFFFFF3B0, 0xFFB8860B, 0xFF3E2723, 0xFF8D6E00};
const Palette kGreen{0xFFC5E1A5, 0xFF2E7D32, 0xFF1B3A1B, 0xFF33691E};
const Palette kNavy{0xFFFFFFFF, 0xFFFFD54F, 0xFF1A237E, 0xFFC62828};

// Each recipe sets either a frame or a mask. When one sets a Happy picture, that picture replaces
// the front title, and the greeting is shown as small text under it.
const TemplateRecipe kTemplates[] = {
    {"Birthday", "Balloons", false, false, "Seasons/Birthday.jpg", "С днём рождения!", "Comfortaa", kWarm, "Photo/Instant"},
    {"Birthday", "Confetti", true, false, "Festive/Confetti1.jpg", "С днём рождения!", "Yanone Kaffeesatz", kRose, nullptr, "Shapes/Rounded"},
    {"Birthday", "Stars", false, true, "Festive/Stars2.jpg", "Поздравляю!", "Chancery Uralic", kGold, "Classic/GoldOval"},
    {"Birthday", "Bokeh", true, true, "Festive/Bokeh1.jpg", "С юбилеем!", "Old Standard TT", kGold, nullptr, "Soft/SoftOval", "Happy04.png"},
    {"NewYear", "Snowfall", false, false, "Winter/Snowfall.jpg", "С Новым годом!", "Chancery Uralic", kIce, "Holidays/Snow"},
    {"NewYear", "Forest", true, false, "Winter/WinterForest.jpg", "С Новым годом!", "PT Serif", kNavy, nullptr, "Shapes/Circle"},
    {"NewYear", "Lights", false, true, "Winter/NewYearLights.jpg", "С Рождеством!", "EB Garamond", kGold, "Holidays/Christmas"},
    {"NewYear", "Snowflakes", true, true, "Winter/Snow1.jpg", "С Новым годом!", "Comfortaa", kIce, nullptr, "Shapes/Star", "Happy02.png"},
    {"March8", "Tulips", false, false, "Seasons/Tulips.jpg", "С 8 Марта!", "Chancery Uralic", kRose, "Love/PearlOval"},
    {"March8", "Watercolor", true, false, "Watercolor/Watercolor1.jpg", "С 8 Марта!", "Comfortaa", kRose, nullptr, "Shapes/Flower", "Happy05.png"},
    {"March8", "Spring", false, true, "Seasons/SpringMeadow.jpg", "С праздником весны!", "Old Standard TT", kGreen, "Holidays/Spring"},
    {"February23", "Defender", false, false, "Seasons/Defender.jpg", "С 23 Февраля!", "PT Sans", kNavy, "Holidays/Defender"},
    {"February23", "Navy", true, true, "Festive/Stars1.jpg", "С Днём защитника!", "Jura", kNavy, nullptr, "Shapes/Rounded", "Happy06.png"},
    {"February23", "Kraft", false, true, "Paper/Paper6.jpg", "Настоящему мужчине!", "PT Serif", kWarm, "Classic/WoodDark"},
    {"Wedding", "Pearl", false, false, "Seasons/Wedding.jpg", "С днём свадьбы!", "Chancery Uralic", kGold, "Love/Lace"},
    {"Wedding", "Hearts", true, false, "Love/Hearts1.jpg", "Совет да любовь!", "EB Garamond", kRose, nullptr, "Shapes/Heart", "Happy07.png"},
    {"Wedding", "Gold", true, true, "Paper/Paper1.jpg", "С годовщиной!", "Old Standard TT", kGold, "Classic/GoldRect"},
    {"ThankYou", "Paper", false, true, "Paper/Paper2.jpg", "Спасибо!", "Comfortaa", kGreen, "Classic/Passepartout"},
    {"ThankYou", "Watercolor", true, false, "Watercolor/Watercolor2.jpg", "Спасибо!", "Chancery Uralic", kIce, nullptr, "Artistic/TornPaper"},
    {"ThankYou", "Mint", false, false, "Patterns/Dots3.jpg", "Благодарю!", "Yanone Kaffeesatz", kGreen, "Photo/Stamp"},
    {"Love", "Valentine", false, false, "Love/Hearts2.jpg", "Люблю тебя!", "Chancery Uralic", kRose, "Love/HeartWindow"},
    {"Love", "Blush", true, true, "Love/Blush.jpg", "Для тебя", "EB Garamond", kRose, nullptr, "Soft/SoftHeart", "Happy31.png"},
    {"Kids", "Balloons", false, true, "Seasons/Birthday.jpg", "Ура!", "Comfortaa", kWarm, "Kids/Cloud"},
    {"Kids", "Stripes", true, false, "Patterns/Stripes2.jpg", "С рождением малыша!", "Comfortaa", kIce, nullptr, "Shapes/Scallops"},
    {"Invitation", "Elegant", false, false, "Watercolor/Watercolor5.jpg", "Приглашение", "Old Standard TT", kGold, "Photo/Rounded"},
    {"Invitation", "Summer", true, true, "Seasons/SummerSea.jpg", "Добро пожаловать!", "Jura", kIce, nullptr, "Shapes/Arch"},
};

// Each pair holds a group folder name and its display title. Collage is listed for the collage
// templates made after the cards.
const std::pair<const char*, const char*> kTemplateGroups[] = {
    {"Birthday", "День рождения"}, {"NewYear", "Новый год и Рождество"}, {"March8", "8 Марта"},
    {"February23", "23 Февраля"},  {"Wedding", "Свадьба"},               {"ThankYou", "Благодарность"},
    {"Love", "Любовь"},            {"Kids", "Детские"},                  {"Invitation", "Приглашения"},
    {"Collage", "Коллажи"}};

// Makes one template per call. All calls share the context and the staging root.
class TemplateMaker {
 public:
  // FRoot is the staging root that stagePath returns for an empty name. Library paths are built by
  // adding relative names to it.
  TemplateMaker(ContentContext& Context) : FContext(Context), FRoot(Context.stagePath(QString()))  {}

  void make(const TemplateRecipe& Recipe);
  void makeCollage(int Columns, int Rows, bool Landscape, const QString& Name);

 private:
  TGR32_CorePage* addPage(TGR32_CoreProject& Project, const TemplateRecipe& Recipe);
  void addPhoto(TGR32_CorePage& Page, const TFloatRect& Box, const TemplateRecipe& Recipe);
  void addText(TGR32_CorePage& Page, const QString& Text, const QString& Tag, const TFloatRect& Box, const TemplateRecipe& Recipe, bool Title);
  void addHappy(TGR32_CorePage& Page, const QString& File, const TFloatRect& Box);
  bool save(TGR32_CoreProject& Project, const QString& Relative);
  void prepare(TGR32_CoreProject& Project);
  QString libraryFile(const QString& Relative) const;

  ContentContext& FContext;
  QString FRoot;
};

// Converts fractions of the page to page coordinates. On a 1000-wide page, L 0.1 gives 100.
TFloatRect box(const TGR32_CorePage& Page, double L, double T, double R, double B) {
  const float W = float(Page.Width()), H = float(Page.Height());
  return {float(L * W), float(T * H), float(R * W), float(B * H)};
}

// The part of Area, centred, with the proportions Aspect (width : height).
TFloatRect fittedBox(const TFloatRect& Area, double Aspect) {
  // Whichever side of Area is too long for the ratio is cut down. For example, a 200 by 100 area
  // with Aspect 4 gives 200 by 50, moved 25 down.
  const double AreaW = Area.Width(), AreaH = Area.Height();
  const double W = std::min(AreaW, AreaH * Aspect), H = std::min(AreaH, AreaW / Aspect);
  const float Left = float(Area.Left + (AreaW - W) / 2), Top = float(Area.Top + (AreaH - H) / 2);
  return {Left, Top, Left + float(W), Top + float(H)};
}

// The proportions of Text set in Font, line by line.
double textAspect(const QString& Text, const QString& Font) {
  // Measured at a 100-pixel size, since only the ratio between width and height matters.
  QFont Face(Font);
  Face.setPixelSize(100);
  const QFontMetricsF Metrics(Face);
  const QStringList Lines = Text.split(u'\n');
  double Width = 0;
  for (const QString& Line : Lines) Width = std::max(Width, Metrics.horizontalAdvance(Line));
  // Widest line divided by the total line height. For example, a widest line of 500 and a height
  // of 120 on two lines give 500 / 240, about 2.08.
  return Width / (Metrics.height() * double(Lines.size()));
}

// Text broken into two lines at the space nearest its middle.
QString twoLines(const QString& Text) {
  int Best = -1;
  for (int I = 0; I < Text.size(); ++I) {
    // Keeps the space closest to the middle index. For "ab cd ef", length 8, the spaces at 2 and 5
    // are 2 and 1 away from 4, so 5 wins. A tie keeps the earlier space.
    if (Text[I] == u' ' && (Best < 0 || std::abs(I - Text.size() / 2) < std::abs(Best - Text.size() / 2))) Best = I;
  }
  // Text without a space comes back unchanged.
  return Best < 0 ? Text : Text.left(Best) + u'\n' + Text.mid(Best + 1);
}

struct TitleLayout {
  QString Text;
  TFloatRect Box;
};

// A title stretched to its box keeps the shapes of its letters: the box takes the text's proportions,
// on one line or two, whichever lets the letters be larger in Area.
TitleLayout titleLayout(const TFloatRect& Area, const QString& Text, const QString& Font) {
  const QString Broken = twoLines(Text);
  // The same text is fitted once on one line and once broken at its middle space.
  const TFloatRect One = fittedBox(Area, textAspect(Text, Font)), Two = fittedBox(Area, textAspect(Broken, Font));
  // Each of the two lines gets half of Two's height, so the one-line box wins when its letters are
  // at least as tall as that half. With no space in the text, both boxes are the same and the
  // one-line box wins.
  return One.Height() >= Two.Height() / 2 ? TitleLayout{Text, One} : TitleLayout{Broken, Two};
}

// Must run before pages are added. It sets the project's names, clears its temp folder and points
// saving and loading at the staging root.
void TemplateMaker::prepare(TGR32_CoreProject& Project) {
  Project.SetCompanyName(QStringLiteral("Tavrin Software"));
  Project.SetProgramName(QStringLiteral("Velmino-content-%1").arg(QCoreApplication::applicationPid()));
  Project.ClearTemp();
  // Photos are replaced by the placeholder, which each reader resolves to its own library's "Image" folder.
  TGR32_SaveProperty& Save = Project.SaveProperty();
  // The folders are absolute paths under the staging root.
  Save.DataFolder = FRoot + "Data/";
  Save.BlankImageName = FRoot + "Image/Blank.png";
  Save.DrawBlankImageName = FRoot + "Image/DrawBlank.png";
  Save.IncludeData = true;
  // With these flags, saving includes the data and saves photos as the blank placeholder under
  // their bare names.
  Save.ReplaceToBlank = true;
  Save.GenerationName = false;
  Save.OnlyName = true;
  TGR32_LoadProperty& Load = Project.LoadProperty();
  // Loading uses the same folders as saving, so the project reads back with the same paths it was
  // saved with.
  Load.DataFolder = Save.DataFolder;
  Load.BlankImageName = Save.BlankImageName;
  Load.DrawBlankImageName = Save.DrawBlankImageName;
}

TGR32_CorePage* TemplateMaker::addPage(TGR32_CoreProject& Project, const TemplateRecipe& Recipe) {
  auto* Page = new TGR32_CorePage(&Project.Pages());
  // Every page is 148 by 105 mm at quality 150. Orientation alone tells the landscape and portrait
  // recipes apart.
  Page->PageFormat().SetUnits(pfuMm);
  Page->PageFormat().SetWidth(148);
  Page->PageFormat().SetHeight(105);
  Page->PageFormat().SetQuality(150);
  Page->PageFormat().SetOrientation(Recipe.Landscape ? pfoLandscape : pfoPortrait);
  Page->SetFillType(pftPicture);
  // The background goes through libraryFile, so a reduced build can still find a file.
  Page->FillPicture().SetName(libraryFile("Background/" + QLatin1String(Recipe.Background)));
  return Page;
}

// A file of the staged library. A reduced build makes only the first few of each kind, so a recipe's
// choice falls back to the first staged file of its kind with the same extension.
QString TemplateMaker::libraryFile(const QString& Relative) const {
  const QString Path = FRoot + Relative;
  // The fallback is used only in a reduced build and only when the file is missing.
  if (!FContext.reduced() || QFileInfo::exists(Path)) return Path;
  // The kind is the first folder of the path. For example, Background/Seasons/Birthday.jpg has the
  // kind Background.
  const QString Kind = Relative.section(u'/', 0, 0);
  // The search looks through the kind's folder and its subfolders for files with the same
  // extension, such as *.jpg.
  QDirIterator It(FRoot + Kind, {u'*' + Relative.mid(Relative.lastIndexOf(u'.'))}, QDir::Files, QDirIterator::Subdirectories);
  QStringList Found;
  while (It.hasNext()) Found << It.next();
  // Sorting makes the fallback the same on every run. If nothing is found, the missing path is
  // returned.
  Found.sort();
  return Found.isEmpty() ? Path : Found.first();
}

void TemplateMaker::addPhoto(TGR32_CorePage& Page, const TFloatRect& Box, const TemplateRecipe& Recipe) {
  // The layer is created on the page, then filled in.
  auto* Photo = Page.Layers().Add<TGR32_PictureLayer>();
  // Every photo starts as the blank placeholder in the staged Image folder.
  Photo->Picture().SetName(FRoot + "Image/Blank.png");
  Photo->SetLocation(Box);
  // A frame takes precedence, and the mask is applied only when there is no frame.
  if (Recipe.Frame) {
    const QString Frame = libraryFile("Frame/" + QLatin1String(Recipe.Frame) + ".son");
    // A frame that does not load is reported, and the photo stays without it.
    if (!Photo->Frame().LoadSon(Frame)) FContext.fail(QStringLiteral("cannot read the frame %1").arg(Frame));
  } else if (Recipe.Mask) {
    Photo->SetMaskEnable(true);
    Photo->Mask().SetName(libraryFile("Mask/" + QLatin1String(Recipe.Mask) + ".jpg"));
  }
  // The shadow is enabled whatever the frame or mask.
  Photo->Shadow().SetEnable(true);
}

void TemplateMaker::addText(TGR32_CorePage& Page, const QString& Text, const QString& Tag, const TFloatRect& Box,
                            const TemplateRecipe& Recipe, bool Title) {
  auto* Layer = Page.Layers().Add<TGR32_TextLayer>();
  TGR32_Text& T = Layer->Text();
  // Titles use the recipe's font, and every other text uses one fixed body font.
  T.SetFontName(QLatin1String(Title ? Recipe.Font : "PT Sans"));
  // Only titles are refitted. Body text keeps the given text and box.
  const TitleLayout Layout = Title ? titleLayout(Box, Text, T.FontName()) : TitleLayout{Text, Box};
  T.SetText(Layout.Text);
  T.SetCoreHAlign(tahCenter);
  T.SetCoreVAlign(tavCenter);
  if (Title) {
    T.SetFillMode(tfmGradient);
    // The title fill runs vertically from Title to TitleDark, and the outline uses the Text
    // colour.
    T.FillGradient()->SetColors({Recipe.Colours.Title, Recipe.Colours.TitleDark});
    T.FillGradient()->SetStyle(gsLinearV);
    T.SetContureEnable(true);
    T.SetContureColor(Recipe.Colours.Text);
  } else {
    T.SetFillMode(tfmSolid);
    T.SetFillSolid(Recipe.Colours.Text);
    T.SetContureEnable(false);
  }
  // Only titles stretch to fill their box, which titleLayout has already shaped to the text's
  // proportions.
  Layer->SetStretch(Title);
  // The tag identifies the text's role, and the back page passes an empty one.
  Layer->SetTag(Tag);
  Layer->SetLocation(Layout.Box);
}

void TemplateMaker::addHappy(TGR32_CorePage& Page, const QString& File, const TFloatRect& Box) {
  // The greeting picture is added as a clip-art layer.
  auto* Clipart = Page.Layers().Add<TGR32_ClipartLayer>();
  const QString Picture = libraryFile("Clipart/Happy/" + File);
  Clipart->Picture().SetName(Picture);
  // The picture keeps its proportions.
  const QSize Size = QImageReader(Picture).size();
  // For example, a 633 by 200 picture in a box twice as tall as that ratio ends up as wide as the
  // box, centred vertically.
  Clipart->SetLocation(Size.isEmpty() ? Box : fittedBox(Box, double(Size.width()) / Size.height()));
}


// Pages and layers are captioned by their place, not by the process-wide counters that number them
// when created, so that a template does not depend on what the builder made before it.
void captionByPlace(TGR32_CoreProject& Project) {
  for (int P = 0; P < Project.Pages().Count(); ++P) {
    TGR32_CorePage& Page = *Project.Pages().Items(P);
    Page.SetCaption(QStringLiteral("Страница %1").arg(P + 1));
    for (int L = 0; L < Page.Layers().Count(); ++L) {
      // Page contents that are not core layers keep their captions.
      if (auto* Layer = dynamic_cast<TGR32_CoreLayer*>(Page.Layers().Content(L))) Layer->SetCaption(QStringLiteral("Слой %1").arg(L + 1));
    }
  }
}

bool TemplateMaker::save(TGR32_CoreProject& Project, const QString& Relative) {
  const QString Target = FContext.stagePath(Relative);
  // Captions are set just before saving, after all layers exist.
  captionByPlace(Project);
  // The raw save and its unpacked copy live in a temporary folder that is removed when this method
  // returns.
  QTemporaryDir Work;
  const QString Raw = Work.filePath(QStringLiteral("raw.vtf"));
  // The second argument passed to Save is false.
  bool Saved = Project.Save(Raw, false);
  if (!Saved) FContext.fail(QStringLiteral("the project of %1 was not saved").arg(Relative));
  // Repacked with sorted entries and a fixed time, so that the library builds to the same bytes.
  const QString Unpacked = Work.filePath(QStringLiteral("unpacked"));
  // Each step runs only if all the earlier ones succeeded.
  Saved = Saved && vyx::Archive().decompress(Raw, Unpacked) && packFolder(Unpacked, Target);
  // The gallery shows what the recipient first sees: the front page, whatever the card's fold.
  TBitmap32 Thumb;
  // The thumbnail fits within a 320-pixel square and uses the blank image for photos.
  Project.Pages().Items(0)->GetThumbnail(Thumb, QPoint(kThumbnailSide, kThumbnailSide), pptfBlankImage);
  // JPEG has no alpha channel, so the thumbnail is converted to RGB32 and saved at quality 88 next
  // to the template, with ".jpg" added to its name.
  Saved = Saved && FContext.saveImage(Thumb.ToImage().convertToFormat(QImage::Format_RGB32), Relative + ".jpg", 88);
  // The project's temp folder is removed whether or not saving worked.
  QDir(Project.TempFolder()).removeRecursively();
  if (!Saved) FContext.fail(QStringLiteral("cannot write template %1").arg(Relative));
  return Saved;
}

void TemplateMaker::make(const TemplateRecipe& Recipe) {
  TGR32_VyxProjectView Project;
  prepare(Project);
  // A folded card is four pages, front, inside left, inside right and back, and a flat card is
  // two, front and inside.
  const int Pages = Recipe.Folded ? 4 : 2;
  std::vector<TGR32_CorePage*> List;
  for (int I = 0; I < Pages; ++I) List.push_back(addPage(Project, Recipe));
  TGR32_CorePage& Front = *List[0];
  const QString Holiday = QString::fromUtf8(Recipe.Greeting);
  // In landscape, the photo fills the left half and the title or greeting picture the right half.
  // In portrait, the photo is on top and the title below.
  if (Recipe.Landscape) {
    addPhoto(Front, box(Front, 0.06, 0.1, 0.54, 0.9), Recipe);
    Recipe.Happy ? addHappy(Front, QLatin1String(Recipe.Happy), box(Front, 0.56, 0.3, 0.96, 0.7))
                 : addText(Front, Holiday, kTextTagHoliday, box(Front, 0.56, 0.25, 0.96, 0.75), Recipe, true);
  } else {
    addPhoto(Front, box(Front, 0.1, 0.08, 0.9, 0.62), Recipe);
    Recipe.Happy ? addHappy(Front, QLatin1String(Recipe.Happy), box(Front, 0.06, 0.66, 0.94, 0.92))
                 : addText(Front, Holiday, kTextTagHoliday, box(Front, 0.06, 0.66, 0.94, 0.92), Recipe, true);
  }
  // With a greeting picture, the holiday text is kept as a small plain line at the bottom and
  // still carries the holiday tag.
  if (Recipe.Happy) addText(Front, Holiday, kTextTagHoliday, box(Front, 0.2, 0.93, 0.8, 0.98), Recipe, false);
  // The inside text goes on the third page of a folded card and on the second of a flat one.
  TGR32_CorePage& Inside = *List[Recipe.Folded ? 2 : 1];
  addText(Inside, QStringLiteral("Дорогая мама!"), kTextTagTo, box(Inside, 0.1, 0.08, 0.9, 0.2), Recipe, true);
  addText(Inside, QStringLiteral("Пусть каждый день приносит радость,\nа рядом всегда будут те, кто любит и ценит."),
          kTextTagContent, box(Inside, 0.1, 0.26, 0.9, 0.7), Recipe, false);
  addText(Inside, QStringLiteral("С любовью, Аня"), kTextTagFrom, box(Inside, 0.45, 0.74, 0.92, 0.84), Recipe, false);
  addText(Inside, QStringLiteral("1 января 2025 г."), kTextTagDate, box(Inside, 0.45, 0.86, 0.92, 0.93), Recipe, false);
  // Only folded cards have an inside-left photo and a back page with a small greeting that has no
  // tag.
  if (Recipe.Folded) {
    TGR32_CorePage& Left = *List[1];
    addPhoto(Left, box(Left, 0.12, 0.12, 0.88, 0.88), Recipe);
    TGR32_CorePage& Back = *List[3];
    addText(Back, Holiday, QString(), box(Back, 0.25, 0.8, 0.75, 0.9), Recipe, false);
  }
  // The front is made the active page before saving.
  Project.SetActivePage(&Front);
  // For example, group Birthday, folded, name Confetti gives
  // Template/Birthday/Double/Confetti.vtf.
  save(Project, QStringLiteral("Template/%1/%2/%3.vtf").arg(QLatin1String(Recipe.Group), Recipe.Folded ? "Double" : "Single",
                                                             QLatin1String(Recipe.Name)));
}

void TemplateMaker::makeCollage(int Columns, int Rows, bool Landscape, const QString& Name) {
  TGR32_VyxProjectView Project;
  prepare(Project);
  TemplateRecipe Recipe{"Collage", "", false, Landscape, "Paper/Paper2.jpg", "", "PT Sans", kWarm, nullptr, "Shapes/Rounded"};
  // Front and back both hold the grid.
  const double Gap = 0.04, W = (1 - Gap * (Columns + 1)) / Columns, H = (1 - Gap * (Rows + 1)) / Rows;
  // The same grid is repeated on two pages, and the first becomes the active page.
  for (int Side = 0; Side < 2; ++Side) {
    TGR32_CorePage& Page = *addPage(Project, Recipe);
    for (int Y = 0; Y < Rows; ++Y) {
      for (int X = 0; X < Columns; ++X) {
        // Cells start one gap in and step by cell plus gap. With 2 columns, W is 0.44, so the
        // second cell spans 0.52 to 0.96.
        const double L = Gap + X * (W + Gap), T = Gap + Y * (H + Gap);
        addPhoto(Page, box(Page, L, T, L + W, T + H), Recipe);
      }
    }
    if (Side == 0) Project.SetActivePage(&Page);
  }
  // Collages are saved with the .ctf extension under Collage/Single.
  save(Project, QStringLiteral("Template/Collage/Single/%1.ctf").arg(Name));
}

}  // namespace

void makeTemplates(ContentContext& Context) {
  // The groups are registered before any template is saved into them.
  Context.groups(QStringLiteral("Template"), kTemplateGroups);
  TemplateMaker Maker(Context);
  // As with the shapes, Context.count sets how many recipes from the front of the list are made.
  for (int I = 0; I < Context.count(int(std::size(kTemplates))); ++I) Maker.make(kTemplates[I]);
  // Each entry gives columns, rows, landscape and name.
  const std::tuple<int, int, bool, const char*> Collages[] = {{2, 2, true, "Grid4"}, {3, 2, true, "Grid6"}, {2, 3, false, "Tall6"}, {3, 3, false, "Grid9"}, {2, 1, true, "Pair"}};
  for (int I = 0; I < Context.count(int(std::size(Collages)), 1); ++I) {
    const auto& [Columns, Rows, Landscape, Name] = Collages[I];
    Maker.makeCollage(Columns, Rows, Landscape, QLatin1String(Name));
  }
}

void makeClipart(ContentContext& Context) {
  struct Piece {
    QString Group;
    QString File;
  };
  std::vector<Piece> Pieces;
  QString Group;
  // In clipart.txt, lines in brackets set the current group, and other lines are file paths under
  // the clip-art source folder.
  for (const QString& Line : Context.readSource(QStringLiteral("clipart.txt")).split(u'\n')) {
    const QString Text = Line.trimmed();
    if (Text.isEmpty() || Text.startsWith(u'#')) continue;
    // A "[Group | Title]" line registers the group and sets it for the lines that follow. Files
    // listed before any header get an empty group.
    if (Text.startsWith(u'[')) {
      // mid(1, size - 2) strips the first and last characters, which are the brackets.
      Group = Text.mid(1, Text.size() - 2).section(u'|', 0, 0).trimmed();
      Context.group(QStringLiteral("Clipart"), Group, Text.mid(1, Text.size() - 2).section(u'|', 1).trimmed());
      continue;
    }
    // Pieces keep the group that was current when they were read.
    Pieces.push_back({Group, Text});
  }
  // The second argument is also passed to Context.count, which sets how many pieces are copied.
  const int Count = Context.count(int(Pieces.size()), 3);
  for (int I = 0; I < Count; ++I) {
    const QString Source = kClipartSource + Pieces[std::size_t(I)].File;
    // A piece that does not draw is refused here rather than shown broken in the gallery.
    if (!QSvgRenderer(Source).isValid()) {
      Context.fail(QStringLiteral("clip-art %1 does not draw").arg(Source));
      continue;
    }
    // The copy keeps only the file name, so files in different source folders land flat in their
    // group folder.
    const QString Name = QFileInfo(Source).fileName();
    Context.copyOutside(Source, QStringLiteral("Clipart/%1/%2").arg(Pieces[std::size_t(I)].Group, Name));
  }
  // The licence is copied once, after all the pieces.
  Context.copyOutside(QStringLiteral("/usr/share/doc/openclipart-svg/copyright"), QStringLiteral("Clipart/LICENSE.txt"));
}
