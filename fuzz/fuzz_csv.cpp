// Feeds arbitrary bytes to the CSV reader. Whatever it reads has rows as wide as the header and row
// lines in order, and written back with every field quoted it reads again as the same table.
#include <cstdint>
#include <cstdlib>

#include "storage/csv_table.h"

namespace {

QByteArray quotedLine(const QStringList& Fields) {
  QStringList Quoted;
  for (QString Field : Fields) Quoted << '"' + Field.replace('"', QStringLiteral("\"\"")) + '"';
  return Quoted.join(',').toUtf8() + '\n';
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  CsvTable Table;
  QString Error;
  if (!parseCsv(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)), Table, Error)) {
    if (Error.isEmpty()) std::abort();  // a refusal always says why
    return 0;
  }
  if (Table.Rows.size() != Table.RowLines.size()) std::abort();
  QByteArray Written = quotedLine(Table.Header);
  for (std::size_t I = 0; I < Table.Rows.size(); ++I) {
    if (Table.Rows[I].size() != Table.Header.size()) std::abort();
    if (I > 0 && Table.RowLines[I] <= Table.RowLines[I - 1]) std::abort();
    Written += quotedLine(Table.Rows[I]);
  }
  CsvTable Again;
  if (!parseCsv(Written, Again, Error)) std::abort();
  if (Again.Header != Table.Header || Again.Rows != Table.Rows) std::abort();
  return 0;
}
