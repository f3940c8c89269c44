// What a page needs of the content layers it holds: class name, the deleted mark, rebuilding, the
// files it uses, tag persistence and the project-wide hit settings. Every content layer derives from
// it; its location (page pixels) is the positioned layer's Location.
#pragma once

#include <QString>
#include <QStringList>

#include "raster/layers.h"
#include "storage/load_save_property.h"

namespace vyx {
class SonTag;
}
class TGR32_CorePage;

class TGR32_PageContent : public TPositionedLayer {
 public:
  explicit TGR32_PageContent(TLayerCollection* Owner);

  // The registered class name that names the layer's tag in project files.
  virtual QString ClassName() const = 0;
  // The page whose layer collection holds this layer; none in another collection.
  TGR32_CorePage* Page() const;

  // Marked deleted: kept in the collection for undo, skipped when saving and listing files.
  bool Deleted() const { return FDeleted; }

  // Copies the persistent properties of another layer of the same class (one history step).
  virtual void Assign(const TGR32_PageContent& Source) = 0;
  // Asks for a new render of the layer at the next paint.
  virtual void Rebuild() = 0;
  // Adds the (source, name in archive) pairs of the files the layer needs.
  virtual void GetUsesFile(QStringList& List, const TGR32_SaveProperty& Props) = 0;
  virtual void LoadSonTags(vyx::SonTag* Parent, const TGR32_LoadProperty& Props) = 0;
  virtual void SaveSonTags(vyx::SonTag* Parent, const TGR32_SaveProperty& Props) = 0;

  // Project-wide settings handed to every layer: hit only where opaque, and the search half-size.
  virtual void SetAlphaHit(bool Value) = 0;
  virtual void SetAlphaHitSize(int Value) = 0;
  // Places the layer where a new page size puts it. This follows an edit of the page, so a layer's
  // lock does not hold it back.
  virtual void FollowPageSize(const TFloatRect& Value) { SetLocation(Value); }
  // Automatic cropping of photos to their frame; only picture layers act on it.
  virtual void ApplyPictureAutoCrop(bool Value) {}

 protected:
  void SetDeletedFlag(bool Value) { FDeleted = Value; }

 private:
  bool FDeleted = false;
};
