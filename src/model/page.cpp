/*
 * Keeps one page of a project: its caption, page format, background fill and content layers, with
 * each edit recorded in the project's history. An edit calls Rebuild, which counts a pending
 * render and asks the page collection to rebuild. PaintPage then renders the background once,
 * draws it and paints each visible layer inside the target rectangle, with layer photos decoded
 * ahead when worthwhile. PaintTo and GetThumbnail paint at release size by swapping in their own
 * shift and scale, and they put those back afterwards, even on failure. Pages save and load
 * themselves as tags and re-create their layers through the class registry.
 */
#include "model/page.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "imaging/fit.h"
#include "model/page_collection.h"
#include "model/layer.h"
#include "model/page_content.h"
#include "model/project.h"
#include "model/registry.h"
#include "storage/son.h"
#include "storage/text_values.h"

namespace {

// Tag names under which SaveSonTags writes the page and LoadSonTags matches it back.
const QString kCaption = QStringLiteral("Caption");
const QString kPageFormat = QStringLiteral("PageFormat");
const QString kFillType = QStringLiteral("FillType");
const QString kFillSolidColor = QStringLiteral("FillSolidColor");
const QString kFillGradient = QStringLiteral("FillGradient");
const QString kFillTexture = QStringLiteral("FillTexture");
const QString kFillTextureScale = QStringLiteral("FillTextureScale");
const QString kFillPicture = QStringLiteral("FillPicture");
const QString kFillPictureType = QStringLiteral("FillPictureType");
const QString kLayers = QStringLiteral("Layers");

// Backgrounds are never replaced by the placeholder image: not in the packed files, and so not in the
// saved names either (the file would be packed but never referred to).
TGR32_SaveProperty fillSaveProperty(const TGR32_SaveProperty& Props) {
  TGR32_SaveProperty Result = Props;
  Result.ReplaceToBlank = false;
  return Result;
}

// A W × H rectangle centred in the box, with halves rounded toward zero; for example, box 800 ×
// 600 with 400 × 600 gives left 200, top 0.
QRect centredRect(int BoxW, int BoxH, int W, int H) { return QRect((BoxW - W) / 2, (BoxH - H) / 2, W, H); }

// One update level of the project for a scope, closed even when the scope is left by an exception.
class ProjectUpdate {
 public:
  // A null project makes the guard do nothing, so callers can pass one conditionally.
  explicit ProjectUpdate(TGR32_CoreProject* Project) : FProject(Project) {
    if (FProject) FProject->BeginUpdate();
  }
  ~ProjectUpdate() {
    if (FProject) FProject->EndUpdate(true);
  }
  ProjectUpdate(const ProjectUpdate&) = delete;
  ProjectUpdate& operator=(const ProjectUpdate&) = delete;

 private:
  TGR32_CoreProject* FProject;
};

// Keeps what layers paint inside Rect: the pixels of Dest outside Rect are saved on construction and
// put back on destruction. Nothing is saved when Rect covers Dest.
class ClipGuard {
 public:
  // The rectangle is first cut to Dest's bounds, so a Rect reaching past the edges still counts as
  // covering Dest, and FSaved then stays empty.
  ClipGuard(TBitmap32& Dest, const QRect& Rect) : FDest(Dest), FRect(Rect.intersected(Dest.BoundsRect())) {
    if (FRect != Dest.BoundsRect()) FSaved.Assign(Dest);
  }
  ~ClipGuard() {
    if (FSaved.Empty()) return;
    // Rows above or below the rectangle, or every row when it is empty, come back whole. Rows
    // crossing it get back only the columns beside it. For example, width 100 with rect columns
    // 10…89 restores columns 0…9 and 90…99.
    for (int Y = 0; Y < FDest.Height(); ++Y) {
      const TColor32* From = FSaved.ScanLine(Y);
      TColor32* To = FDest.ScanLine(Y);
      if (Y < FRect.top() || Y > FRect.bottom() || FRect.isEmpty()) {
        std::copy(From, From + FDest.Width(), To);
      } else {
        std::copy(From, From + FRect.left(), To);
        std::copy(From + FRect.right() + 1, From + FDest.Width(), To + FRect.right() + 1);
      }
    }
  }
  ClipGuard(const ClipGuard&) = delete;
  ClipGuard& operator=(const ClipGuard&) = delete;

 private:
  TBitmap32& FDest;
  QRect FRect;
  TBitmap32 FSaved;
};

}  // namespace

// Where a background picture goes inside a box: pfptFit and pfptCenter take their size from
// FitSize, differing only in its last argument, and are centred; any other type stretches over the
// whole box.
QRect pictureFillRect(TGR32_PageFillPictureType Type, int BoxW, int BoxH, int SourceW, int SourceH) {
  int W = BoxW;
  int H = BoxH;
  switch (Type) {
    case pfptFit:
      FitSize(BoxW, BoxH, SourceW, SourceH, W, H, 0);
      return centredRect(BoxW, BoxH, W, H);
    case pfptCenter:
      FitSize(BoxW, BoxH, SourceW, SourceH, W, H, 1);
      return centredRect(BoxW, BoxH, W, H);
    default:
      return QRect(0, 0, BoxW, BoxH);
  }
}

// Size of one texture tile. Scale 0 keeps the texture's own size. Otherwise the width is Scale
// percent of the background width, clamped to ±kMaxTileSide and rounded, and the height keeps the
// texture's aspect. For example, a background 800 wide, Scale 25 and a 400 × 300 texture give 800
// / 100 × 25 = 200 and 200 × 0.75 = 150. A scaled texture without a positive size gives 0 × 0.
QPoint textureTileSize(int BitmapW, int Scale, int TextureW, int TextureH) {
  if (Scale == 0) return {TextureW, TextureH};
  if (TextureW <= 0 || TextureH <= 0) return {};
  const auto side = [](double Value) {
    return int(std::lrint(std::clamp(Value, double(-kMaxTileSide), double(kMaxTileSide))));
  };
  const int W = side(double(BitmapW) / 100.0 * Scale);
  const float Ratio = float(TextureH) / float(TextureW);
  return {W, side(double(float(W) * Ratio))};
}

TGR32_CorePage::TGR32_CorePage(TGR32_PageCollection* Owner)
    : THistoryRecorder(this, Owner ? Owner->History() : nullptr), FPageCollection(Owner) {
  FCaption = nextPageCaption();
  // GetSize below reads the format, so the format is made first; FWidth and FHeight then hold the
  // size that DoRescaleLayers later rescales from.
  FPageFormat = std::make_unique<TGR32_PageFormat>(History());
  FPageFormat->SetOnRebuild([this](TObject*) { OnPageFormatRebuild(); });
  const QPoint Size = GetSize();
  FWidth = Size.x();
  FHeight = Size.y();
  FFillGradient = std::make_unique<TGR32_Gradient>(History());
  FFillGradient->SetOnRebuild([this](TObject*) { Rebuild(); });
  FFillTexture = CreateFillBitmap();
  FFillPicture = CreateFillBitmap();
  FBitmap = CreateFillBitmap();
  // The layer collection is made after the fills, and its callbacks are installed right away,
  // before anything can add a layer.
  FLayers = std::make_unique<TGR32_LayerCollection>(this);
  InstallLayerCallbacks();
  // Recording the creation lets undo mark the page deleted again (see OnHistory); only then does
  // the page join its owner.
  Record(QStringLiteral("Create"), 0, 0);
  if (Owner) Owner->Add(this);
}

TGR32_CorePage::~TGR32_CorePage() {
  // A page being freed stops being the project's active page. Its layers go while the page is
  // still in its collection, and only then does it leave the collection.
  TGR32_CoreProject* P = Project();
  if (P && P->ActivePage() == this) P->SetActivePage(nullptr);
  FLayers.reset();
  if (FPageCollection) FPageCollection->Remove(this);
}

std::unique_ptr<TGR32_Bitmap> TGR32_CorePage::CreateFillBitmap() {
  auto Bitmap = std::make_unique<TGR32_Bitmap>(History());
  // Blended as "source over": a page painted into a fresh (transparent) bitmap must come out opaque.
  Bitmap->SetDrawMode(dmBlend);
  // Every fill bitmap, and the rendered background too, calls Rebuild when it rebuilds, so any
  // change to them leaves the background pending.
  Bitmap->SetCombineMode(cmMerge);
  Bitmap->SetOnRebuild([this](TObject*) { Rebuild(); });
  return Bitmap;
}

void TGR32_CorePage::InstallLayerCallbacks() {
  // The layers see the page through these callbacks. Viewport scale and shift are the page's own,
  // combined with the project's zoom and scroll only while this is the active page and not
  // painting at release size. The layers' update brackets open and close one of the page
  // collection.
  FLayers->OnGetViewportScale = [this](TLayerCollection*, float& X, float& Y) {
    X = FScale.X;
    Y = FScale.Y;
    if (IsProjectActivePage() && !FPaintToMode) {
      X *= Project()->Scale().X;
      Y *= Project()->Scale().Y;
    }
  };
  FLayers->OnGetViewportShift = [this](TLayerCollection*, float& X, float& Y) {
    X = FShift.X;
    Y = FShift.Y;
    if (IsProjectActivePage() && !FPaintToMode) {
      X += Project()->Shift().X;
      Y += Project()->Shift().Y;
    }
  };
  FLayers->OnChanging = [this](TLayerCollection*) {
    if (FPageCollection) FPageCollection->BeginUpdate();
  };
  FLayers->OnChange = [this](TLayerCollection*) {
    if (FPageCollection) FPageCollection->EndUpdate(true);
  };
  // A freed layer must not stay selected, neither here nor in the overlays.
  FLayers->OnListNotify = [this](TLayerCollection*, TCustomLayer* Layer, TLayerListNotification Action) {
    // Only a cleared collection, or the deletion of the active layer, matters here; the overlays
    // are detached only when they hold that layer on the active page.
    if (Action != lnCleared && (Action != lnLayerDeleted || Layer != FActiveLayer)) return;
    if (FActiveLayer && IsProjectActivePage() && Project()->Overlays().AttachedLayer() == FActiveLayer) {
      Project()->Overlays().AttachLayer(nullptr);
    }
    FActiveLayer = nullptr;
  };
}

// Null when the page belongs to no collection or the collection to no project, so callers below
// check for it.
TGR32_CoreProject* TGR32_CorePage::Project() const { return FPageCollection ? FPageCollection->Project() : nullptr; }

bool TGR32_CorePage::IsProjectActivePage() const {
  const TGR32_CoreProject* P = Project();
  return P && P->ActivePage() == this;
}

THistoryNoteEvent TGR32_CorePage::HistoryHandler() { return THistoryNoteEvent::Bind(this, &TGR32_CorePage::OnHistory); }

void TGR32_CorePage::OnHistory(TGR32_HistoryNote& Note, TObject* Target, TGR32_HistoryNoteMode Mode) {
  // Only undo and redo of notes aimed at this page apply. Each take call tells whether the note
  // carries that name and puts its value in Value; any match leaves the background pending.
  if (Target != this || (Mode != hnmUndo && Mode != hnmRedo)) return;
  QVariant Value;
  THistoryReplay take(Note, *this, Value);
  // A step may create and delete the same page: undo withdraws the deletion before the creation,
  // redo repeats the creation before the deletion.
  if (Mode == hnmUndo) {
    if (take("Delete")) FDeleted = false;
    if (take("Create")) FDeleted = true;
  } else {
    if (take("Create")) FDeleted = false;
    if (take("Delete")) FDeleted = true;
  }
  if (take("Index")) SetIndex(Value.toInt());
  // Caption and fill settings go straight into their fields, bypassing the recording setters.
  if (take("Caption")) FCaption = Value.toString();
  if (take("FillType")) FFillType = TGR32_PageFillType(Value.toInt());
  if (take("FillSolidColor")) FFillSolidColor = Value.toUInt();
  if (take("FillTextureScale")) FFillTextureScale = Value.toInt();
  if (take("FillPictureType")) FFillPictureType = TGR32_PageFillPictureType(Value.toInt());
  if (take.Found()) Rebuild();
}

// Copies Source's background fill and page format, not its caption or layers, inside one history
// change that is committed after every part is assigned.
void TGR32_CorePage::Copy(const TGR32_CorePage& Source) {
  HistoryChange Change(History(), this, HistoryHandler());
  SetFillType(Source.FFillType);
  SetFillSolidColor(Source.FFillSolidColor);
  SetFillTextureScale(Source.FFillTextureScale);
  SetFillPictureType(Source.FFillPictureType);
  FPageFormat->Assign(*Source.FPageFormat);
  FFillGradient->Assign(*Source.FFillGradient);
  FFillTexture->Assign(*Source.FFillTexture);
  FFillPicture->Assign(*Source.FFillPicture);
  Change.commit();
}

bool TGR32_CorePage::Assign(const TPersistent& Source) {
  // Returns false, changing nothing, for a source that is not a page. Otherwise caption,
  // background and layers are taken in one change, inside which Copy opens its own.
  const auto* Other = dynamic_cast<const TGR32_CorePage*>(&Source);
  if (!Other) return false;
  HistoryChange Change(History(), this, HistoryHandler());
  SetCaption(Other->FCaption);
  Copy(*Other);
  CopyLayers(*Other);
  Change.commit();
  return true;
}

void TGR32_CorePage::CopyLayers(const TGR32_CorePage& Source) {
  // The page's layers are replaced. Each non-deleted content layer of Source is re-created by
  // class name through the registry and assigned from the original. Layers of unregistered
  // classes, and layers that are not content layers, are dropped.
  FLayers->Clear();
  for (int I = 0; I < Source.FLayers->Count(); ++I) {
    const TGR32_PageContent* Layer = Source.FLayers->Content(I);
    if (!Layer || Layer->Deleted()) continue;
    if (const TLayerFactory Factory = findLayerClass(Layer->ClassName())) Factory(*FLayers)->Assign(*Layer);
  }
}

void TGR32_CorePage::Delete() {
  // The page stays in its collection so that undo can bring it back; only the flag and the
  // recorded step mark it gone.
  Record("Delete", 0, 0);
  FDeleted = true;
  RebuildCollection();
}

void TGR32_CorePage::SetCaption(const QString& Value) {
  // Each setter acts only on a real change, so loading or copying equal values records no history
  // step.
  if (Value != FCaption) DoSetCaption(Value);
}
void TGR32_CorePage::SetFillType(TGR32_PageFillType Value) {
  if (Value != FFillType) DoSetFillType(Value);
}
void TGR32_CorePage::SetFillSolidColor(TColor32 Value) {
  if (Value != FFillSolidColor) DoSetFillSolidColor(Value);
}
void TGR32_CorePage::SetFillTextureScale(int Value) {
  if (Value != FFillTextureScale) DoSetFillTextureScale(Value);
}
void TGR32_CorePage::SetFillPictureType(TGR32_PageFillPictureType Value) {
  if (Value != FFillPictureType) DoSetFillPictureType(Value);
}

void TGR32_CorePage::DoSetCaption(const QString& Value) {
  // The Do… setters record the old and new value under the name OnHistory replays, store the new
  // one, and leave the background pending.
  RecordAndStore(FCaption, Value, QStringLiteral("Caption"));
  Rebuild();
}

void TGR32_CorePage::DoSetFillType(TGR32_PageFillType Value) {
  RecordAndStore(FFillType, Value, QStringLiteral("FillType"));
  Rebuild();
}

void TGR32_CorePage::DoSetFillSolidColor(TColor32 Value) {
  RecordAndStore(FFillSolidColor, Value, QStringLiteral("FillSolidColor"));
  Rebuild();
}

void TGR32_CorePage::DoSetFillTextureScale(int Value) {
  RecordAndStore(FFillTextureScale, Value, QStringLiteral("FillTextureScale"));
  Rebuild();
}

void TGR32_CorePage::DoSetFillPictureType(TGR32_PageFillPictureType Value) {
  RecordAndStore(FFillPictureType, Value, QStringLiteral("FillPictureType"));
  Rebuild();
}

// Returns -1 without a collection.
int TGR32_CorePage::Index() const { return FPageCollection ? FPageCollection->IndexOf(this) : -1; }

void TGR32_CorePage::SetIndex(int Value) {
  const int Current = Index();
  // A page outside any collection, or one already at Value, does nothing.
  if (Current < 0 || Value == Current) return;
  // An out-of-range target is clamped: with 5 pages, 9 becomes 4 and -3 becomes 0.
  Value = std::clamp(Value, 0, FPageCollection->Count() - 1);
  if (Value != Current) DoSetIndex(Value);
}

void TGR32_CorePage::DoSetIndex(int Value) {
  const int Current = Index();
  // Records the new and old index so undo can move the page back, then reorders the collection.
  Record("Index", Value, Current);
  FPageCollection->Move(Current, Value);
  RebuildCollection();
}

void TGR32_CorePage::SetSaved(bool Value) {
  if (TGR32_CoreProject* P = Project()) P->SetSaved(Value);
}

void TGR32_CorePage::SetActiveLayer(TGR32_PageContent* Value) { DoSetActiveLayer(Value); }

void TGR32_CorePage::DoSetActiveLayer(TGR32_PageContent* Value) {
  TGR32_CoreProject* P = Project();
  // While the overlays are dragging, the selection cannot change.
  if (P && P->Overlays().Dragging()) return;
  FActiveLayer = Value;
  if (P) {
    P->BeginUpdate();
    // On the active page the layer is attached to the overlays, and once a single layer is
    // attached any group selection is emptied, all inside one project update.
    if (IsProjectActivePage()) {
      TGR32_ProjectOverlays& Overlays = P->Overlays();
      Overlays.AttachLayer(Value);
      if (Overlays.AttachedLayer() && !Overlays.GroupEmpty()) Overlays.ClearGroup();
    }
    P->EndUpdate(true);
  }
  RebuildCollection();
}

void TGR32_CorePage::OnLayerChanged(TGR32_PageContent* Layer) {
  // Re-attaches a layer the overlays already hold on the active page, so they follow its change;
  // any other layer is ignored.
  if (Layer && IsProjectActivePage() && Project()->Overlays().AttachedLayer() == Layer) {
    Project()->Overlays().AttachLayer(Layer);
  }
}

QPoint TGR32_CorePage::GetSize() const {
  // The page's pixel size. It is the format's original size without a collection. With a designed
  // project it is the design size at the project's design quality, otherwise the original size. A
  // collection without a project gives 0 × 0.
  int W = 0;
  int H = 0;
  if (!FPageCollection) {
    FPageFormat->OriginalSize(W, H);
  } else if (const TGR32_CoreProject* P = FPageCollection->Project()) {
    if (P->Designed()) {
      FPageFormat->DisignSize(W, H, P->DesignQuality());
    } else {
      FPageFormat->OriginalSize(W, H);
    }
  }
  return {W, H};
}

void TGR32_CorePage::RebuildCollection() {
  if (FPageCollection) FPageCollection->Rebuild();
}

void TGR32_CorePage::Rebuild() {
  RebuildCollection();
  // Marks the background for rendering on the next PaintPage, so several edits before a paint cost
  // one render.
  ++FRebuildCount;
}

void TGR32_CorePage::RebuildLayers() {
  // Marks each content layer to render on its next paint.
  for (int I = 0; I < FLayers->Count(); ++I) {
    if (TGR32_PageContent* Layer = FLayers->Content(I)) Layer->Rebuild();
  }
}

void TGR32_CorePage::OnPageFormatRebuild() {
  // The order matters: the project adjusts page sizes first, the layers then move from the old
  // size to the new one, and only after that is the background left pending.
  RebuildCollection();
  if (TGR32_CoreProject* P = Project()) {
    P->BeginUpdate();
    P->AdjustPageSize(-1);
    P->EndUpdate(true);
  }
  DoRescaleLayers();
  Rebuild();
}

void TGR32_CorePage::DoRescaleLayers() {
  const QPoint Size = GetSize();
  // Without a previous size there is no relative place to keep: the layers stay where they are.
  // The moves follow from the change of format, which undo replays by itself: they record nothing.
  if (FWidth > 0 && FHeight > 0) {
    const HistoryPause Pause(History());
    for (int I = 0; I < FLayers->Count(); ++I) {
      TGR32_PageContent* Layer = FLayers->Content(I);
      if (!Layer) continue;
      // Each layer's location is taken relative to the old size in FWidth / FHeight and laid out
      // again at the new size.
      const TFloatRect Relative = AbsoluteToRelative(Layer->Location(), FWidth, FHeight);
      Layer->FollowPageSize(RelativeToAbsolute(Relative, Size.x(), Size.y()));
    }
  }
  // The new size becomes the base for the next rescale, even when no rescale took place.
  FWidth = Size.x();
  FHeight = Size.y();
}

void TGR32_CorePage::ApplyProjectResampler(TGR32_Bitmap& Bitmap) const {
  // Without a project the bitmap keeps its own resampler.
  if (const TGR32_CoreProject* P = Project()) Bitmap.ApplyResampler(P->Resampler(), P->PixelAccess(), P->Kernel());
}

void TGR32_CorePage::ReloadFill(TGR32_Bitmap& Fill) const {
  const QuietRebuild<TGR32_Bitmap> Silent(Fill);
  // An empty file name deletes the fill's image. Otherwise the image is loaded again from its name
  // with the background's size passed along.
  if (Fill.Name().isEmpty()) {
    Fill.Delete();
  } else {
    Fill.LoadImageEn(Fill.Name(), QPoint(FBitmap->Width(), FBitmap->Height()));
  }
  ApplyProjectResampler(Fill);
}

void TGR32_CorePage::DoRebuildBackground() {
  const QPoint Size = GetSize();
  const QuietRebuild<TGR32_Bitmap> Silent(*FBitmap);
  // The background is first filled with the solid colour, so a picture smaller than the page, or a
  // texture or picture that loads nothing, leaves that colour showing.
  FBitmap->SetSize(Size.x(), Size.y());
  FBitmap->Clear(FFillSolidColor);
  ApplyProjectResampler(*FBitmap);
  switch (FFillType) {
    case pftGradient:
      FFillGradient->Draw(*FBitmap);
      break;
    case pftTexture:
      RebuildTexture();
      break;
    case pftPicture:
      RebuildPicture();
      break;
    default:
      break;
  }
}

void TGR32_CorePage::RebuildTexture() {
  TGR32_Bitmap& Texture = *FFillTexture;
  ReloadFill(Texture);
  const QPoint Tile = textureTileSize(FBitmap->Width(), FFillTextureScale, Texture.Width(), Texture.Height());
  // One tile is scaled once and then stamped in a grid.
  if (Tile.x() > 0 && Tile.y() > 0 && !Texture.Empty()) {
    TGR32_Bitmap TileBitmap;
    TileBitmap.ApplyResampler(Texture);
    TileBitmap.SetDrawMode(FBitmap->DrawMode());
    TileBitmap.SetCombineMode(FBitmap->CombineMode());
    // A tile larger than the background shows only its top-left part: only that part is made.
    TileBitmap.SetSize(std::min(Tile.x(), FBitmap->Width()), std::min(Tile.y(), FBitmap->Height()));
    TileBitmap.Draw(QRect(0, 0, Tile.x(), Tile.y()), Texture.BoundsRect(), Texture);
    const int Columns = std::max(1, FBitmap->Width() / Tile.x());
    const int Rows = std::max(1, FBitmap->Height() / Tile.y());
    // The loops run one step past the whole count so that a remainder is covered: 850 wide with
    // 200-wide tiles gives 4 columns plus a fifth tile at 800.
    for (int Y = 0; Y <= Rows; ++Y) {
      for (int X = 0; X <= Columns; ++X) FBitmap->Draw(X * Tile.x(), Y * Tile.y(), TileBitmap);
    }
  }
  // The loaded texture is dropped after use, and ReloadFill reads it again on the next render.
  Texture.Delete();
}

void TGR32_CorePage::RebuildPicture() {
  TGR32_Bitmap& Picture = *FFillPicture;
  ReloadFill(Picture);
  // Empty when nothing was loaded, and the background then keeps its colour.
  if (!Picture.Empty()) {
    const QRect Rect =
        pictureFillRect(FFillPictureType, FBitmap->Width(), FBitmap->Height(), Picture.Width(), Picture.Height());
    if (!Rect.isEmpty()) FBitmap->Draw(Rect, Picture.BoundsRect(), Picture);
  }
  Picture.Delete();
}

void TGR32_CorePage::PaintPage(TBitmap32& Dest, const QRect& Rect) {
  TGR32_CoreProject* P = Project();
  // Progress is reported once up front; with a progress handler set, the whole paint runs inside
  // one project update.
  const bool Progress = P && P->RenderedProgress();
  if (Progress) P->RenderedProgress()(P);
  const ProjectUpdate Update(Progress ? P : nullptr);
  // A paint without the background leaves it pending: rebuilding it at release size only to throw
  // it away costs as much as the layers of a page.
  const bool DrawsPage = !(FPaintToFlag & pptfNoPage);
  if (FRebuildCount > 0 && DrawsPage) {
    FRebuildCount = 0;
    DoRebuildBackground();
  }
  if (DrawsPage) FBitmap->DrawTo(Dest, Rect);
  // After a release-size paint, the background rendered for it is freed and left pending rather
  // than kept.
  if (FPaintToMode) {
    FBitmap->Delete();
    Rebuild();
  }
  // Layers draw under ClipGuard, so whatever they paint outside Rect is undone when the guard
  // goes.
  if (!(FPaintToFlag & pptfNoLayers) && FLayers->Count() > 0) {
    const ClipGuard Clip(Dest, Rect);
    PaintLayers(Dest);
  }
}

void TGR32_CorePage::PaintLayers(TBitmap32& Dest) {
  TGR32_CoreProject* P = Project();
  // Before any layer paints, each layer names the photo its paint will decode, one entry per
  // index, so those photos can be decoded ahead. Other layers get empty entries to keep the
  // indexes aligned with the paint loop.
  std::vector<std::optional<PlannedPhoto>> Photos;
  for (int I = 0; I < FLayers->Count(); ++I) {
    const auto* Layer = dynamic_cast<const TGR32_CoreLayer*>(FLayers->Items(I));
    Photos.push_back(Layer ? Layer->PhotoForNextPaint() : std::nullopt);
  }
  // Prefetching is set up only when PhotoPrefetch::worthwhile says so.
  if (PhotoPrefetch::worthwhile(Photos)) FPhotoPrefetch = std::make_unique<PhotoPrefetch>(std::move(Photos));
  // Whatever a layer raises, the photos decoded ahead go with this paint.
  struct EndOfPaint {
    TGR32_CorePage& Page;
    ~EndOfPaint() {
      Page.FPhotosDecodedAhead = Page.FPhotoPrefetch ? Page.FPhotoPrefetch->taken() : 0;
      Page.FPhotoPrefetch.reset();
    }
  } const End{*this};
  for (int I = 0; I < FLayers->Count(); ++I) {
    // Progress is reported before each layer, and the prefetcher learns which index paints now.
    if (P && P->RenderedProgress()) P->RenderedProgress()(P);
    TCustomLayer* Layer = FLayers->Items(I);
    if (FPhotoPrefetch) FPhotoPrefetch->aheadOf(I);
    // Deleted layers are hidden; they must not show.
    if (Layer->Visible()) Layer->PaintLayer(Dest);
  }
}

std::unique_ptr<TDecodedCrop> TGR32_CorePage::TakeDecodedPhoto(const PhotoRequest& Request) {
  // Null when no prefetch runs in this paint.
  return FPhotoPrefetch ? FPhotoPrefetch->take(Request) : nullptr;
}

bool TGR32_CorePage::PaintTo(TBitmap32& Dest, const QRect& DestRect, TGR32_PagePaintToFlag Flag) {
  // Paints the whole page into DestRect. Shift is DestRect's corner and scale is its ratio to the
  // page: a 250-wide rect of a 1000-wide page gives 0.25, and a zero page side gives 1. Flag,
  // cached rect, shift and scale are saved first and put back afterwards.
  TGR32_CoreProject* P = Project();
  if (P) {
    P->BeginUpdate();
    // A progress handler keeps the view from rendering while the page paints.
    if (!P->RenderedProgress()) P->SetRenderedProgress([](TObject*) {});
  }
  const TGR32_PagePaintToFlag SavedFlag = FPaintToFlag;
  const QRect SavedRect = FCachedRect;
  const TFloatPoint SavedShift = FShift;
  const TFloatPoint SavedScale = FScale;
  auto restore = [&] {
    FPaintToFlag = SavedFlag;
    FCachedRect = SavedRect;
    FShift = SavedShift;
    FScale = SavedScale;
    FPaintToMode = false;
  };
  FErrorString.clear();
  try {
    // Background and layers are both marked for a full render at the new scale.
    Rebuild();
    RebuildLayers();
    FPaintToMode = true;
    FPaintToFlag = Flag;
    FCachedRect = DestRect;
    FShift = {float(DestRect.left()), float(DestRect.top())};
    FScale = {FWidth > 0 ? float(DestRect.width()) / float(FWidth) : 1.0f,
              FHeight > 0 ? float(DestRect.height()) / float(FHeight) : 1.0f};
    PaintPage(Dest, DestRect);
    restore();
  } catch (...) {
    // Any failure is kept as FErrorString, which makes the result false.
    FErrorString = QString::fromStdString(currentFailureReason());
  }
  if (!FErrorString.isEmpty()) {
    // The view must stay usable: the page's own transform and mode are restored as well.
    restore();
    // The layers are marked again so the view renders them at its own scale.
    RebuildLayers();
  }
  if (P) {
    // The progress handler is cleared and the project update closed.
    P->SetRenderedProgress({});
    P->EndUpdate(true);
  }
  return FErrorString.isEmpty();
}

// The shorter overloads mean no size limit (the page's size) and no flags.
bool TGR32_CorePage::GetThumbnail(TBitmap32& Image) { return GetThumbnail(Image, QPoint(), TGR32_PagePaintToFlag()); }

bool TGR32_CorePage::GetThumbnail(TBitmap32& Image, QPoint Size) {
  return GetThumbnail(Image, Size, TGR32_PagePaintToFlag());
}

bool TGR32_CorePage::GetThumbnail(TBitmap32& Image, TGR32_PagePaintToFlag Flag) {
  return GetThumbnail(Image, QPoint(), Flag);
}

bool TGR32_CorePage::GetThumbnail(TBitmap32& Image, QPoint Size, TGR32_PagePaintToFlag Flag) {
  const QPoint Page = GetSize();
  // Each side of the box is the requested one, falling back to the page's when below 1 or larger
  // than the page; FitSize then sizes the image within that box from the page's proportions, and
  // the whole image is painted.
  const int BoxW = Size.x() < 1 || Size.x() > Page.x() ? Page.x() : Size.x();
  const int BoxH = Size.y() < 1 || Size.y() > Page.y() ? Page.y() : Size.y();
  int W = BoxW;
  int H = BoxH;
  FitSize(BoxW, BoxH, Page.x(), Page.y(), W, H, 0);
  Image.SetSize(W, H);
  return PaintTo(Image, Image.BoundsRect(), Flag);
}

// Lists the files the page needs: texture and picture under fillSaveProperty, then the files of
// each non-deleted layer under the caller's properties.
void TGR32_CorePage::GetUsesFile(QStringList& List, const TGR32_SaveProperty& Props) {
  const TGR32_SaveProperty FillProps = fillSaveProperty(Props);
  FFillTexture->GetUsesFile(List, FillProps);
  FFillPicture->GetUsesFile(List, FillProps);
  for (int I = 0; I < FLayers->Count(); ++I) {
    TGR32_PageContent* Layer = FLayers->Content(I);
    if (Layer && !Layer->Deleted()) Layer->GetUsesFile(List, Props);
  }
}

void TGR32_CorePage::SaveSonTags(vyx::SonTag* Parent, const TGR32_SaveProperty& Props) const {
  Parent->createTag(kCaption, FCaption);
  FPageFormat->SaveSonTags(Parent->createTag(kPageFormat), Props);
  Parent->createTag(kFillType, intToText(FFillType));
  Parent->createTag(kFillSolidColor, colorToText(FFillSolidColor));
  FFillGradient->SaveSonTags(Parent->createTag(kFillGradient), Props);
  FFillTexture->SaveSonTags(Parent->createTag(kFillTexture), fillSaveProperty(Props));
  Parent->createTag(kFillTextureScale, intToText(FFillTextureScale));
  FFillPicture->SaveSonTags(Parent->createTag(kFillPicture), fillSaveProperty(Props));
  Parent->createTag(kFillPictureType, intToText(FFillPictureType));
  vyx::SonTag* Layers = Parent->createTag(kLayers);
  // Deleted layers are not written; each other layer gets a child of Layers named after its class,
  // which LoadLayers uses to find its factory.
  for (int I = 0; I < FLayers->Count(); ++I) {
    TGR32_PageContent* Layer = FLayers->Content(I);
    if (Layer && !Layer->Deleted()) Layer->SaveSonTags(Layers->createTag(Layer->ClassName()), Props);
  }
  // Subclass extras are written last.
  SaveSonTagsUnknown(Parent, Props);
}

void TGR32_CorePage::ProcessPendingEvents() const {
  if (const TGR32_CoreProject* P = Project()) P->ProcessPendingEvents();
}

void TGR32_CorePage::LoadSonTags(vyx::SonTag* Parent, const TGR32_LoadProperty& Props) {
  // Tags are read in any order, and names this page does not know go to LoadSonTagsUnknown. The
  // setters record history as they would for an edit, and every layer is marked for rendering at
  // the end.
  ProcessPendingEvents();
  for (vyx::SonTag* Tag = Parent->firstTag(); Tag; Tag = Tag->next()) {
    const QString& Name = Tag->name();
    if (Name == kCaption) {
      SetCaption(Tag->value());
    } else if (Name == kPageFormat) {
      FPageFormat->LoadSonTags(Tag, Props);
    } else if (Name == kFillType) {
      SetFillType(textToEnum(Name, Tag->value(), pftPicture));
    } else if (Name == kFillSolidColor) {
      SetFillSolidColor(textToColor(Tag->value()));
    } else if (Name == kFillGradient) {
      FFillGradient->LoadSonTags(Tag, Props);
    } else if (Name == kFillTexture) {
      FFillTexture->LoadSonTags(Tag, Props);
    } else if (Name == kFillTextureScale) {
      SetFillTextureScale(int(textToInt(Tag->value())));
    } else if (Name == kFillPicture) {
      FFillPicture->LoadSonTags(Tag, Props);
    } else if (Name == kFillPictureType) {
      SetFillPictureType(textToEnum(Name, Tag->value(), pfptCenter));
    } else if (Name == kLayers) {
      LoadLayers(Tag, Props);
    } else {
      LoadSonTagsUnknown(Tag, Props);
    }
  }
  RebuildLayers();
}

void TGR32_CorePage::LoadLayers(vyx::SonTag* Parent, const TGR32_LoadProperty& Props) {
  // Each child names a layer class: a registered one builds a layer in this page's collection and
  // loads it, and any other name is skipped.
  ProcessPendingEvents();
  for (vyx::SonTag* Tag = Parent->firstTag(); Tag; Tag = Tag->next()) {
    if (const TLayerFactory Factory = findLayerClass(Tag->name())) Factory(*FLayers)->LoadSonTags(Tag, Props);
  }
}
