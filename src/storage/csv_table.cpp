/*
 * Parses CSV bytes into a CsvTable. It decodes the bytes as UTF-8, dropping a leading byte-order
 * mark, and takes the separator from the header row. CsvScanner then walks the text one character
 * at a time and hands out one row at a time, with the line each row starts on. parseCsv treats the
 * first row as the header, trims and checks its names, and requires every later row to have that
 * many fields. readCsvFile adds opening the file, a size limit and the path as a prefix on every
 * error message.
 */
#include "storage/csv_table.h"

#include <QFile>
#include <QStringDecoder>

namespace {

// A file larger than this is not a table of cards.
constexpr qint64 kMaxCsvBytes = 64 * 1024 * 1024;

// The separator of the header row: the semicolon when it has more of them outside quotes than
// commas, else the comma.
QChar headerSeparator(const QString& Text) {
  // Only the first line counts: the loop stops at the first line break outside quotes. For
  // example, the header a;b;c,d gives 2 semicolons against 1 comma and picks ';'. A tie, such as a
  // header with no separators at all, picks ','.
  int Commas = 0, Semicolons = 0;
  bool Quoted = false;
  for (const QChar C : Text) {
    // A doubled quote inside a quoted name toggles twice, so the quoted state comes out unchanged.
    if (C == '"') Quoted = !Quoted;
    if (!Quoted && (C == '\n' || C == '\r')) break;
    if (!Quoted && C == ',') ++Commas;
    if (!Quoted && C == ';') ++Semicolons;
  }
  return Semicolons > Commas ? QChar(';') : QChar(',');
}

// Splits the text into rows of fields, character by character.
class CsvScanner {
 public:
  // Holds only a reference to Text, so the text must outlive the scanner. In parseCsv it is a
  // local that lives for the whole loop.
  CsvScanner(const QString& Text, QChar Separator) : FText(Text), FSeparator(Separator) {}

  // The next row with the line it starts on; false at the end of the text or on an error.
  bool next(QStringList& Fields, int& Line, QString& Error) {
    // Blank lines before a row give no row at all. A line holding only spaces is not blank, so it
    // yields a row with one field.
    skipEmptyLines();
    // End of text returns false with Error untouched, so callers tell a clean end from a failure
    // by whether Error is empty.
    if (FPos >= FText.size()) return false;
    Line = FLine;
    Fields.clear();
    for (;;) {
      QString Field;
      if (!readField(Field, Error)) return false;
      Fields << Field;
      // The last row needs no line break after it.
      if (FPos >= FText.size()) return true;
      // A field stops only at a separator or a line break, and readQuoted fails on anything else,
      // so C is one of those two.
      const QChar C = FText[FPos++];
      // A trailing separator still yields a last, empty field: a,b, gives three fields, because
      // the next readField reads nothing and then hits the end.
      if (C == FSeparator) continue;
      endLine(C);
      return true;
    }
  }

 private:
  bool atLineEnd(qsizetype Pos) const { return FText[Pos] == '\n' || FText[Pos] == '\r'; }

  // Consumes the line break that starts with C (CR LF counts once).
  void endLine(QChar C) {
    // A lone CR also ends a line; CR LF is consumed as a single break so that it advances FLine
    // only once.
    if (C == '\r' && FPos < FText.size() && FText[FPos] == '\n') ++FPos;
    ++FLine;
  }

  void skipEmptyLines() {
    while (FPos < FText.size() && atLineEnd(FPos)) endLine(FText[FPos++]);
  }

  bool readField(QString& Field, QString& Error) {
    // A quote opens a quoted field only as the field's first character; a quote later in an
    // unquoted field is kept as ordinary text.
    if (FPos < FText.size() && FText[FPos] == '"') return readQuoted(Field, Error);
    while (FPos < FText.size() && FText[FPos] != FSeparator && !atLineEnd(FPos)) Field += FText[FPos++];
    return true;
  }

  bool readQuoted(QString& Field, QString& Error) {
    // Kept so that an unclosed quote is reported at the line where it opened, since FLine keeps
    // moving past the line breaks inside the field.
    const int Opened = FLine;
    ++FPos;
    for (;;) {
      if (FPos >= FText.size()) {
        Error = QStringLiteral("line %1: a quoted field is not closed").arg(Opened);
        return false;
      }
      const QChar C = FText[FPos++];
      if (C != '"') {
        // Counts the line breaks inside the field the same way endLine does: each LF, and each CR
        // that is not followed by LF, so CR LF counts once.
        if (C == '\n' || (C == '\r' && (FPos >= FText.size() || FText[FPos] != '\n'))) ++FLine;
        Field += C;
      } else if (FPos < FText.size() && FText[FPos] == '"') {
        Field += C;
        ++FPos;
      } else {
        break;
      }
    }
    // After the closing quote only a separator, a line break or the end of the text may follow;
    // "ab"c is an error.
    if (FPos < FText.size() && FText[FPos] != FSeparator && !atLineEnd(FPos)) {
      Error = QStringLiteral("line %1: text after the closing quote of a field").arg(FLine);
      return false;
    }
    return true;
  }

  const QString& FText;
  const QChar FSeparator;
  qsizetype FPos = 0;
  int FLine = 1;
};

// Expects names that are already trimmed. indexOf returns the first exact, case-sensitive match,
// so the second of two equal names is the one reported.
bool checkHeader(const QStringList& Header, QString& Error) {
  for (int I = 0; I < Header.size(); ++I) {
    if (Header[I].trimmed().isEmpty()) {
      Error = QStringLiteral("line 1: column %1 has no name").arg(I + 1);
      return false;
    }
    if (Header.indexOf(Header[I]) != I) {
      Error = QStringLiteral("line 1: the column %1 is named twice").arg(Header[I]);
      return false;
    }
  }
  return true;
}

}  // namespace

bool parseCsv(const QByteArray& Data, CsvTable& Table, QString& Error) {
  // Cleared first. On failure Table can still hold the header and the rows accepted before the
  // error.
  Table = {};
  // The decoder is stateless and is used for a single call, so hasError covers the whole buffer.
  QStringDecoder Decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  const QString Text = Decoder(Data.startsWith("\xEF\xBB\xBF") ? Data.mid(3) : Data);
  if (Decoder.hasError()) {
    Error = QStringLiteral("the file is not UTF-8 text");
    return false;
  }
  CsvScanner Scanner(Text, headerSeparator(Text));
  int Line = 0;
  // False with an empty Error means the text held no row at all, only nothing or blank lines.
  if (!Scanner.next(Table.Header, Line, Error)) {
    if (Error.isEmpty()) Error = QStringLiteral("the file is empty: it needs a header row naming the columns");
    return false;
  }
  // Only header names are trimmed; data fields keep their spaces.
  for (QString& Name : Table.Header) Name = Name.trimmed();
  if (!checkHeader(Table.Header, Error)) return false;
  QStringList Fields;
  // The loop ends either at the end of the text, leaving Error empty, or on a scanner error that
  // has set Error.
  while (Scanner.next(Fields, Line, Error)) {
    if (Fields.size() != Table.Header.size()) {
      Error = QStringLiteral("line %1: %2 fields, but the header names %3 columns")
                  .arg(Line)
                  .arg(Fields.size())
                  .arg(Table.Header.size());
      return false;
    }
    Table.Rows.push_back(Fields);
    Table.RowLines.push_back(Line);
  }
  return Error.isEmpty();
}

bool readCsvFile(const QString& Path, CsvTable& Table, QString& Error) {
  QFile File(Path);
  if (!File.open(QIODevice::ReadOnly)) {
    Error = QStringLiteral("%1: %2").arg(Path, File.errorString());
    return false;
  }
  // The size is checked before readAll, so an oversized file is never loaded into memory.
  if (File.size() > kMaxCsvBytes) {
    // kMaxCsvBytes / (1024 * 1024) gives 64 for the message.
    Error = QStringLiteral("%1: larger than %2 MB").arg(Path).arg(kMaxCsvBytes / (1024 * 1024));
    return false;
  }
  if (parseCsv(File.readAll(), Table, Error)) return true;
  // Parse errors name only a line, so the path is put in front of them.
  Error = Path + QStringLiteral(": ") + Error;
  return false;
}
