// Personalised cards: one card filled from each row of a table. The columns of the table are named
// after the tags of the card's text layers (TO, HOLIDAY, CONTENT, FROM, DATE or a tag of the user's
// own); a PHOTO column gives each card the photo of its first picture layer.
#pragma once

#include <QString>
#include <QStringList>
#include <vector>

class TGR32_CoreProject;
class TGR32_TextLayer;
struct CsvTable;

// The column holding the path of each row's photo.
inline const QString kMergePhotoColumn = QStringLiteral("PHOTO");

// A text that would have to be set smaller than this fraction of the letter size the card's own
// text has in its layer does not fit the layer.
constexpr float kMergeMinShrink = 0.5f;

// Why a row cannot make a good card. Subject is the photo's path or the text's tag.
struct MergeProblem {
  enum Kind { MissingPhoto, UnreadablePhoto, NoPictureLayer, TextTooLarge } What;
  QString Subject;
  int Percent = 0;  // TextTooLarge: the letter size the text would need, in percent of the card's

  // In one line, for the command line.
  QString text() const;
  bool operator==(const MergeProblem&) const = default;
};
using MergeProblems = std::vector<MergeProblem>;

// Fills Project with row Row (from 0) of Table: every text layer whose tag names a column takes that
// field as its text, at the letter size and proportions of the card's own text, made smaller when
// it is larger than the layer's box (a fitted text's box shrinks about its centre to the new text,
// an unfitted one keeps its box and gets a smaller font); a non-empty PHOTO field (a path relative to TableFolder, or
// absolute) becomes the photo of the first picture layer, cropped as a placed photo is. Returns why
// the row cannot make a good card: a photo that is missing or unreadable, a text that does not fit
// its layer; empty when it can.
MergeProblems fillCardFromRow(TGR32_CoreProject& Project, const CsvTable& Table, int Row, const QString& TableFolder);

// How much Text must be set smaller than the layer's own text so that it fits the layer's box: 1
// when it fits at the same letter size, less when it is larger than the box.
float textShrink(const TGR32_TextLayer& Layer, const QString& Text);

// The file of each row's first sheet: FirstFile's folder and extension, its name followed by "_" and
// the row's field of NameColumn, or by the row number (1-based, padded so that the files sort in row
// order) when NameColumn is empty or the field holds nothing usable. Characters a file name cannot
// hold become "_"; names that would repeat (ignoring case) get "-2", "-3", ...
QStringList mergeFileNames(const CsvTable& Table, const QString& NameColumn, const QString& FirstFile);

// A field made safe as part of a file name: no path separators, control or reserved characters,
// no leading or trailing dots and spaces, at most 80 characters.
QString fileNamePart(const QString& Text);

// Rows "A-B", "A-" (A to the end) or "A", numbered from 1, into First and Last (from 0, Last clamped
// to the table's last row; a slice past RowCount is empty, Last < First). False with a message when
// the text is malformed or B < A.
bool parseRowRange(const QString& Text, int RowCount, int& First, int& Last, QString& Error);
