// Feeds arbitrary bytes to the son parser. Whatever loads must save, load again and save to the same
// bytes; the text value readers must either convert or throw their conversion error.
#include <cstdint>
#include <cstdlib>

#include "storage/son.h"
#include "storage/text_values.h"

namespace {

void readValues(const vyx::SonTag& tag) {
  for (const auto& child : tag.children()) {
    try {
      textToInt(child->value());
    } catch (const EConvertError&) {
    }
    try {
      textToFloat(child->value());
    } catch (const EConvertError&) {
    }
    try {
      textToColor(child->value());
    } catch (const EConvertError&) {
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  vyx::SonDocument doc;
  if (!doc.loadFromBytes(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)))) return 0;
  readValues(doc.root());
  const QByteArray saved = doc.toBytes();
  if (saved.isEmpty()) std::abort();  // a loaded tree is never too deep to save
  vyx::SonDocument again;
  if (!again.loadFromBytes(saved)) std::abort();
  if (again.toBytes() != saved) std::abort();
  return 0;
}
