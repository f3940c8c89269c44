// Registers the text and shape layer classes with the layer class registry, so that pages re-create
// them from project files. Safe to call more than once.
#pragma once

void registerTextShapeLayerClasses();
