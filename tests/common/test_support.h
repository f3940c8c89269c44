// Small helpers shared by the tests.
#pragma once

#include <QString>
#include <QTemporaryDir>

namespace velmino::test {

// Path of a file in tests/data.
QString dataPath(const QString& name);

// Writes bytes to a file, creating its folder; returns false on failure.
bool writeFile(const QString& path, const QByteArray& bytes);

// Reads a whole file; empty when it cannot be read.
QByteArray readFile(const QString& path);

// The page count of a PDF and the box of its first page in whole points ("0 0 595 842"), read from
// its plain-text objects (as Qt and Ghostscript write them).
struct PdfFacts {
  int Pages = 0;
  QString MediaBox;
  bool operator==(const PdfFacts&) const = default;
};
PdfFacts readPdfFacts(const QString& path);

}  // namespace velmino::test
