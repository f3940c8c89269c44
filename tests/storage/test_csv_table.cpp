/*
 * Checks parseCsv and readCsvFile by feeding raw bytes and comparing the resulting CsvTable's
 * Header, Rows and RowLines, or, on refusal, the start of the error text. One parse fills a
 * caller-owned CsvTable and a QString error together and returns false when it refuses the input.
 */
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "storage/csv_table.h"

namespace {

// Parses Text expecting success and returns only the data rows. The header is copied out only when
// Header is non-null. A failed parse records a test failure but still returns whatever Rows holds.
std::vector<QStringList> rowsOf(const char* Text, QStringList* Header = nullptr) {
  CsvTable Table;
  QString Error;
  EXPECT_TRUE(parseCsv(QByteArray(Text), Table, Error)) << Text << " -> " << Error.toStdString();
  if (Header) *Header = Table.Header;
  return Table.Rows;
}

}  // namespace

TEST(CsvTable, ReadsWhatSpreadsheetsWrite) {
  // The separator may be a comma or a semicolon, and a comma inside a semicolon-separated field
  // stays text. LF and CRLF both end rows, blank lines are skipped, and a trailing separator with
  // no final break still yields an empty last field.
  const struct {
    const char* Name;
    const char* Text;
    QStringList Header;
    std::vector<QStringList> Rows;
  } Cases[] = {
      {"commas", "TO,FROM\nАнне,Оле\n", {"TO", "FROM"}, {{"Анне", "Оле"}}},
      {"semicolons with commas inside fields", "TO;CONTENT\nАнне;Счастья, здоровья\n", {"TO", "CONTENT"},
       {{"Анне", "Счастья, здоровья"}}},
      {"byte-order mark", "\xEF\xBB\xBFTO,FROM\r\nA,B\r\n", {"TO", "FROM"}, {{"A", "B"}}},
      {"quoted separator, quote and line break", "TO,CONTENT\n\"Ане, Пете\",\"Он сказал \"\"ура\"\"\nи ушёл\"\n",
       {"TO", "CONTENT"}, {{"Ане, Пете", "Он сказал \"ура\"\nи ушёл"}}},
      {"empty fields and lines, no final break", "TO,FROM\n\n,x\n\nA,", {"TO", "FROM"}, {{"", "x"}, {"A", ""}}},
      {"header names trimmed", " TO , FROM\nA,B", {"TO", "FROM"}, {{"A", "B"}}},
      {"header only", "TO\n", {"TO"}, {}},
  };
  for (const auto& Case : Cases) {
    QStringList Header;
    EXPECT_EQ(rowsOf(Case.Text, &Header), Case.Rows) << Case.Name;
    EXPECT_EQ(Header, Case.Header) << Case.Name;
  }
}

TEST(CsvTable, RowsRememberTheLineTheyStartOn) {
  CsvTable Table;
  QString Error;
  ASSERT_TRUE(parseCsv("TO,CONTENT\nA,\"two\r\nlines\"\n\nB,x\n", Table, Error)) << Error.toStdString();
  EXPECT_EQ(Table.RowLines, (std::vector<int>{2, 5}));
  // Column gives the zero-based index of a header name, or -1 on a miss, and the lookup is
  // case-sensitive.
  EXPECT_EQ(Table.Column("CONTENT"), 1);
  EXPECT_EQ(Table.Column("content"), -1);
}

TEST(CsvTable, BadTablesAreRefusedWithTheLine) {
  const struct {
    const char* Text;
    const char* Error;
  } Cases[] = {
      {"", "the file is empty"},
      {"\n\n", "the file is empty"},
      {"TO,FROM\nA,B\nC\n", "line 3: 1 fields, but the header names 2 columns"},
      {"TO,FROM\nA,B,C\n", "line 2: 3 fields, but the header names 2 columns"},
      {"TO,FROM\nA,\"open\nB,C\n", "line 2: a quoted field is not closed"},
      {"TO,FROM\n\"A\"x,B\n", "line 2: text after the closing quote of a field"},
      {"TO,,FROM\n", "line 1: column 2 has no name"},
      {"TO,TO\n", "line 1: the column TO is named twice"},
      {"TO\n\xFF\xFE\n", "the file is not UTF-8 text"},
  };
  for (const auto& Case : Cases) {
    CsvTable Table;
    QString Error;
    EXPECT_FALSE(parseCsv(QByteArray(Case.Text), Table, Error)) << Case.Text;
    EXPECT_TRUE(Error.startsWith(QString::fromUtf8(Case.Error))) << Case.Text << " -> " << Error.toStdString();
  }
}

TEST(CsvTable, FileErrorsNameTheFile) {
  QTemporaryDir Dir;
  CsvTable Table;
  QString Error;
  // A missing file fails before any parsing, and the message begins with the exact path given.
  EXPECT_FALSE(readCsvFile(Dir.filePath("none.csv"), Table, Error));
  EXPECT_TRUE(Error.startsWith(Dir.filePath("none.csv"))) << Error.toStdString();
}
