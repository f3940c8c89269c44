// Reading a son file whose values may be malformed, without letting the conversion error escape:
// the one way the start-up files and the content descriptions are read.
#pragma once

#include <QString>
#include <functional>

namespace vyx {

class SonTag;

// Loads path, accepts it only when its root is named expectedRoot, and hands the root to read. False
// when the file is missing, unreadable, not well-formed, has another root, or read throws
// EConvertError on a malformed value; error then says why in one line that names the file (and is
// emptied on success). read should work on a copy and commit at its end, so that a false result
// leaves its target as it was.
bool readSonFile(const QString& path, const QString& expectedRoot, const std::function<void(SonTag&)>& read,
                 QString& error);

}  // namespace vyx
