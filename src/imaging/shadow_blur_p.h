// A Gaussian-like blur of one channel: three passes of a box filter with fractional end weights in
// each direction, computed with running sums, so the cost per pixel does not depend on the radius.
// The plane is treated as zero outside its edges (nothing wraps or repeats).
//
// The blur streams: rows come in from a source a band at a time and leave, blurred, through a sink,
// so a large picture is never held as a whole plane of intermediate values.
//
// Internal to the imaging library: included by its sources and its tests only.
#pragma once

#include <functional>
#include <vector>

// One box pass: weights 1 for offsets -L..L and Alpha (0 <= Alpha < 1) for -L-1 and L+1.
struct BoxBlurPass {
  int L = 0;
  float Alpha = 0;
  // Farthest offset that the pass reads.
  int reach() const { return Alpha > 0 ? L + 1 : L; }
};

// The pass whose three-fold repetition has the variance of a Gaussian of standard deviation Sigma.
BoxBlurPass boxBlurPassFor(float Sigma);

// How far (in pixels) the blur of Sigma spreads a single pixel: 0 for Sigma <= 0.
int blurReach(float Sigma);

// Writes input row Y: all Width values.
using BlurRowSource = std::function<void(int Y, float* Row)>;
// Receives blurred row Y; rows arrive once each, top to bottom.
using BlurRowSink = std::function<void(int Y, const float* Row)>;

// Blurs a Width × Height plane row by row. Sigma <= 0 hands the rows on unchanged.
void blurRows(int Width, int Height, float Sigma, const BlurRowSource& Source, const BlurRowSink& Sink);

// The same blur at a quarter of the cost for wide blurs: from Sigma 4 on, the rows are averaged 2 × 2,
// blurred at half resolution and interpolated back, which changes the result by less than two
// levels (of 255) even for fine stripes. Narrower blurs run at full resolution.
void softBlurRows(int Width, int Height, float Sigma, const BlurRowSource& Source, const BlurRowSink& Sink);
// How far softBlurRows spreads a single pixel.
int softBlurReach(float Sigma);

// Blurs Width × Height values in place (row after row).
void blurPlane(std::vector<float>& Plane, int Width, int Height, float Sigma);
