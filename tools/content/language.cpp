// The "Language" kind: page presets, print presets, tags and greetings (Russian).
#include <QDir>
#include <QFile>

#include "content_context.h"
#include "library/preset_manager.h"
#include "library/tag_manager.h"
#include "storage/text_values.h"
#include "text_shapes/text_layer.h"

namespace {

// The language name is used three ways: as the group key in makeLanguage, as the folder under the
// source tree's language/ and as the folder under the staged Language/.
const QString kLanguage = QStringLiteral("Russian");
// Captions of the units list. Each page preset stores kMm by caption, so it has to equal the
// caption of the millimetre entry added in addLists.
const QString kMm = QStringLiteral("мм"), kCm = QStringLiteral("см"), kInch = QStringLiteral("дюймы"),
              kPx = QStringLiteral("пиксели");
// addPage stores one of these as the page's orientation. When both orientations are listed, it
// also lower-cases it and appends it to the caption, e.g. "A4, книжная".
const QString kPortrait = QStringLiteral("Книжная"), kLandscape = QStringLiteral("Альбомная");
// Page presets refer to their quality by caption, so this must match the 300 dpi caption in
// addLists exactly.
const QString kPrintQuality = QStringLiteral("300 dpi (печать)");

struct PageSize {
  const char* Caption;
  double Long, Short;  // millimetres; the page format keeps the longer side as its width
  int Group;           // 0: two-page cards, 1: folded cards (size of one page)
};

// Page formats of cards: flat cards (group 0) and the pages of folded cards (group 1).
const PageSize kCardSizes[] = {
    {"A4", 297, 210, 0},
    {"A5", 210, 148, 0},
    {"A6", 148, 105, 0},
    {"Открытка 105×148 мм", 148, 105, 0},
    {"Фото 10×15", 150, 100, 0},
    {"Фото 13×18", 180, 130, 0},
    {"Фото 15×21", 210, 150, 0},
    {"Квадрат 150×150 мм", 150, 150, 0},
    {"Приглашение DL 99×210 мм", 210, 99, 0},
    {"Сложенная A4 (страница A5)", 210, 148, 1},
    {"Сложенная A5 (страница A6)", 148, 105, 1},
    {"Сложенная 10×15 (страница 10×7,5)", 100, 75, 1},
    {"Сложенная 15×21 (страница 15×10,5)", 150, 105, 1},
    {"Сложенная квадратная (страница 150×150 мм)", 150, 150, 1},
    {"Сложенное приглашение DL (страница 99×210 мм)", 210, 99, 1},
};

// Paper formats of the print window.
const PageSize kPaperSizes[] = {
    {"A4", 297, 210, 0},       {"A5", 210, 148, 0}, {"A3", 420, 297, 0}, {"Letter", 279.4, 215.9, 0},
    {"Фото 10×15", 150, 100, 0}, {"Фото 13×18", 180, 130, 0},
};

// Adds the units, quality and orientation lists to Presets before any page. Each item is created
// with Presets passed to its constructor and is not kept here.
void addLists(TManagerPreset& Presets) {
  const std::pair<QString, TGR32_PageFormatUnits> Units[] = {{kMm, pfuMm}, {kCm, pfuCm}, {kInch, pfuInch}, {kPx, pfuPx}};
  for (const auto& [Caption, Value] : Units) {
    auto* Item = new TManagerUnitsPreset(&Presets);
    Item->SetCaption(Caption);
    Item->SetValue(Value);
  }
  const std::pair<const char*, float> Qualities[] = {{"72 dpi (экран)", 72},     {"96 dpi (экран)", 96},
                                                     {"150 dpi (черновик)", 150}, {"200 dpi (фото)", 200},
                                                     {"300 dpi (печать)", 300},  {"600 dpi (высокое)", 600}};
  for (const auto& [Caption, Value] : Qualities) {
    auto* Item = new TManagerQualityPreset(&Presets);
    Item->SetCaption(QString::fromUtf8(Caption));
    Item->SetValue(Value);
  }
  // The wizard labels its two orientation options with the first two entries, in this order.
  const std::pair<QString, TGR32_PageFormatOrientation> Orientations[] = {{kLandscape, pfoLandscape},
                                                                          {kPortrait, pfoPortrait}};
  for (const auto& [Caption, Value] : Orientations) {
    auto* Item = new TManagerOrientationPreset(&Presets);
    Item->SetCaption(Caption);
    Item->SetValue(Value);
  }
}

// Builds one page preset in millimetres at 300 dpi. Width always gets the longer side and Height
// the shorter, whatever the orientation, which is stored apart. With Both the orientation joins
// the caption, so A5 in landscape becomes "A5, альбомная" with width from 210 and height from 148.
void addPage(TManagerPreset& Presets, const PageSize& Size, const QString& Orientation, bool Both) {
  auto* Page = new TManagerPagePreset(&Presets);
  const QString Caption = QString::fromUtf8(Size.Caption);
  Page->SetCaption(Both ? QStringLiteral("%1, %2").arg(Caption, Orientation.toLower()) : Caption);
  Page->SetGroup(Size.Group);
  Page->SetWidth(floatToText(Size.Long));
  Page->SetHeight(floatToText(Size.Short));
  Page->SetUnits(kMm);
  Page->SetQuality(kPrintQuality);
  Page->SetOrientation(Orientation);
}

// Portrait first; a square has one orientation only.
void addPages(TManagerPreset& Presets, const PageSize& Size) {
  // Exact comparison works because every table value is a literal. "Квадрат 150×150 мм" gives one
  // preset, captioned without an orientation and stored as portrait.
  const bool Square = Size.Long == Size.Short;
  addPage(Presets, Size, kPortrait, !Square);
  if (!Square) addPage(Presets, Size, kLandscape, true);
}

// N is deduced from the array, so either table can be passed without a count. Each call builds a
// fresh list, adds the shared lists and every size in order, then saves it under Name.
template <std::size_t N>
void writePresets(ContentContext& Context, const PageSize (&Sizes)[N], const QString& Name) {
  TManagerPreset Presets(&Context.folders());
  addLists(Presets);
  for (const PageSize& Size : Sizes) addPages(Presets, Size);
  if (!Presets.SaveSon(Name)) Context.fail(QStringLiteral("cannot write %1").arg(Name));
}

// Gives each text tag key its Russian caption and saves the set as Tag.son, reporting a failed
// save through Context.
void writeTags(ContentContext& Context) {
  TManagerTag Tags(Context.folders());
  const std::pair<QString, const char*> Values[] = {{kTextTagTo, "Кому"},
                                                    {kTextTagHoliday, "Праздник"},
                                                    {kTextTagContent, "Поздравление"},
                                                    {kTextTagFrom, "Подпись"},
                                                    {kTextTagDate, "Дата"}};
  for (const auto& [Name, Value] : Values) Tags.Add(Name, QString::fromUtf8(Value));
  if (!Tags.SaveSon(QStringLiteral("Tag.son"))) Context.fail(QStringLiteral("cannot write Tag.son"));
}

// The eleven greeting files of the greetings list, copied from content/ with CRLF line ends.
void copyGreetings(ContentContext& Context) {
  // Covers groups 0 to 10 inclusive, the files Content/0.txt to Content/10.txt.
  for (int Group = 0; Group <= 10; ++Group) {
    const QString Name = QStringLiteral("Content/%1.txt").arg(Group);
    QString Text = Context.readSource(QStringLiteral("language/%1/%2").arg(kLanguage, Name));
    // Line ends are first folded to LF so that existing CRLF pairs are not doubled, then every LF
    // becomes CRLF: "a\r\nb\n" goes to "a\nb\n" and then to "a\r\nb\r\n".
    Text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\n', QStringLiteral("\r\n"));
    QFile File(Context.stagePath(QStringLiteral("Language/%1/%2").arg(kLanguage, Name)));
    // An open or write failure is reported for that file and the loop goes on with the next group.
    if (!File.open(QIODevice::WriteOnly) || File.write(Text.toUtf8()) < 0) Context.fail(QStringLiteral("cannot write %1").arg(Name));
  }
}

}  // namespace

void makeLanguage(ContentContext& Context) {
  // Registers the Russian language group and marks it as the default one.
  Context.group(QStringLiteral("Language"), kLanguage, QStringLiteral("Русский"))->SetDefault(true);
  // The default Language folder is created before the preset and tag files, which are saved by
  // bare file name.
  QDir().mkpath(Context.folders().GetDefaultFolder(QStringLiteral("Language")));
  writePresets(Context, kCardSizes, QStringLiteral("Preset.son"));
  writePresets(Context, kPaperSizes, QStringLiteral("PrintPreset.son"));
  writeTags(Context);
  copyGreetings(Context);
}
