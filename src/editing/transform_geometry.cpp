#include "editing/transform_geometry.h"

#include <cmath>

#include "imaging/geometry.h"

namespace {

// Changes of the four edges.
struct EdgeDeltas {
  float L = 0;
  float T = 0;
  float R = 0;
  float B = 0;
};

bool isCorner(TGR32_TransformLayerDragState State) {
  return State == tldsSizeTL || State == tldsSizeTR || State == tldsSizeBL || State == tldsSizeBR;
}

// The dragged edges follow the mouse delta.
EdgeDeltas freeDeltas(TGR32_TransformLayerDragState State, const TFloatPoint& O) {
  EdgeDeltas D;
  if (State == tldsSizeL || State == tldsSizeTL || State == tldsSizeBL) D.L = O.X;
  if (State == tldsSizeR || State == tldsSizeTR || State == tldsSizeBR) D.R = O.X;
  if (State == tldsSizeT || State == tldsSizeTL || State == tldsSizeTR) D.T = O.Y;
  if (State == tldsSizeB || State == tldsSizeBL || State == tldsSizeBR) D.B = O.Y;
  return D;
}

// The dragged edges follow the mouse and the other dimension changes in proportion: a side handle
// shares that change between both opposite edges, a corner follows the larger side's delta.
EdgeDeltas proportionalDeltas(const TFloatRect& Box, TGR32_TransformLayerDragState State, const TFloatPoint& O,
                              const TFloatPoint& Proportion) {
  const float Px = O.Y * Proportion.X;
  const float Py = O.X * Proportion.Y;
  const bool Wide = std::fabs(Box.Right - Box.Left) >= std::fabs(Box.Bottom - Box.Top);
  const float U = Wide ? O.X : Px;
  const float V = Wide ? Py : O.Y;
  EdgeDeltas D;
  switch (State) {
    case tldsSizeL: D = {O.X, Py / 2, 0, -Py / 2}; break;
    case tldsSizeR: D = {0, -Py / 2, O.X, Py / 2}; break;
    case tldsSizeT: D = {Px / 2, O.Y, -Px / 2, 0}; break;
    case tldsSizeB: D = {-Px / 2, 0, Px / 2, O.Y}; break;
    case tldsSizeTL: D = {U, V, 0, 0}; break;
    case tldsSizeBR: D = {0, 0, U, V}; break;
    case tldsSizeTR: D = Wide ? EdgeDeltas{0, -Py, O.X, 0} : EdgeDeltas{0, O.Y, -Px, 0}; break;
    case tldsSizeBL: D = Wide ? EdgeDeltas{O.X, 0, 0, -Py} : EdgeDeltas{-Px, 0, 0, O.Y}; break;
    default: break;
  }
  return D;
}

}  // namespace

TFloatRect resizeBox(const TFloatRect& Box, TGR32_TransformLayerDragState State, TGR32_TransformLayerDragMode Mode,
                     const TFloatPoint& O, const TFloatPoint& Proportion, bool Turned) {
  bool Proportional = false;
  bool Symmetric = false;
  switch (Mode) {
    case tldmFree: Symmetric = Turned; break;
    case tldmCenter: Symmetric = true; break;
    case tldmFreeProportion: Proportional = true; Symmetric = Turned; break;
    case tldmCenterProportion: Proportional = true; Symmetric = true; break;
    case tldmMixed: Proportional = isCorner(State); Symmetric = true; break;
    case tldmNone: return Box;
  }
  const EdgeDeltas D = Proportional ? proportionalDeltas(Box, State, O, Proportion) : freeDeltas(State, O);
  if (!Symmetric) return {Box.Left + D.L, Box.Top + D.T, Box.Right + D.R, Box.Bottom + D.B};
  // About the centre: each edge also takes its opposite edge's change the other way.
  return {Box.Left + D.L - D.R, Box.Top + D.T - D.B, Box.Right + D.R - D.L, Box.Bottom + D.B - D.T};
}

bool snapAngle(float Angle, float Step, float Noise, float& Snapped) {
  if (!(Step > 0) || !std::isfinite(Step)) return false;
  // The largest k whose window holds the angle; computed rather than searched, so that a tiny step
  // does not turn every mouse move into a long loop.
  const double Last = std::nearbyint(360.0 / Step);
  double K = std::floor((double(Angle) + Noise) / Step);
  if (K * Step >= double(Angle) + Noise) K -= 1;
  if (K > Last) K = Last;
  if (K < 0 || !(K * Step - Noise < Angle && Angle < K * Step + Noise)) return false;
  Snapped = float(K * Step);
  return true;
}

float reduceAngle(float Value) {
  if (!(Value > 360.0f) || !std::isfinite(Value)) return Value;
  const float Rest = std::fmod(Value, 360.0f);
  return Rest == 0.0f ? 360.0f : Rest;
}

bool insideQuad(const TFloatPoint& A, const TFloatPoint& B, const TFloatPoint& C, const TFloatPoint& D,
                const TFloatPoint& P) {
  const int S = PointSide(A, B, P);
  return S != 0 && PointSide(B, C, P) == S && PointSide(C, D, P) == S && PointSide(D, A, P) == S;
}
