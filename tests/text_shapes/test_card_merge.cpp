// Personalised cards: a row of a table filled into the tagged texts and the first photo of a card,
// texts that do not fit and photos that cannot be read reported, file names and row ranges.
#include <gtest/gtest.h>

#include "../model/test_layer_support.h"
#include "model/image_layer_picture.h"
#include "storage/csv_table.h"
#include "text_shapes/card_merge.h"
#include "text_shapes/text_layer.h"

namespace {

// Parses CSV text into a table. A parse failure is a non-fatal test failure that shows the
// parser's message, and the partly filled table is still returned.
CsvTable table(const char* Text) {
  CsvTable Table;
  QString Error;
  EXPECT_TRUE(parseCsv(QByteArray(Text), Table, Error)) << Error.toStdString();
  return Table;
}

// Builds a card with three texts and two pictures, so the tests can tell which layers a row
// reaches. One text is tagged kTextTagTo, one is tagged with the column name Пожелание and one is
// untagged.
class CardMerge : public LayerTest {
 protected:
  CardMerge() {
    To = text(kTextTagTo, {100, 50, 500, 150});
    Content = text(QStringLiteral("Пожелание"), {100, 200, 700, 400});
    Free = text(QString(), {100, 450, 700, 550});
    Photo = add<TGR32_PictureLayer>();
    Photo->Picture().SetName(QStringLiteral("card-photo.png"));
    Second = add<TGR32_PictureLayer>();
    Second->Picture().SetName(QStringLiteral("second.png"));
  }

  // Every text starts with the same words, so an unchanged layer is easy to spot. The To box is
  // 400 × 100 with its centre at (300, 100), which later checks rely on.
  TGR32_TextLayer* text(const QString& Tag, const TFloatRect& Box) {
    auto* Layer = add<TGR32_TextLayer>();
    Layer->Text().SetText(QStringLiteral("Дорогой Ане"));
    Layer->SetLocation(Box);
    Layer->SetTag(Tag);
    return Layer;
  }

  TGR32_TextLayer *To, *Content, *Free;
  TGR32_PictureLayer *Photo, *Second;
};

}  // namespace

TEST_F(CardMerge, TaggedTextsAndTheFirstPhotoTakeTheRow) {
  writePng("anna.png", 40, 30, [](int, int) { return 0xFF336699u; });
  const CsvTable Table = table("TO,Пожелание,PHOTO,FROM\nАнне,Счастья!,anna.png,Оле\nПете,Удачи!,,Оле\n");
  // Rows are counted from 0 after the header, and an empty list of problems means the row was
  // applied. The FROM column matches no tag and is ignored without a problem.
  EXPECT_TRUE(fillCardFromRow(*Project, Table, 0, Dir.path()).empty());
  EXPECT_EQ(To->Text().Text(), QStringLiteral("Анне"));
  EXPECT_EQ(Content->Text().Text(), QStringLiteral("Счастья!"));
  EXPECT_EQ(Free->Text().Text(), QStringLiteral("Дорогой Ане"));
  // The photo field is resolved against the folder passed in, and only the first picture layer
  // takes it.
  EXPECT_EQ(Photo->Picture().Name(), Dir.filePath("anna.png"));
  EXPECT_EQ(Second->Picture().Name(), QStringLiteral("second.png"));
  // An empty photo field keeps the card's photo.
  EXPECT_TRUE(fillCardFromRow(*Project, Table, 1, Dir.path()).empty());
  EXPECT_EQ(To->Text().Text(), QStringLiteral("Пете"));
  EXPECT_EQ(Photo->Picture().Name(), Dir.filePath("anna.png"));
}

TEST_F(CardMerge, BadRowsSayWhy) {
  // The file exists but holds no image data, so it tests the unreadable case apart from the
  // missing one.
  QFile Broken(Dir.filePath("broken.jpg"));
  ASSERT_TRUE(Broken.open(QIODevice::WriteOnly));
  Broken.write("not a picture");
  Broken.close();
  const struct {
    const char* Csv;
    MergeProblem::Kind What;
    QString Subject;
    const char* Text;
  } Cases[] = {
      {"TO,PHOTO\nАнне,missing.jpg\n", MergeProblem::MissingPhoto, Dir.filePath("missing.jpg"), "does not exist"},
      {"TO,PHOTO\nАнне,broken.jpg\n", MergeProblem::UnreadablePhoto, Dir.filePath("broken.jpg"), "cannot be read"},
      {"TO\nАлександре Константиновне Преображенской-Водопьяновой\n", MergeProblem::TextTooLarge, "TO",
       "the text of TO does not fit its box"},
      {"TO\n\"Анне\nи\nПете\nи\nОле\nи\nКате\"\n", MergeProblem::TextTooLarge, "TO", "the text of TO does not fit its box"},
  };
  // Each bad row gives exactly one problem, whose subject is either the full photo path or the
  // column name. The last row is a quoted field holding line breaks with each line short, and it
  // still fails to fit.
  for (const auto& Case : Cases) {
    const MergeProblems Problems = fillCardFromRow(*Project, table(Case.Csv), 0, Dir.path());
    ASSERT_EQ(Problems.size(), 1u) << Case.Csv;
    EXPECT_EQ(Problems[0].What, Case.What) << Case.Csv;
    EXPECT_EQ(Problems[0].Subject, Case.Subject) << Case.Csv;
    EXPECT_TRUE(Problems[0].text().contains(QString::fromUtf8(Case.Text))) << Problems[0].text().toStdString();
    // A text too large says how small it would have to be.
    if (Case.What == MergeProblem::TextTooLarge) EXPECT_LT(Problems[0].Percent, 100 * kMergeMinShrink);
  }
}

TEST_F(CardMerge, TextsKeepTheCardsLetterSizeAndShrinkOnlyToFitTheirBox) {
  // The card's own text fits its box as it is.
  EXPECT_NEAR(textShrink(*To, To->Text().Text()), 1, 1e-3);
  EXPECT_NEAR(textShrink(*To, QStringLiteral("Ане")), 1, 1e-3);
  const float Longer = textShrink(*To, QStringLiteral("Дорогой Анечке"));
  EXPECT_LT(Longer, 1);
  EXPECT_GT(Longer, kMergeMinShrink);
  // A short text takes a smaller box about the same centre; a longer one fills the width.
  const CsvTable Table = table("TO\nАне\nДорогой Анечке\n");
  ASSERT_TRUE(fillCardFromRow(*Project, Table, 0, Dir.path()).empty());
  const TFloatRect Short = To->Location();
  // Ане takes less than half of the 400-wide box, and the box stays centred on (300, 100).
  EXPECT_LT(Short.Width(), 400 * 0.5f);
  EXPECT_NEAR((Short.Left + Short.Right) / 2, 300, 0.5);
  EXPECT_NEAR((Short.Top + Short.Bottom) / 2, 100, 0.5);
  // The box and text are put back before the second row, so its result does not depend on the
  // first fill.
  To->SetLocation({100, 50, 500, 150});
  To->Text().SetText(QStringLiteral("Дорогой Ане"));
  ASSERT_TRUE(fillCardFromRow(*Project, Table, 1, Dir.path()).empty());
  // The longer text fills the full width of 400, and the box loses height instead.
  EXPECT_NEAR(To->Location().Width(), 400, 1);
  EXPECT_LT(To->Location().Height(), 100);

  // A text that keeps its font gets a smaller font instead, in the same box.
  Free->SetStretch(false);
  Free->Text().SetFontHeight(40);
  EXPECT_NEAR(textShrink(*Free, QStringLiteral("Ане")), 1, 1e-3);
  // Sixty copies of one letter in a 600-wide box would need less than the smallest allowed scale.
  EXPECT_LT(textShrink(*Free, QString(60, QChar(0x416))), kMergeMinShrink);
  const float Lines = textShrink(*Free, QStringLiteral("Ане\nи\nПете"));
  EXPECT_LT(Lines, 1);
  // Measuring leaves the layer as it was.
  EXPECT_EQ(Free->Text().Text(), QStringLiteral("Дорогой Ане"));
  EXPECT_EQ(Free->Text().FontHeight(), 40);
}

TEST(CardMergeNames, FromAColumnOrTheRowNumber) {
  const CsvTable Table = table(
      "TO,FILE\nАнна,anna\nПётр,\"a/b:c*\"\nx,\"  ..hidden. \"\ny,Anna\nz,anna\n"
      "1,\n2,\n3,\n4,\n5,\n6,\n");
  // Each name is the base name, an underscore and the cleaned field, placed before the extension.
  // The characters / : * become _, and spaces and dots at either end are removed. A name repeated
  // in any case gets -2, -3 by how often it has occurred, and an empty field falls back to the
  // two-digit row number, 06 for the sixth row.
  const QStringList Named = mergeFileNames(Table, "FILE", "/out/card.jpg");
  EXPECT_EQ(Named.mid(0, 6), (QStringList{"/out/card_anna.jpg", "/out/card_a_b_c_.jpg", "/out/card_hidden.jpg",
                                          "/out/card_Anna-2.jpg", "/out/card_anna-3.jpg", "/out/card_06.jpg"}));
  // Without a column every row is numbered, 01 to 11 for eleven rows.
  const QStringList Numbered = mergeFileNames(Table, QString(), "out/card.png");
  EXPECT_EQ(Numbered.front(), "out/card_01.png");
  EXPECT_EQ(Numbered.back(), "out/card_11.png");
  // A name part is cut to 80 characters.
  EXPECT_EQ(fileNamePart(QString(200, 'x')).size(), 80);
}

// Text ranges are 1-based and inclusive and come back 0-based for a table of 10 rows. "4-" runs to
// the last row and "8-100" is clamped to 9. A start past the end gives First 10 and Last 9, an
// empty range that is still accepted.
TEST(CardMergeRows, Ranges) {
  const struct {
    const char* Text;
    int First, Last;
  } Good[] = {{"1-3", 0, 2}, {"2", 1, 1}, {"4-", 3, 9}, {"8-100", 7, 9}, {" 10-10 ", 9, 9}, {"11", 10, 9}, {"11-20", 10, 9}, {"12-", 10, 9}};
  for (const auto& Case : Good) {
    int First = -1, Last = -1;
    QString Error;
    EXPECT_TRUE(parseRowRange(Case.Text, 10, First, Last, Error)) << Case.Text << Error.toStdString();
    EXPECT_EQ(std::pair(First, Last), std::pair(Case.First, Case.Last)) << Case.Text;
  }
  // Row 0, a reversed range, a missing start, a second dash, letters and empty text all fail, each
  // with an error naming the --rows option.
  for (const char* Bad : {"0-2", "3-2", "a-b", "-3", "1-2-3", ""}) {
    int First = -1, Last = -1;
    QString Error;
    EXPECT_FALSE(parseRowRange(Bad, 10, First, Last, Error)) << Bad;
    EXPECT_TRUE(Error.startsWith("--rows")) << Error.toStdString();
  }
}
