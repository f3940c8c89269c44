/*
 * Fills a card project from one row of a table and works out the output file names and row slices
 * for a merge run. fillCardFromRow walks the text layers of the pages that are not deleted and
 * looks up each layer's tag as a column. It measures the field on a probe copy of the layer's
 * text, reports a TextTooLarge problem below kMergeMinShrink, and still sets the text at the
 * measured shrink. A PHOTO field is then resolved against the table's folder and checked before it
 * becomes the name of the first picture layer's picture. mergeFileNames, fileNamePart and
 * parseRowRange work on the table alone.
 */
#include "text_shapes/card_merge.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QSizeF>
#include <cmath>
#include <optional>

#include "imaging/image_files.h"
#include "model/image_layer_picture.h"
#include "model/layer_collection.h"
#include "model/page.h"
#include "model/page_collection.h"
#include "model/project.h"
#include "storage/csv_table.h"
#include "text_shapes/text_layer.h"

namespace {

// Applied before leading and trailing dots and spaces are stripped, so a name can end up shorter
// than this.
constexpr int kMaxNamePart = 80;

// Every layer of the pages in order, bottom to top.
template <class Visit>
void forEachLayer(const TGR32_CoreProject& Project, Visit&& Visitor) {
  for (int P = 0; P < Project.Pages().Count(); ++P) {
    const TGR32_CorePage* Page = Project.Pages().Items(P);
    // Deleted pages are skipped, so their layers are neither filled nor chosen for the photo.
    if (Page->Deleted()) continue;
    for (int L = 0; L < Page->Layers().Count(); ++L) Visitor(Page->Layers().Content(L));
  }
}

TGR32_PictureLayer* firstPictureLayer(const TGR32_CoreProject& Project) {
  TGR32_PictureLayer* First = nullptr;
  forEachLayer(Project, [&](TGR32_PageContent* Layer) {
    // Only the first match is kept; the walk still visits the remaining layers.
    if (!First) First = dynamic_cast<TGR32_PictureLayer*>(Layer);
  });
  return First;
}

TFloatRect upright(const TFloatRect& R) {
  // Swaps sides so that Left <= Right and Top <= Bottom, which keeps widths positive for a
  // mirrored location.
  return {std::min(R.Left, R.Right), std::min(R.Top, R.Bottom), std::max(R.Left, R.Right), std::max(R.Top, R.Bottom)};
}

// The size Text takes at the letter size the layer's own text has, in page pixels.
QSizeF sizeAtOwnLetters(const TGR32_TextLayer& Layer, const QString& Text) {
  TGR32_Text Probe;
  // A probe copy is measured so that the layer's own text stays untouched. For a stretched layer,
  // the probe is first given the layer's upright box through AdaptiveRect.
  Probe.Assign(Layer.Text());
  if (Layer.Stretch()) Probe.AdaptiveRect(upright(Layer.Location()));
  Probe.SetText(Text);
  float W = 0, H = 0;
  Probe.CallSize(W, H, true);
  return {W, H};
}

// The box of W x H about the centre of Box, mirrored as Box is.
TFloatRect boxAboutCentre(const TFloatRect& Box, double W, double H) {
  const float Cx = (Box.Left + Box.Right) / 2, Cy = (Box.Top + Box.Bottom) / 2;
  // The half sizes take the sign of the box's direction: Box Left 100, Right 0 and W 40 give Left
  // 70 and Right 30, still mirrored.
  const float Hw = float(W / 2) * (Box.Left > Box.Right ? -1 : 1), Hh = float(H / 2) * (Box.Top > Box.Bottom ? -1 : 1);
  return {Cx - Hw, Cy - Hh, Cx + Hw, Cy + Hh};
}

// Sets the text, Shrink times the letter size of the layer's own.
void setText(TGR32_TextLayer& Layer, const QString& Text, float Shrink) {
  const QSizeF Size = sizeAtOwnLetters(Layer, Text);
  // A stretched layer with a measurable size gets a box scaled about its centre, and one whose
  // text measures empty keeps its box. An unstretched layer keeps its box and has its font height
  // scaled instead.
  if (Layer.Stretch() && !Size.isEmpty()) {
    Layer.SetLocation(boxAboutCentre(Layer.Location(), Size.width() * Shrink, Size.height() * Shrink));
  } else if (!Layer.Stretch()) {
    Layer.Text().SetFontHeight(Layer.Text().FontHeight() * Shrink);
  }
  Layer.Text().SetText(Text);
}

std::optional<MergeProblem> photoProblem(const QString& Path) {
  if (!QFileInfo(Path).isFile()) return MergeProblem{MergeProblem::MissingPhoto, Path};
  if (readImageFileSize(Path, imageFormatForExtension(imageFileExtension(Path))).isEmpty()) {
    return MergeProblem{MergeProblem::UnreadablePhoto, Path};
  }
  return std::nullopt;
}

// Puts the row's photo into the first picture layer; the problem, if any.
std::optional<MergeProblem> fillPhoto(TGR32_CoreProject& Project, const QString& Field, const QString& TableFolder) {
  // A blank field is no problem and leaves the picture as it is.
  if (Field.trimmed().isEmpty()) return std::nullopt;
  const QString Path = QDir(TableFolder).absoluteFilePath(Field.trimmed());
  // The file is checked before the picture layer is looked up, so a missing photo is reported as
  // missing even on a card without a picture layer.
  if (std::optional<MergeProblem> Problem = photoProblem(Path)) return Problem;
  TGR32_PictureLayer* Picture = firstPictureLayer(Project);
  if (!Picture) return MergeProblem{MergeProblem::NoPictureLayer, Path};
  Picture->Picture().SetName(Path);
  return std::nullopt;
}

QString rowNumberName(int Row, int RowCount) {
  // Padded to the digit count of RowCount: row 4 (counted from 0) of 120 rows gives 005.
  return QStringLiteral("%1").arg(Row + 1, int(QString::number(RowCount).size()), 10, QChar('0'));
}

}  // namespace

float textShrink(const TGR32_TextLayer& Layer, const QString& Text) {
  const QSizeF Size = sizeAtOwnLetters(Layer, Text);
  const TFloatRect Box = upright(Layer.Location());
  // A pixel of tolerance: the fitted text of the card itself measures its box within a pixel.
  const double Wide = Size.width() > Box.Width() + 1 ? Box.Width() / Size.width() : 1;
  const double High = Size.height() > Box.Height() + 1 ? Box.Height() / Size.height() : 1;
  return float(std::min(Wide, High));
}

QString MergeProblem::text() const {
  switch (What) {
    case MissingPhoto: return QStringLiteral("the photo %1 does not exist").arg(Subject);
    case UnreadablePhoto: return QStringLiteral("the photo %1 cannot be read").arg(Subject);
    case NoPictureLayer: return QStringLiteral("the card has no picture layer for the photo %1").arg(Subject);
    case TextTooLarge:
      return QStringLiteral("the text of %1 does not fit its box (it would have to be set at %2 % of the card's letter size)")
          .arg(Subject)
          .arg(Percent);
  }
  return {};
}

MergeProblems fillCardFromRow(TGR32_CoreProject& Project, const CsvTable& Table, int Row, const QString& TableFolder) {
  const QStringList& Fields = Table.Rows.at(std::size_t(Row));
  MergeProblems Problems;
  forEachLayer(Project, [&](TGR32_PageContent* Content) {
    auto* Layer = dynamic_cast<TGR32_TextLayer*>(Content);
    // Non-text layers, untagged layers and tags that name no column get -1 and are skipped.
    const int Column = Layer && !Layer->Tag().isEmpty() ? Table.Column(Layer->Tag()) : -1;
    if (Column < 0) return;
    const QString& Text = Fields[Column];
    const float Shrink = textShrink(*Layer, Text);
    if (Shrink < kMergeMinShrink) {
      // Percent is floored: a shrink of 0.456 reports 45.
      Problems.push_back({MergeProblem::TextTooLarge, Layer->Tag(), int(std::floor(100 * Shrink))});
    }
    // The text is set even when it is reported as too large, at the measured shrink.
    setText(*Layer, Text, Shrink);
  });
  const int Photo = Table.Column(kMergePhotoColumn);
  if (Photo >= 0) {
    if (std::optional<MergeProblem> Problem = fillPhoto(Project, Fields[Photo], TableFolder)) Problems.push_back(*Problem);
  }
  return Problems;
}

QString fileNamePart(const QString& Text) {
  static const QRegularExpression Unsafe(QStringLiteral("[/\\\\:*?\"<>|\\x00-\\x1f\\x7f]"));
  // simplified trims the text and collapses runs of whitespace. For example, "  ..Anna:  Smith.  "
  // ends as "Anna_ Smith".
  QString Name = Text.simplified();
  Name.replace(Unsafe, QStringLiteral("_"));
  Name = Name.left(kMaxNamePart);
  while (!Name.isEmpty() && (Name.front() == '.' || Name.front() == ' ')) Name.remove(0, 1);
  while (!Name.isEmpty() && (Name.back() == '.' || Name.back() == ' ')) Name.chop(1);
  return Name;
}

QStringList mergeFileNames(const CsvTable& Table, const QString& NameColumn, const QString& FirstFile) {
  const QFileInfo Info(FirstFile);
  // Example: FirstFile /out/card.png and the field Anna give /out/card_Anna.png. completeBaseName
  // keeps everything but the last extension.
  const QString Prefix = Info.path() + '/' + Info.completeBaseName() + '_';
  const QString Suffix = Info.suffix().isEmpty() ? QString() : '.' + Info.suffix();
  // A NameColumn missing from the table gives -1, and every row is then named by its number.
  const int Column = NameColumn.isEmpty() ? -1 : Table.Column(NameColumn);
  const int Count = int(Table.Rows.size());
  QSet<QString> Taken;
  QStringList Files;
  for (int Row = 0; Row < Count; ++Row) {
    QString Name = Column >= 0 ? fileNamePart(Table.Rows[std::size_t(Row)][Column]) : QString();
    // An empty field, or one that becomes empty once cleaned, falls back to the row number.
    if (Name.isEmpty()) Name = rowNumberName(Row, Count);
    QString Unique = Name;
    // Names are compared in lower case but keep their own case: Anna, then anna, give Anna and
    // anna-2. Suffixed names are checked too, so a later field spelled anna-2 becomes anna-2-2.
    for (int N = 2; Taken.contains(Unique.toLower()); ++N) Unique = Name + '-' + QString::number(N);
    Taken.insert(Unique.toLower());
    Files << Prefix + Unique + Suffix;
  }
  return Files;
}

bool parseRowRange(const QString& Text, int RowCount, int& First, int& Last, QString& Error) {
  // One to nine digits keep toInt inside int, and the part after the dash may be empty for an open
  // range.
  static const QRegularExpression Pattern(QStringLiteral("^(\\d{1,9})(-(\\d{0,9}))?$"));
  const QRegularExpressionMatch Match = Pattern.match(Text.trimmed());
  const int A = Match.hasMatch() ? Match.captured(1).toInt() : 0;
  const bool Open = Match.hasMatch() && Match.hasCaptured(2) && Match.captured(3).isEmpty();
  // An open range ends at RowCount, or at A itself when A lies past the table, so B < A never
  // rejects it.
  const int B = Open ? std::max(A, RowCount) : Match.hasCaptured(3) ? Match.captured(3).toInt() : A;
  // Row 0 is rejected because rows count from 1.
  if (!Match.hasMatch() || A < 1 || B < A) {
    Error = QStringLiteral("--rows %1: not A-B, A- or A with rows numbered from 1").arg(Text);
    return false;
  }
  // A slice past the end is empty: a batch runner may cut a table into more slices than it has rows.
  First = std::min(A, RowCount + 1) - 1;
  Last = std::min(B, RowCount) - 1;
  return true;
}
