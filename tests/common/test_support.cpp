/*
 * Test helpers for files and PDFs: they build paths into the test data folder, write and read
 * whole files, and scan a PDF's text for its page count and its first media box.
 */
#include "test_support.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <cmath>

namespace velmino::test {

QString dataPath(const QString& name) {
#ifdef VELMINO_TEST_DATA
  // Without VELMINO_TEST_DATA the name comes back unchanged, so it resolves against the working
  // folder.
  return QStringLiteral(VELMINO_TEST_DATA) + '/' + name;
#else
  return name;
#endif
}

bool writeFile(const QString& path, const QByteArray& bytes) {
  QDir().mkpath(QFileInfo(path).absolutePath());
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
  // Truncate drops any old contents, and the result is true only when every byte was written.
  return file.write(bytes) == bytes.size();
}

QByteArray readFile(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  return file.readAll();
}

PdfFacts readPdfFacts(const QString& path) {
  const QString text = QString::fromLatin1(readFile(path));
  PdfFacts facts;
  // The "[^s]" excludes "/Type /Pages" tree nodes, so only leaf pages are counted.
  facts.Pages = int(text.count(QRegularExpression(QStringLiteral("/Type\\s*/Page[^s]"))));
  QStringList box;
  const QString numbers = QRegularExpression(QStringLiteral("/MediaBox\\s*\\[([^\\]]*)\\]")).match(text).captured(1);
  // Only the first MediaBox is read, and each number is rounded, so "0 0 595.28 841.89" becomes "0
  // 0 595 842".
  for (const QString& number : numbers.split(' ', Qt::SkipEmptyParts)) box << QString::number(std::lround(number.toDouble()));
  facts.MediaBox = box.join(' ');
  return facts;
}

}  // namespace velmino::test
