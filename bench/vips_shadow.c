/* The drop shadow of bench/compare_vips.sh done by libvips in one process, as one pipeline with no
 * intermediate files: blur of the alpha, offset, black tinted by it, the picture composited over.
 *   vips-shadow IN OUT SIGMA DX DY */
#include <stdio.h>
#include <stdlib.h>
#include <vips/vips.h>

static int fail(void) {
  fprintf(stderr, "vips-shadow: %s\n", vips_error_buffer());
  return 1;
}

int main(int argc, char** argv) {
  if (VIPS_INIT(argv[0])) return fail();
  if (argc != 6) {
    fprintf(stderr, "usage: vips-shadow IN OUT SIGMA DX DY\n");
    return 2;
  }
  const double Sigma = atof(argv[3]);
  const int Dx = atoi(argv[4]), Dy = atoi(argv[5]), Margin = (int)(3 * Sigma);
  VipsObject* Scope = VIPS_OBJECT(vips_image_new());
  VipsImage** T = (VipsImage**)vips_object_local_array(Scope, 9);
  if (!(T[0] = vips_image_new_from_file(argv[1], "access", VIPS_ACCESS_SEQUENTIAL, NULL))) return fail();
  const int W = T[0]->Xsize + Dx + 2 * Margin, H = T[0]->Ysize + Dy + 2 * Margin;
  double Black[3] = {0, 0, 0};
  if (vips_extract_band(T[0], &T[1], 3, NULL) ||
      vips_gaussblur(T[1], &T[2], Sigma, "precision", VIPS_PRECISION_INTEGER, NULL) ||
      vips_embed(T[2], &T[3], Dx + Margin, Dy + Margin, W, H, NULL) ||
      vips_black(&T[4], W, H, "bands", 3, NULL) ||
      vips_linear(T[4], &T[5], Black, Black, 3, "uchar", TRUE, NULL) ||
      vips_bandjoin2(T[5], T[3], &T[6], NULL) ||
      vips_copy(T[6], &T[7], "interpretation", VIPS_INTERPRETATION_sRGB, NULL) ||
      vips_embed(T[0], &T[8], Margin, Margin, W, H, NULL))
    return fail();
  VipsImage* Layers[2] = {T[7], T[8]};
  VipsImage* Out = NULL;
  int Modes[1] = {VIPS_BLEND_MODE_OVER};
  if (vips_composite(Layers, &Out, 2, Modes, NULL) || vips_image_write_to_file(Out, argv[2], NULL)) return fail();
  g_object_unref(Out);
  g_object_unref(Scope);
  vips_shutdown();
  return 0;
}
