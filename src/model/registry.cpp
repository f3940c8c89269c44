/*
 * Keeps the page and layer factories by class name and numbers new captions. Registering a name
 * again replaces its factory. Looking up an unknown name returns an empty factory.
 */
#include "model/registry.h"

#include <map>

#include "model/page.h"
#include "model/page_collection.h"

namespace {

const QString kPageCaptionPrefix = QStringLiteral("Страница №");
const QString kLayerCaptionPrefix = QStringLiteral("Слой №");

std::map<QString, TPageFactory>& pageClasses() {
  // These function-local statics are built on their first call, so a registration made while
  // another file's statics are being initialised still finds its map.
  static std::map<QString, TPageFactory> Classes{
      {QStringLiteral("TGR32_CorePage"),
       [](TGR32_PageCollection& Owner) -> TGR32_CorePage* { return new TGR32_CorePage(&Owner); }}};
  return Classes;
}

std::map<QString, TLayerFactory>& layerClasses() {
  static std::map<QString, TLayerFactory> Classes;
  return Classes;
}

template <class Factory>
Factory findIn(const std::map<QString, Factory>& Classes, const QString& ClassName) {
  const auto It = Classes.find(ClassName);
  return It == Classes.end() ? Factory() : It->second;
}

}  // namespace

QString untitledProjectName() { return QStringLiteral("Новый проект"); }

QString nextPageCaption() {
  // Each counter lives for the whole process and only grows, so the first call gives the prefix
  // followed by 1 and the next call the prefix followed by 2.
  static int Counter = 0;
  return kPageCaptionPrefix + QString::number(++Counter);
}

QString nextLayerCaption() {
  static int Counter = 0;
  return kLayerCaptionPrefix + QString::number(++Counter);
}

void registerPageClass(const QString& ClassName, TPageFactory Factory) { pageClasses()[ClassName] = std::move(Factory); }

TPageFactory findPageClass(const QString& ClassName) { return findIn(pageClasses(), ClassName); }

void registerLayerClass(const QString& ClassName, TLayerFactory Factory) {
  layerClasses()[ClassName] = std::move(Factory);
}

TLayerFactory findLayerClass(const QString& ClassName) { return findIn(layerClasses(), ClassName); }
