// Photos of a page's layers decoded ahead of the layers' rebuilds, several at a time on the worker
// threads. A page rebuilds its layers one after another (they share the project's history and its
// change notifications), and decoding the photo is most of what a picture layer's rebuild costs; the
// decodes themselves share nothing, so they can run side by side before the layers that need them
// paint. A layer takes a photo only for exactly the request it would decode itself, and what it takes
// is what it would have decoded: a paint gives the same bits with or without decoding ahead.
#pragma once

#include <QPoint>
#include <QString>
#include <memory>
#include <optional>
#include <vector>

#include "imaging/bitmap.h"
#include "raster/fixed.h"

// The photo a picture layer's rebuild decodes: the arguments of TGR32_Bitmap::LoadImageEnCrop.
struct PhotoRequest {
  QString Name;
  QPoint Scale;
  TFloatRect Crop;
  bool operator==(const PhotoRequest&) const = default;
};

// A layer's photo to decode ahead, with the most pixels the decode can hold (the whole picture's, from
// its header), which bounds the memory the photos decoded ahead take.
struct PlannedPhoto {
  PhotoRequest Request;
  qint64 Pixels = 0;
};

// Decoded photos held at most at a time, counted as whole pictures (a decode of a crop or at a
// reduced size holds fewer): 48 megapixels, 192 MB.
constexpr qint64 kPhotoPrefetchPixels = 48'000'000;

// The photos decoded ahead of one paint of a page.
class PhotoPrefetch {
 public:
  // Planned[I]: the photo that layer I decodes when it paints, if it decodes one.
  explicit PhotoPrefetch(std::vector<std::optional<PlannedPhoto>> Planned);

  // Worth it when at least two layers decode a photo and more than one thread may run.
  static bool worthwhile(const std::vector<std::optional<PlannedPhoto>>& Planned);

  // Called before layer Layer paints. When the layer lies past the photos decoded so far, what is left
  // of them is dropped and the photos of this layer and the following ones are decoded side by side,
  // as many as kPhotoPrefetchPixels holds (at least one; a lone photo is left to its layer).
  void aheadOf(int Layer);
  // The photo decoded for Request, handed over once; null when none was (the layer decodes it itself).
  std::unique_ptr<TDecodedCrop> take(const PhotoRequest& Request);
  // Photos handed over so far.
  int taken() const { return FTaken; }

 private:
  struct Decoded {
    PhotoRequest Request;
    std::unique_ptr<TDecodedCrop> Photo;
  };

  std::vector<std::optional<PlannedPhoto>> FPlanned;
  std::vector<Decoded> FDecoded;
  int FCovered = 0;  // the layers before this one have been decoded for (or left to decode themselves)
  int FTaken = 0;
};
