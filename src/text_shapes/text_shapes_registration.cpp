/*
 * Registers both layer classes by name. The text layer's name is the string that its ClassName
 * returns.
 */
#include "text_shapes/text_shapes_registration.h"

#include "model/registry.h"
#include "text_shapes/shape_layer.h"
#include "text_shapes/text_layer.h"

void registerTextShapeLayerClasses() {
  registerLayerClass<TGR32_TextLayer>(QStringLiteral("TGR32_TextLayer"));
  registerLayerClass<TGR32_ShapeLayer>(QStringLiteral("TGR32_ShapeLayer"));
}
