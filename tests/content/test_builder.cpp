// The builder of the content library: the same inputs give the same bytes, and a file from a source
// that the licence list does not name is refused. Reduced builds keep these quick.
#include <gtest/gtest.h>

#include <QDirIterator>
#include <QTemporaryDir>

#include "content_build.h"
#include "test_support.h"

namespace {

ContentReport buildReduced(const QString& Source, const QString& Output) {
  ContentOptions Options;
  Options.SourceFolder = Source;
  Options.OutputFile = Output;
  Options.DepFile = Output + ".d";
  Options.Reduced = true;
  return buildContent(Options);
}

// content/ copied so that a test may change its licence list.
bool copyContent(const QString& Into) {
  const QString From = QStringLiteral(VELMINO_CONTENT_SOURCE);
  QDirIterator It(From, QDir::Files, QDirIterator::Subdirectories);
  while (It.hasNext()) {
    const QString File = It.next();
    if (!velmino::test::writeFile(Into + File.mid(From.size()), velmino::test::readFile(File))) return false;
  }
  return true;
}

TEST(ContentBuilder, SameInputsGiveTheSameBytes) {
  QTemporaryDir Out;
  const ContentReport First = buildReduced(QStringLiteral(VELMINO_CONTENT_SOURCE), Out.filePath("first.cdf"));
  ASSERT_TRUE(First.Ok) << First.Errors.join('\n').toStdString();
  const ContentReport Second = buildReduced(QStringLiteral(VELMINO_CONTENT_SOURCE), Out.filePath("second.cdf"));
  ASSERT_TRUE(Second.Ok) << Second.Errors.join('\n').toStdString();
  EXPECT_EQ(First.Files, Second.Files);
  const QByteArray Bytes = velmino::test::readFile(Out.filePath("first.cdf"));
  EXPECT_FALSE(Bytes.isEmpty());
  EXPECT_TRUE(Bytes == velmino::test::readFile(Out.filePath("second.cdf")));
  // The dependency file names the sources read, so that a changed one rebuilds the library.
  const QString Depends = QString::fromUtf8(velmino::test::readFile(Out.filePath("first.cdf.d")));
  EXPECT_TRUE(Depends.contains(QStringLiteral(VELMINO_CONTENT_SOURCE "/LICENSES.md")));
  EXPECT_TRUE(Depends.contains(QStringLiteral(VELMINO_CONTENT_SOURCE "/clipart.txt")));
}

TEST(ContentBuilder, FileFromAnUnlistedSourceIsRefused) {
  QTemporaryDir Source, Out;
  ASSERT_TRUE(copyContent(Source.path()));
  const QString Table = Source.filePath("LICENSES.md");
  QStringList Kept;
  for (const QString& Line : QString::fromUtf8(velmino::test::readFile(Table)).split(u'\n')) {
    if (!Line.contains(QStringLiteral("/usr/share/openclipart"))) Kept << Line;
  }
  ASSERT_TRUE(velmino::test::writeFile(Table, Kept.join(u'\n').toUtf8()));

  const ContentReport Report = buildReduced(Source.path(), Out.filePath("Data.cdf"));
  EXPECT_FALSE(Report.Ok);
  const QStringList Refused = Report.Errors.filter(QStringLiteral("/usr/share/openclipart/"));
  ASSERT_FALSE(Refused.isEmpty()) << Report.Errors.join('\n').toStdString();
  EXPECT_TRUE(Refused.first().contains(QStringLiteral("LICENSES.md")));
  EXPECT_FALSE(QFileInfo::exists(Out.filePath("Data.cdf")));
}

}  // namespace
