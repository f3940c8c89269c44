// Registers the content layer classes of this library with the layer class registry, so that pages
// re-create them from project files. Safe to call more than once.
#pragma once

void registerContentLayerClasses();
