// A Gaussian-like blur of one channel: three passes of a box filter with fractional end weights in
// each direction, computed with running sums, so the cost per pixel does not depend on the radius.
// The plane is treated as zero outside its edges (nothing wraps or repeats).
#pragma once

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

// Blurs Width × Height values in place (row after row). Sigma <= 0 leaves them unchanged.
void blurPlane(std::vector<float>& Plane, int Width, int Height, float Sigma);
