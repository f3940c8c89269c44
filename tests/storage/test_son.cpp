/*
 * Tests the SON tree, SonTag, and its XML form, SonDocument, plus loadSonFile. Children are
 * created through their parent, kept in creation order, linked through next() and parent(), and
 * destroyed with it. SonDocument writes each tag as an element with its value in a v attribute and
 * reads the reverse. Loading is bounded by maxDepth, maxAttributes and maxFileSize, and each
 * refused load in these tests leaves an empty root and a one-line error. A failed save keeps the
 * existing file.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "storage/son.h"
#include "test_support.h"

using vyx::SonDocument;
using vyx::SonTag;
using velmino::test::readFile;
using velmino::test::writeFile;

namespace {

// Compares two trees node by node in child order, recursively. ASSERT on the child count returns
// from this call before indexing past the shorter list, printing the failing tag's name.
void expectSameTree(const SonTag& expected, const SonTag& actual) {
  EXPECT_EQ(expected.name(), actual.name());
  EXPECT_EQ(expected.value(), actual.value());
  ASSERT_EQ(expected.children().size(), actual.children().size()) << expected.name().toStdString();
  for (size_t i = 0; i < expected.children().size(); ++i) {
    expectSameTree(*expected.children()[i], *actual.children()[i]);
  }
}

// A chain of nested tags, depth levels including the root.
QByteArray nestedXml(int depth) {
  // nestedXml(3) gives <a><a><a></a></a></a>, which is depth 3 counting the root.
  return QByteArray("<a>").repeated(depth) + QByteArray("</a>").repeated(depth);
}

// A root tag with count attributes a0="x", a1="x", ...
QByteArray manyAttributes(int count) {
  // manyAttributes(2) gives <Root a0="x" a1="x"/>. The names are all distinct, so only the count
  // can make a load fail.
  QByteArray xml("<Root");
  for (int i = 0; i < count; ++i) xml += " a" + QByteArray::number(i) + "=\"x\"";
  return xml + "/>";
}

void buildChain(SonTag& root, int depth) {
  SonTag* tag = &root;
  // Builds a single-child chain of depth levels counting root. Depth 1 adds nothing, and depth 3
  // adds two tags named a.
  for (int i = 1; i < depth; ++i) tag = tag->createTag(QStringLiteral("a"));
}

}  // namespace

TEST(SonTag, ChildrenKeepCreationOrderAndLinks) {
  SonTag root(QStringLiteral("Root"));
  // Duplicate names are allowed, and findTag returns the first match in creation order, or nullptr
  // when there is none. A tag created without arguments has an empty name and value.
  SonTag* first = root.createTag(QStringLiteral("Width"), QStringLiteral("210,5"));
  SonTag* second = root.createTag(QStringLiteral("Units"));
  SonTag* third = root.createTag(QStringLiteral("Width"), QStringLiteral("other"));
  SonTag* grandchild = second->createTag();

  EXPECT_EQ(root.firstTag(), first);
  EXPECT_EQ(first->next(), second);
  EXPECT_EQ(second->next(), third);
  EXPECT_EQ(third->next(), nullptr);
  EXPECT_EQ(grandchild->parent(), second);
  EXPECT_EQ(second->parent(), &root);
  EXPECT_TRUE(grandchild->name().isEmpty());
  EXPECT_TRUE(grandchild->value().isEmpty());
  EXPECT_EQ(root.findTag(QStringLiteral("Width")), first);
  EXPECT_EQ(root.findTag(QStringLiteral("Height")), nullptr);

  // After clear, a newly created child carries no stale next link.
  root.clear();
  EXPECT_EQ(root.firstTag(), nullptr);
  EXPECT_TRUE(root.children().empty());
  SonTag* again = root.createTag(QStringLiteral("New"));
  EXPECT_EQ(again->next(), nullptr);
}

TEST(SonTag, VeryDeepTreeIsDestroyedWithoutRecursion) {
  auto root = std::make_unique<SonTag>();
  // With 200000 nested levels, destruction must walk the chain iteratively, because recursive
  // destructors this deep would exhaust the stack.
  buildChain(*root, 200000);
  root.reset();  // would overflow the stack with recursive destruction
  SUCCEED();
}

TEST(SonDocument, WritesTagsAsElementsWithValueAttribute) {
  SonDocument doc;
  doc.root().setName(QStringLiteral("PageFormat"));
  doc.root().createTag(QStringLiteral("Width"), QStringLiteral("210,5"));
  doc.root().createTag(QStringLiteral("Empty"));
  // A tag with an empty value becomes an empty element without v, and a parsed element without v
  // reads as an empty value. Comments are skipped, so four nodes give three children.
  const QByteArray xml = doc.toBytes();
  EXPECT_TRUE(xml.contains("<PageFormat>")) << xml.constData();
  EXPECT_TRUE(xml.contains("<Width v=\"210,5\"/>")) << xml.constData();
  EXPECT_TRUE(xml.contains("<Empty/>")) << xml.constData();

  SonDocument read;
  ASSERT_TRUE(read.loadFromBytes(
      "<PageFormat><Width v=\"210,5\"/><Units v=\"1\"/><!-- note --><Plain/></PageFormat>"));
  EXPECT_EQ(read.root().name(), "PageFormat");
  ASSERT_EQ(read.root().children().size(), 3u);
  EXPECT_EQ(read.root().findTag(QStringLiteral("Units"))->value(), "1");
  EXPECT_EQ(read.root().findTag(QStringLiteral("Plain"))->value(), "");
}

TEST(SonDocument, AwkwardNamesAndValuesRoundTripExactly) {
  // Each text is used as a tag name, as a value, and as both at once. This covers names and values
  // XML cannot hold directly: empty or space-only, digit-first, colon, control characters, an
  // unpaired surrogate and U+FFFF. Save and load must give back the identical tree, so nothing may
  // be dropped or normalized.
  const QStringList texts = {
      QString(),
      QStringLiteral(" "),
      QStringLiteral("  leading and trailing  "),
      QStringLiteral("line\nbreak\r\nand\rreturn"),
      QStringLiteral("\ttab\t"),
      QStringLiteral("Привет, мир"),
      QStringLiteral("<tag> & \"quotes\" 'single' ]]>"),
      QStringLiteral("&amp; is not decoded twice"),
      QStringLiteral("_"),
      QStringLiteral("1starts with digit"),
      QStringLiteral("a:b"),
      QStringLiteral("xml"),
      QStringLiteral("Имя_тега"),
      QStringLiteral("emoji \U0001F600"),
      QString(QChar(0x0001)) + QStringLiteral("control") + QChar(0x001F),
      QString(QChar(0xD800)) + QStringLiteral("lone surrogate"),
      QString(QChar(0xFFFF)),
  };
  SonDocument doc;
  doc.root().setName(QStringLiteral("Root name with spaces"));
  doc.root().setValue(QStringLiteral("root\nvalue"));
  for (const QString& text : texts) {
    SonTag* asName = doc.root().createTag(text, QStringLiteral("x"));
    asName->createTag(QStringLiteral("Value"), text);
    doc.root().createTag(QStringLiteral("Both"), text)->createTag(text, text);
  }

  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("Awkward.son"));
  ASSERT_TRUE(doc.saveTo(path));
  SonDocument read;
  ASSERT_TRUE(read.loadFrom(path));
  expectSameTree(doc.root(), read.root());
  // Equal bytes from both documents also show that serialization is deterministic.
  EXPECT_EQ(read.toBytes(), doc.toBytes());
}

TEST(SonDocument, RefusesMalformedInput) {
  SonDocument good;
  good.root().setName(QStringLiteral("Root"));
  good.root().createTag(QStringLiteral("Child"), QStringLiteral("value"))->createTag(QStringLiteral("Inner"));
  const QByteArray saved = good.toBytes();

  // The vb cases show that undecodable base64 and an odd decoded length are both refused. The
  // depth and attribute cases sit just past each limit and far past it.
  const struct {
    const char* what;
    QByteArray bytes;
  } cases[] = {
      {"empty", QByteArray()},
      {"not XML", QByteArray("just some text")},
      {"binary", QByteArray("\x89PNG\r\n\x1a\n\0\0", 10)},
      {"truncated in a tag", saved.left(saved.indexOf("Inner") + 2)},
      {"truncated before the end", saved.left(saved.lastIndexOf("</Root>"))},
      {"mismatched end", QByteArray("<Root><A></B></Root>")},
      {"two roots", QByteArray("<Root/><Root/>")},
      {"doctype with entities", QByteArray("<!DOCTYPE Root [<!ENTITY e \"x\">]><Root v=\"&e;\"/>")},
      {"undeclared entity", QByteArray("<Root v=\"&nope;\"/>")},
      {"bad base64 value", QByteArray("<Root vb=\"@@@\"/>")},
      {"odd base64 length", QByteArray("<Root vb=\"QQ==\"/>")},
      {"too deep", nestedXml(SonDocument::maxDepth + 1)},
      {"absurdly deep", nestedXml(100000)},
      // The XML reader compares every attribute with every other: refused before it gets them.
      {"100000 attributes", manyAttributes(100000)},
      {"one attribute too many", manyAttributes(SonDocument::maxAttributes + 1)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Each document starts with an old tree, so these checks prove that a failed load clears it
    // rather than keeping the old or a partial tree.
    SonDocument doc;
    doc.root().setName(QStringLiteral("Old"));
    doc.root().createTag(QStringLiteral("OldChild"));
    EXPECT_FALSE(doc.loadFromBytes(c.bytes));
    EXPECT_TRUE(doc.root().name().isEmpty());
    EXPECT_TRUE(doc.root().children().empty());
    EXPECT_FALSE(doc.errorString().isEmpty());
    EXPECT_FALSE(doc.errorString().contains(u'\n'));
  }

  SonDocument deepest;
  // Exactly maxDepth loads, so the limit is inclusive, and a successful load leaves errorString
  // empty.
  EXPECT_TRUE(deepest.loadFromBytes(nestedXml(SonDocument::maxDepth)));
  EXPECT_TRUE(deepest.errorString().isEmpty());
  // Attributes are counted only in tags: '=' in values, comments and processing instructions is text.
  SonDocument equals;
  // Exactly maxAttributes in the root still loads with ten comment and processing-instruction
  // copies full of '=' after it. Many '=' inside one value count as nothing.
  EXPECT_TRUE(equals.loadFromBytes(manyAttributes(SonDocument::maxAttributes) +
                                   QByteArray("<!-- a=1 b=2 --><?pi a=1 b=2 c=3?>").repeated(10)));
  EXPECT_TRUE(equals.loadFromBytes("<Root v=\"a=b=c=d=e=f=g=h=i=j=k=l=m=n=o=p=q=r\"/>"));
}

TEST(SonDocument, RefusesAFileLargerThanTheCapBeforeReadingIt) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("Huge.son"));
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  ASSERT_TRUE(file.write("<Root v=\""));
  // The file is one byte over maxFileSize. The error must mention the size, which shows the
  // refusal came from the size check and not from parsing the unclosed attribute.
  ASSERT_TRUE(file.resize(SonDocument::maxFileSize + 1));  // sparse: no disk or memory taken
  file.close();
  SonDocument doc;
  EXPECT_FALSE(doc.loadFrom(path));
  EXPECT_TRUE(doc.errorString().contains(QStringLiteral("larger than")));
}

TEST(SonDocument, SaveRefusesTreeTooDeepToLoadBack) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("Deep.son"));
  ASSERT_TRUE(writeFile(path, "previous"));
  SonDocument doc;
  // A chain one level past maxDepth could not be loaded back, so toBytes returns empty bytes and
  // saveTo fails without touching the existing file.
  buildChain(doc.root(), SonDocument::maxDepth + 1);
  EXPECT_TRUE(doc.toBytes().isEmpty());
  EXPECT_FALSE(doc.saveTo(path));
  EXPECT_EQ(readFile(path), "previous");

  SonDocument fits;
  // A chain of exactly maxDepth saves and reloads.
  buildChain(fits.root(), SonDocument::maxDepth);
  ASSERT_TRUE(fits.saveTo(path));
  SonDocument read;
  EXPECT_TRUE(read.loadFrom(path));
}

TEST(SonDocument, FailedSaveKeepsTheOldFile) {
  QTemporaryDir dir;
  SonDocument doc;
  doc.root().setName(QStringLiteral("Root"));
  // A directory in the way cannot be replaced by a file, even for root.
  const QString blocked = dir.filePath(QStringLiteral("Blocked.son"));
  ASSERT_TRUE(QDir().mkpath(blocked + QStringLiteral("/inside")));
  EXPECT_FALSE(doc.saveTo(blocked));
  // The blocking folder and its content survive the failed save, and a missing parent folder also
  // fails.
  EXPECT_TRUE(QFileInfo(blocked + QStringLiteral("/inside")).isDir());
  EXPECT_FALSE(doc.saveTo(dir.filePath(QStringLiteral("missing/folder/File.son"))));
}

TEST(SonDocument, LoadSonFileChecksTheRootName) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("Folder.son"));
  SonDocument doc;
  doc.root().setName(QStringLiteral("TManagerFolder"));
  doc.root().createTag(QStringLiteral("Skin"), QStringLiteral("Blue"));
  ASSERT_TRUE(doc.saveTo(path));

  SonDocument read;
  // loadSonFile loads the file, then requires the given root name. On a mismatch it returns false,
  // names both roots in the error and leaves the tree empty.
  EXPECT_TRUE(vyx::loadSonFile(path, QStringLiteral("TManagerFolder"), read));
  EXPECT_EQ(read.root().findTag(QStringLiteral("Skin"))->value(), "Blue");
  EXPECT_FALSE(vyx::loadSonFile(path, QStringLiteral("TManagerPreset"), read));
  EXPECT_TRUE(read.errorString().contains(QStringLiteral("\"TManagerFolder\", not \"TManagerPreset\"")))
      << read.errorString().toStdString();
  EXPECT_TRUE(read.root().children().empty());
  // A missing file and a document cut off before its end tag both fail the same call.
  EXPECT_FALSE(vyx::loadSonFile(dir.filePath(QStringLiteral("Missing.son")), QStringLiteral("TManagerFolder"), read));
  EXPECT_FALSE(read.errorString().isEmpty());
  ASSERT_TRUE(writeFile(path, "<TManagerFolder><Skin v=\"Blue\">"));
  EXPECT_FALSE(vyx::loadSonFile(path, QStringLiteral("TManagerFolder"), read));
}
