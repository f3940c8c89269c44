// Tables in CSV files, as spreadsheets save them: UTF-8 text with or without a byte-order mark, a
// header row naming the columns, fields separated by commas or semicolons (whichever the header row
// uses), fields in double quotes may hold separators and line breaks, and "" inside them is a quote.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <vector>

struct CsvTable {
  QStringList Header;
  std::vector<QStringList> Rows;  // each as many fields as the header
  std::vector<int> RowLines;      // the line of the file each row starts on, from 1

  // The index of the column named Name (compared exactly), or -1.
  int Column(const QString& Name) const { return Header.indexOf(Name); }
};

// Parses Data into Table; false with a message naming the line in Error. Empty lines are skipped; a
// row with more or fewer fields than the header, a quote left open, text after a closing quote,
// an empty or repeated column name and text that is not UTF-8 are errors.
bool parseCsv(const QByteArray& Data, CsvTable& Table, QString& Error);
// Reads and parses the file; false with a message naming the file in Error.
bool readCsvFile(const QString& Path, CsvTable& Table, QString& Error);
