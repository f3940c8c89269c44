// Names and class registries of the document model: the untitled project name, caption prefixes and
// counters of new pages and layers, and the page and layer classes that project files may name.
#pragma once

#include <QString>
#include <functional>

#include "model/layer_collection.h"

class TGR32_CorePage;
class TGR32_PageCollection;
class TGR32_PageContent;

// Name of a project that has no file yet.
QString untitledProjectName();
// Caption of a new page: "Страница №" and the next page number (counting from 1, never reset).
QString nextPageCaption();
// Caption of a new layer: "Слой №" and the next layer number (counting from 1, never reset).
QString nextLayerCaption();

// Creates a page of one class, appended to Owner (which owns it).
using TPageFactory = std::function<TGR32_CorePage*(TGR32_PageCollection& Owner)>;
// Creates a layer of one class on top of Layers (which owns it).
using TLayerFactory = std::function<TGR32_PageContent*(TGR32_LayerCollection& Layers)>;

// Page classes by class name; "TGR32_CorePage" is always registered.
void registerPageClass(const QString& ClassName, TPageFactory Factory);
// The factory of a registered page class; empty for an unknown name.
TPageFactory findPageClass(const QString& ClassName);

// Layer classes by class name; each layer kind registers itself when the program starts.
void registerLayerClass(const QString& ClassName, TLayerFactory Factory);
TLayerFactory findLayerClass(const QString& ClassName);

// Registers layer class T (constructed with its layer collection) under its class name.
template <class T>
void registerLayerClass(const QString& ClassName) {
  registerLayerClass(ClassName, [](TGR32_LayerCollection& Layers) -> TGR32_PageContent* {
    return Layers.Add<T>();
  });
}
