// The arithmetic of the transform layers, free of any layer: one resize step of a box, rotation
// snapping, the angle rule of the setters and the inside test of a (possibly turned) box.
#pragma once

#include "editing/transform_types.h"
#include "raster/fixed.h"

// The box after one resize step. O is the mouse delta in the box's own (unturned) frame, Proportion
// is (width / height, height / width) of the box at the start, Turned whether the box is rotated.
// Modes that keep the centre move every edge and its opposite edge by opposite amounts.
TFloatRect resizeBox(const TFloatRect& Box, TGR32_TransformLayerDragState State, TGR32_TransformLayerDragMode Mode,
                     const TFloatPoint& O, const TFloatPoint& Proportion, bool Turned);

// The multiple k × Step (0 ≤ k ≤ Round(360 / Step)) that Angle lies strictly within Noise of, the
// largest one when several do; false when none does or Step is not positive.
bool snapAngle(float Angle, float Step, float Noise, float& Snapped);

// Angles above 360 lose whole turns (a whole multiple stays 360); negative angles are kept.
float reduceAngle(float Value);

// Strictly inside the quadrilateral A–B–C–D given in order around it (either direction): the point
// lies on the same side of all four edges. Points on the outline are outside; the shared diagonal of
// the two triangles is inside, so a press on the centre of a box hits it.
bool insideQuad(const TFloatPoint& A, const TFloatPoint& B, const TFloatPoint& C, const TFloatPoint& D,
                const TFloatPoint& P);
