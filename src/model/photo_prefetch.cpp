/*
 * Decodes the photos of several upcoming layers side by side and hands each one to the layer whose
 * request matches it exactly. aheadOf builds one batch starting at the given layer, bounded by
 * kPhotoPrefetchPixels, and moves FCovered past it so the other layers of the batch start no new
 * batch. take moves a decoded photo out, so each one is handed over at most once.
 */
#include "model/photo_prefetch.h"

#include <algorithm>

#include "raster/parallel.h"

PhotoPrefetch::PhotoPrefetch(std::vector<std::optional<PlannedPhoto>> Planned) : FPlanned(std::move(Planned)) {}

bool PhotoPrefetch::worthwhile(const std::vector<std::optional<PlannedPhoto>>& Planned) {
  return parallelThreadCount() > 1 && std::count_if(Planned.begin(), Planned.end(), [](const auto& P) {
                                        return P.has_value();
                                      }) >= 2;
}

void PhotoPrefetch::aheadOf(int Layer) {
  // A layer inside the current batch, out of range or without a planned photo keeps FDecoded as it
  // is.
  if (Layer < FCovered || Layer >= int(FPlanned.size()) || !FPlanned[std::size_t(Layer)]) return;
  FDecoded.clear();
  std::vector<const PlannedPhoto*> Batch;
  qint64 Pixels = 0;
  int Next = Layer;
  for (; Next < int(FPlanned.size()); ++Next) {
    const std::optional<PlannedPhoto>& Planned = FPlanned[std::size_t(Next)];
    if (!Planned) continue;
    // The first photo always joins. With photos of 30M and 20M pixels, 50M would exceed 48M, so
    // the batch stops at one photo. FCovered then points at the second photo's layer, which starts
    // the next batch.
    if (!Batch.empty() && Pixels + Planned->Pixels > kPhotoPrefetchPixels) break;
    Batch.push_back(&*Planned);
    Pixels += Planned->Pixels;
  }
  FCovered = Next;
  // A lone photo is not decoded here; FDecoded is already empty, so its layer decodes it itself.
  if (Batch.size() < 2) return;
  FDecoded.resize(Batch.size());
  parallelFor(int(Batch.size()), 1, Pixels, [&](int Begin, int End) {
    for (int I = Begin; I < End; ++I) {
      const PhotoRequest& Request = Batch[std::size_t(I)]->Request;
      Decoded& Slot = FDecoded[std::size_t(I)];
      Slot.Request = Request;
      // A photo that fails here is decoded again by its layer, which reports the failure.
      try {
        Slot.Photo = TGR32_Bitmap::DecodeCrop(Request.Name, Request.Scale, Request.Crop);
      } catch (...) {
        Slot.Photo.reset();
      }
    }
  });
}

std::unique_ptr<TDecodedCrop> PhotoPrefetch::take(const PhotoRequest& Request) {
  const auto Found = std::find_if(FDecoded.begin(), FDecoded.end(),
                                  [&](const Decoded& D) { return D.Photo && D.Request == Request; });
  if (Found == FDecoded.end()) return nullptr;
  ++FTaken;
  // Moving out leaves Photo null, so a second take for the same request fails the D.Photo test and
  // returns null.
  return std::move(Found->Photo);
}
