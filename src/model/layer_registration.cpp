/*
 * Maps each content layer class name to a factory through registerLayerClass, so findLayerClass
 * can re-create those layers from the class names under which pages save them.
 */
#include "model/layer_registration.h"

#include "model/crop_layer.h"
#include "model/image_layer_clipart.h"
#include "model/image_layer_picture.h"
#include "model/layer_collection.h"
#include "model/registry.h"

void registerContentLayerClasses() {
  registerLayerClass<TGR32_CoreLayer>(QStringLiteral("TGR32_CoreLayer"));
  registerLayerClass<TGR32_CropLayer>(QStringLiteral("TGR32_CropLayer"));
  registerLayerClass<TGR32_ImageLayer>(QStringLiteral("TGR32_ImageLayer"));
  registerLayerClass<TGR32_ClipartLayer>(QStringLiteral("TGR32_ClipartLayer"));
  registerLayerClass<TGR32_PictureLayer>(QStringLiteral("TGR32_PictureLayer"));
}
