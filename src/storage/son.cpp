/*
 * Holds tag trees and their XML form. Each SonTag owns its children through unique_ptr and keeps
 * raw parent and next-sibling pointers that the non-recursive walks follow. When writing, a name
 * outside the plain subset becomes element "_" with the real name in n or nb, and a value goes
 * into v or vb, the "b" forms holding Base64 of little-endian UTF-16 units. loadFromBytes
 * pre-scans the bytes for attribute counts, then builds the tree with QXmlStreamReader under a
 * depth limit and refuses a DTD. loadSonFile adds a check of the root name, and readSonFile
 * catches EConvertError raised by its reader.
 */
#include "storage/son.h"

#include "storage/folders.h"
#include "storage/son_reader.h"
#include "storage/text_values.h"

#include <QFile>
#include <QSaveFile>
#include <QXmlStreamReader>
#include <algorithm>
#include <utility>

namespace vyx {

SonTag::SonTag(const QString& name, const QString& value) : name_(name), value_(value) {}

SonTag::~SonTag() { clear(); }

SonTag* SonTag::createTag(const QString& name, const QString& value) {
  auto tag = std::make_unique<SonTag>(name, value);
  tag->parent_ = this;
  SonTag* created = tag.get();
  // Links the previous last child to the new one; toBytes moves from one sibling to the next
  // through these links.
  if (!children_.empty()) children_.back()->next_ = created;
  children_.push_back(std::move(tag));
  return created;
}

SonTag* SonTag::findTag(const QString& name) const {
  for (const auto& child : children_) {
    if (child->name_ == name) return child.get();
  }
  return nullptr;
}

void SonTag::clear() {
  // Take whole subtrees out before they are destroyed, so destruction never recurses.
  std::vector<std::unique_ptr<SonTag>> pending = std::move(children_);
  // A moved-from vector is valid but unspecified, so it is emptied explicitly.
  children_.clear();
  while (!pending.empty()) {
    std::unique_ptr<SonTag> tag = std::move(pending.back());
    pending.pop_back();
    // The grandchildren move into pending before this tag is destroyed, so every tag dies
    // childless and its destructor's clear does no deep work.
    for (auto& child : tag->children_) pending.push_back(std::move(child));
    tag->children_.clear();
  }
}

namespace {

// Element name used for any tag whose name is not plain; the real name then travels in the n or nb
// attribute.
const QString kEscapedElement = QStringLiteral("_");

// Our own conservative subset of XML names: ASCII letters, digits, '_', '-', '.' and Cyrillic letters,
// not starting with a digit, '-' or '.'. Anything else is stored in the escaped form.
bool isPlainNameChar(QChar c, bool first) {
  const char16_t u = c.unicode();
  if ((u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || u == '_') return true;
  // Only letters of the Cyrillic block count; its other code points are escaped.
  if (u >= 0x0400 && u <= 0x04FF) return c.isLetter();
  return !first && ((u >= '0' && u <= '9') || u == '-' || u == '.');
}

bool isPlainName(const QString& name) {
  // An empty name and a literal "_" are escaped, so that on reading "_" with n or nb is never
  // confused with a tag that is really named "_".
  if (name.isEmpty() || name == kEscapedElement) return false;
  for (qsizetype i = 0; i < name.size(); ++i) {
    if (!isPlainNameChar(name[i], i == 0)) return false;
  }
  return true;
}

// True when every UTF-16 unit can be written as an XML 1.0 character (surrogates only in pairs).
bool isXmlText(const QString& text) {
  for (qsizetype i = 0; i < text.size(); ++i) {
    const char16_t u = text[i].unicode();
    if (QChar::isHighSurrogate(u)) {
      if (i + 1 >= text.size() || !QChar::isLowSurrogate(text[i + 1].unicode())) return false;
      ++i;
    } else if (QChar::isLowSurrogate(u)) {
      return false;
    } else if (u < 0x20 ? (u != '\t' && u != '\n' && u != '\r') : (u == 0xFFFE || u == 0xFFFF)) {
      return false;
    }
  }
  return true;
}

// Text that XML cannot carry is stored as Base64 of its UTF-16 units.
QByteArray utf16ToBase64(const QString& text) {
  // Low byte first. For example, "A" (0x0041) becomes the bytes 41 00 and the Base64 "QQA=".
  QByteArray raw;
  raw.reserve(text.size() * 2);
  for (QChar c : text) {
    raw.append(char(c.unicode() & 0xFF));
    raw.append(char(c.unicode() >> 8));
  }
  return raw.toBase64();
}

bool base64ToUtf16(QStringView base64, QString& text) {
  const auto decoded =
      QByteArray::fromBase64Encoding(base64.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
  // An odd byte count cannot be whole UTF-16 units. Unpaired surrogates are accepted here, since
  // only they need this form.
  if (!decoded || decoded.decoded.size() % 2 != 0) return false;
  const QByteArray& raw = decoded.decoded;
  text.resize(raw.size() / 2);
  for (qsizetype i = 0; i < text.size(); ++i) {
    text[i] = QChar(char16_t(quint8(raw[2 * i]) | (quint8(raw[2 * i + 1]) << 8)));
  }
  return true;
}

// Escapes an attribute value; line breaks and tabs become character references because parsers
// normalise literal ones to spaces.
void appendEscaped(QByteArray& out, const QString& text) {
  QString escaped;
  escaped.reserve(text.size());
  for (QChar c : text) {
    switch (c.unicode()) {
      case '&': escaped += QLatin1String("&amp;"); break;
      case '<': escaped += QLatin1String("&lt;"); break;
      case '>': escaped += QLatin1String("&gt;"); break;
      case '"': escaped += QLatin1String("&quot;"); break;
      case '\n': escaped += QLatin1String("&#10;"); break;
      case '\r': escaped += QLatin1String("&#13;"); break;
      case '\t': escaped += QLatin1String("&#9;"); break;
      default: escaped += c;
    }
  }
  out += escaped.toUtf8();
}

void appendAttribute(QByteArray& out, const char* plainKey, const char* base64Key, const QString& text) {
  // Only v is skipped when empty: a missing attribute reads back as an empty string. An empty name
  // is still written as n="".
  if (text.isEmpty() && qstrcmp(plainKey, "v") == 0) return;  // no v means an empty value
  out += ' ';
  // Each attribute takes the Base64 key only when the text holds characters XML cannot carry, and
  // the plain key otherwise.
  if (isXmlText(text)) {
    out += plainKey;
    out += "=\"";
    appendEscaped(out, text);
  } else {
    out += base64Key;
    out += "=\"";
    out += utf16ToBase64(text);
  }
  out += '"';
}

QByteArray elementName(const SonTag& tag) {
  return isPlainName(tag.name()) ? tag.name().toUtf8() : kEscapedElement.toUtf8();
}

void appendOpening(QByteArray& out, const SonTag& tag, int depth) {
  out += QByteArray(depth, ' ');
  out += '<';
  out += elementName(tag);
  // A name that is not plain appears twice: as the element "_" and in the n or nb attribute.
  if (!isPlainName(tag.name())) appendAttribute(out, "n", "nb", tag.name());
  appendAttribute(out, "v", "vb", tag.value());
  // A tag without children is written self-closing and gets no appendClosing call.
  out += tag.children().empty() ? "/>\n" : ">\n";
}

void appendClosing(QByteArray& out, const SonTag& tag, int depth) {
  out += QByteArray(depth, ' ');
  out += "</";
  out += elementName(tag);
  out += ">\n";
}

// Reads the text of a plain or Base64 attribute; false for malformed Base64.
bool readAttribute(const QXmlStreamAttributes& attributes, const QString& plainKey,
                   const QString& base64Key, QString& text) {
  // When both forms are present, the Base64 attribute wins.
  if (attributes.hasAttribute(base64Key)) return base64ToUtf16(attributes.value(base64Key), text);
  text = attributes.value(plainKey).toString();
  return true;
}

bool readTag(const QXmlStreamReader& reader, SonTag& tag) {
  const QXmlStreamAttributes attributes = reader.attributes();
  QString name = reader.qualifiedName().toString();
  // An element "_" with neither n nor nb keeps the name "_".
  if (name == kEscapedElement && (attributes.hasAttribute(QStringLiteral("n")) ||
                                  attributes.hasAttribute(QStringLiteral("nb")))) {
    if (!readAttribute(attributes, QStringLiteral("n"), QStringLiteral("nb"), name)) return false;
  }
  QString value;
  if (!readAttribute(attributes, QStringLiteral("v"), QStringLiteral("vb"), value)) return false;
  tag.setName(name);
  tag.setValue(value);
  return true;
}

// The most attributes any start tag of the text has, counted in one pass: an attribute is a '='
// outside quotes inside a tag; comments, processing instructions and CDATA are skipped.
int mostAttributes(const QByteArray& xml) {
  int most = 0;
  int count = 0;
  bool inTag = false;
  char quote = 0;
  for (qsizetype i = 0; i < xml.size(); ++i) {
    const char c = xml[i];
    if (quote) {
      if (c == quote) quote = 0;
    } else if (!inTag) {
      if (c != '<') continue;
      // Comments, processing instructions and CDATA sections are jumped over whole, so any '='
      // inside them is not counted.
      const QByteArray skipTo = xml.mid(i, 4) == "<!--"        ? "-->"
                                : xml.mid(i, 2) == "<?"        ? "?>"
                                : xml.mid(i, 9) == "<![CDATA[" ? "]]>"
                                                               : QByteArray();
      if (skipTo.isEmpty()) {
        inTag = true;
        count = 0;
      } else {
        const qsizetype end = xml.indexOf(skipTo, i + 2);
        // With no terminator the rest cannot hold a counted tag, so the scan stops with the count
        // so far.
        if (end < 0) break;
        i = end + skipTo.size() - 1;
      }
    } else if (c == '"' || c == '\'') {
      quote = c;
    } else if (c == '=') {
      most = std::max(most, ++count);
    } else if (c == '>') {
      inTag = false;
    }
  }
  return most;
}

QString parseError(const QXmlStreamReader& reader) {
  return QStringLiteral("not a well-formed document (line %1: %2)").arg(reader.lineNumber()).arg(reader.errorString());
}

// Parses xml into root; the reason of a failure goes to error.
bool parse(const QByteArray& xml, SonTag& root, QString& error) {
  QXmlStreamReader reader(xml);
  // Without namespace processing a name containing ':' is taken verbatim as the qualified name.
  reader.setNamespaceProcessing(false);
  SonTag* current = nullptr;
  int depth = 0;
  bool seenRoot = false;
  while (!reader.atEnd()) {
    switch (reader.readNext()) {
      case QXmlStreamReader::DTD:
        // We never write one; entity declarations are not welcome.
        error = QStringLiteral("a document type declaration is not allowed");
        return false;
      case QXmlStreamReader::StartElement: {
        // The root is level 1, so a tag at level 513 is refused.
        if (++depth > SonDocument::maxDepth) {
          error = QStringLiteral("tags nested deeper than %1 levels").arg(SonDocument::maxDepth);
          return false;
        }
        SonTag* tag = current ? current->createTag() : &root;
        // tag is &root here, and the check runs before readTag, so a second top-level element
        // never overwrites the root already read.
        if (!current && seenRoot) {
          error = QStringLiteral("more than one root tag");
          return false;
        }
        seenRoot = true;
        if (!readTag(reader, *tag)) {
          error = QStringLiteral("malformed Base64 text at line %1").arg(reader.lineNumber());
          return false;
        }
        current = tag;
        break;
      }
      case QXmlStreamReader::EndElement:
        --depth;
        // Leaving the root sets current back to nullptr, so any further top-level element is
        // refused as a second root.
        current = current->parent();
        break;
      default:
        break;
    }
  }
  if (reader.hasError()) {
    error = parseError(reader);
  } else if (!seenRoot) {
    error = QStringLiteral("no root tag");
  }
  return error.isEmpty();
}

}  // namespace

// Resets the tree and records the message. loadFromBytes calls it with an empty message first, so
// errorString is empty after a successful load.
bool SonDocument::fail(const QString& error) {
  root_.clear();
  root_.setName({});
  root_.setValue({});
  error_ = error;
  return false;
}

bool SonDocument::loadFromBytes(const QByteArray& xml) {
  fail({});
  // Runs before the XML reader sees the bytes, so a tag with very many attributes never reaches
  // it.
  if (mostAttributes(xml) > maxAttributes) {
    return fail(QStringLiteral("a tag with more than %1 attributes").arg(maxAttributes));
  }
  QString error;
  // A failed parse leaves a partial tree, and fail clears it.
  return parse(xml, root_, error) || fail(error);
}

QByteArray SonDocument::toBytes() const {
  QByteArray out("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n");
  // Depth-first walk without recursion; a tag is closed once its last child is done.
  std::vector<const SonTag*> open;
  const SonTag* tag = &root_;
  while (tag) {
    // open.size() is the depth of the tag about to be written; at maxDepth the result is empty,
    // which saveTo treats as a failure.
    if (int(open.size()) >= maxDepth) return {};
    appendOpening(out, *tag, int(open.size()));
    if (!tag->children().empty()) {
      open.push_back(tag);
      tag = tag->firstTag();
      continue;
    }
    // Climbs out of finished subtrees. For a root with children A and B, after B it pops the root
    // and writes </root>, leaving open empty.
    while (tag && !tag->next() && !open.empty()) {
      tag = open.back();
      open.pop_back();
      appendClosing(out, *tag, int(open.size()));
    }
    // An empty open means the root itself is done, which also covers a root that has no children.
    tag = open.empty() ? nullptr : tag->next();
  }
  return out;
}

bool SonDocument::loadFrom(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return fail(file.errorString());
  if (file.size() > maxFileSize) {
    // maxFileSize >> 20 gives 32 for the message.
    return fail(QStringLiteral("larger than %1 MB").arg(maxFileSize >> 20));
  }
  // The read is capped at maxFileSize + 1 bytes, even though the size was checked above.
  return loadFromBytes(file.read(maxFileSize + 1));
}

bool SonDocument::saveTo(const QString& path) const {
  const QByteArray bytes = toBytes();
  // Empty bytes mean the tree was too deep to write, so nothing is written and any existing file
  // is kept.
  if (bytes.isEmpty()) return false;
  return writeFileAtomically(path, bytes);
}

bool loadSonFile(const QString& path, const QString& expectedRoot, SonDocument& doc) {
  if (!doc.loadFrom(path)) return false;
  if (doc.root().name() == expectedRoot) return true;
  const QString root = doc.root().name();
  // Using fail clears the tree, so a document with the wrong root is left empty like any other
  // failed load.
  return doc.fail(QStringLiteral("its root tag is \"%1\", not \"%2\"").arg(root, expectedRoot));
}

bool readSonFile(const QString& path, const QString& expectedRoot, const std::function<void(SonTag&)>& read,
                 QString& error) {
  // Cleared first, so a true result always comes with an empty error.
  error.clear();
  SonDocument doc;
  if (!loadSonFile(path, expectedRoot, doc)) {
    error = QStringLiteral("%1: %2").arg(path, doc.errorString());
    return false;
  }
  try {
    read(doc.root());
  } catch (const EConvertError& failure) {
    error = QStringLiteral("%1: malformed value: %2").arg(path, QString::fromUtf8(failure.what()));
    return false;
  }
  return true;
}

}  // namespace vyx
