// Tag-tree documents ("son" files): a tree of named tags with text values, stored as UTF-8 XML.
#pragma once

#include <QByteArray>
#include <QString>
#include <memory>
#include <vector>

namespace vyx {

// A tag: a name, a value and ordered children that it owns. Children are only ever appended or cleared,
// so sibling links stay valid for the life of the tags.
class SonTag {
 public:
  explicit SonTag(const QString& name = {}, const QString& value = {});
  SonTag(const SonTag&) = delete;
  SonTag& operator=(const SonTag&) = delete;
  ~SonTag();

  const QString& name() const { return name_; }
  void setName(const QString& name) { name_ = name; }
  const QString& value() const { return value_; }
  void setValue(const QString& value) { value_ = value; }

  // Appends a new tag as the last child and returns it.
  SonTag* createTag(const QString& name = {}, const QString& value = {});
  SonTag* firstTag() const { return children_.empty() ? nullptr : children_.front().get(); }
  SonTag* next() const { return next_; }
  SonTag* parent() const { return parent_; }
  const std::vector<std::unique_ptr<SonTag>>& children() const { return children_; }
  // First child with that name, or nullptr.
  SonTag* findTag(const QString& name) const;
  // Removes all children (without recursion, so very deep trees cannot overflow the stack).
  void clear();

 private:
  QString name_;
  QString value_;
  SonTag* parent_ = nullptr;
  SonTag* next_ = nullptr;
  std::vector<std::unique_ptr<SonTag>> children_;
};

// A document: one root tag. Files deeper than maxDepth levels are refused on load and on save; on
// load also files larger than maxFileSize and elements with more than maxAttributes attributes (we
// write at most two), which the XML reader would check against each other at quadratic cost.
class SonDocument {
 public:
  static constexpr int maxDepth = 512;
  static constexpr qint64 maxFileSize = qint64(32) << 20;
  static constexpr int maxAttributes = 16;

  SonTag& root() { return root_; }
  const SonTag& root() const { return root_; }

  // False for a missing or unreadable file, or one that is not a well-formed son document.
  bool loadFrom(const QString& path);
  // Writes atomically: on failure returns false and leaves any previous file intact.
  bool saveTo(const QString& path) const;
  // Replaces the tree with the parsed bytes; on false the tree is left empty.
  bool loadFromBytes(const QByteArray& xml);
  // Why the last load failed, in words; empty after one that succeeded.
  const QString& errorString() const { return error_; }
  // The document as XML; empty when the tree is deeper than maxDepth.
  QByteArray toBytes() const;

 private:
  friend bool loadSonFile(const QString& path, const QString& expectedRoot, SonDocument& doc);
  bool fail(const QString& error);

  SonTag root_;
  QString error_;
};

// Reads a son file and accepts it only when it parses and its root is named expectedRoot; on false
// doc.errorString() says why.
bool loadSonFile(const QString& path, const QString& expectedRoot, SonDocument& doc);

}  // namespace vyx
