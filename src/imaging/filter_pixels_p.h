// The pixel work of the colour filters, one procedure per filter, each taking the buffer and the
// parameter values. Tone corrections are table look-ups per channel; every procedure does nothing on
// an empty buffer. Internal to the imaging library: included by its sources and its tests only.
#pragma once

#include <array>
#include <cstdint>
#include <utility>

#include "raster/bitmap32.h"

// Hue -180..180, saturation and lightness -255..255 (clamped); alpha kept.
void hslCorrectPixels(TBitmap32& Buffer, int Hue, int Saturation, int Lightness);
// Brightness, contrast (100 acts as 99) and saturation; pixels become opaque.
void bcsCorrectPixels(TBitmap32& Buffer, int Brightness, int Contrast, int Saturation);
// Gamma limited to 0.01..7; alpha kept.
void gammaPixels(TBitmap32& Buffer, float Gamma);
// Tints the picture by its luminance: hue in degrees, saturation 0..99, luminosity factor; opaque.
void colorizePixels(TBitmap32& Buffer, int Hue, int Saturation, double Luminosity);
// Pushes each channel away from the mean of its neighbourhood (row and column of the pixel excluded)
// by Intensity / 10; opaque.
void sharpenPixels(TBitmap32& Buffer, int Intensity, int Neighbourhood);
// The one-parameter tone filters, alpha kept.
void contrastPixels(TBitmap32& Buffer, int Amount);
void saturationPixels(TBitmap32& Buffer, int Amount);
void lightnessPixels(TBitmap32& Buffer, int Amount);
void darknessPixels(TBitmap32& Buffer, int Amount);
void grayScalePixels(TBitmap32& Buffer);
// Pixels brighter than Level take AColor's channels, the others BColor's, weighted by their alpha.
void monochromePixels(TBitmap32& Buffer, std::uint8_t Level, TColor32 AColor, TColor32 BColor);
void negativePixels(TBitmap32& Buffer);
// Stretches each channel's range to 0..255 and makes the pixels opaque; nothing when every channel
// already spans 0..255.
void autoContrastPixels(TBitmap32& Buffer);

// The lowest and the highest red, green and blue (in that order) over every pixel of a buffer; an
// empty buffer gives 255 for each minimum and 0 for each maximum.
using ChannelRanges = std::pair<std::array<int, 3>, std::array<int, 3>>;

// Sixteen bytes at a time through the compiler's vector extension.
ChannelRanges channelRanges(const TBitmap32& Buffer);
// The same, one pixel at a time: the portable form the vector form is compared with.
ChannelRanges channelRangesScalar(const TBitmap32& Buffer);
