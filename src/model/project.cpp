/*
 * Holds the project's pages, undo history, view layers, overlays and background, and renders the
 * visible page into a buffer the size of the control. The constructor wires these parts together
 * through callbacks, so changes in the history, the view layers or the background all end in
 * BeginUpdate/EndUpdate. Setters that change the picture wrap their change in
 * BeginUpdate/EndUpdate, so nested changes lead to one repaint. FUpdateCount is the shared state
 * behind this: above 0 while updates are nested, 10 while rendering, and -1 once the buffer is
 * rendered. AdjustPageSize fits the active page into the control by setting FScale and FShift,
 * which the view layers read back through the viewport callbacks.
 */
#include "model/project.h"

#include <cmath>

#include "imaging/fit.h"
#include "model/layer_collection.h"
#include "model/page.h"
#include "model/page_content.h"
#include "model/project_host.h"
#include "raster/lines.h"
#include "raster/resamplers.h"

namespace {

// Margin between the control's edges and the fitted page.
constexpr int kPageMargin = 20;

}  // namespace

// The history is created in the member initializer because the background bitmap, built below, is
// handed its pointer.
TGR32_CoreProject::TGR32_CoreProject() : FHistory(std::make_unique<TGR32_History>()) {
  // Any history rebuild (undo, redo, new step) marks the project modified and asks the host to
  // repaint.
  FHistory->SetOnRebuild([this](TObject*) { OnHistoryRebuild(); });
  FLayers = std::make_unique<TLayerCollection>();
  // The view layers take their transform from the project, so they follow the fitted page and its
  // own scale and shift.
  FLayers->OnGetViewportScale = [this](TLayerCollection*, float& X, float& Y) { ViewportScale(X, Y); };
  FLayers->OnGetViewportShift = [this](TLayerCollection*, float& X, float& Y) { ViewportShift(X, Y); };
  // A change in the view layers becomes one update, ending in a single invalidate of the host.
  FLayers->OnChanging = [this](TLayerCollection*) { BeginUpdate(); };
  FLayers->OnChange = [this](TLayerCollection*) { EndUpdate(true); };
  FPages = std::make_unique<TGR32_PageCollection>(this);
  FOverlays = std::make_unique<TGR32_NullProjectOverlays>();
  FBackground = std::make_unique<TGR32_Bitmap>(FHistory.get());
  // Rebuilding the background only needs a repaint, so an empty update is enough.
  FBackground->SetOnRebuild([this](TObject*) {
    BeginUpdate();
    EndUpdate(true);
  });
}

TGR32_CoreProject::~TGR32_CoreProject() {
  // Disabled first so that the teardown below does not trigger further rebuilds through the
  // refresh event.
  FRefreshEvent.SetEnable(false);
  // The temporary folder is the business of the classes that create it.
  Clear(false);
  FBackground.reset();
  FPages.reset();
  // The overlays take their layers out of the view collection: nothing is left to repaint.
  FLayers->OnChanging = nullptr;
  FLayers->OnChange = nullptr;
  FOverlays.reset();
  FLayers.reset();
  // The history goes last because the background, already reset, was built with its pointer.
  FHistory.reset();
}

bool TGR32_CoreProject::Assign(const TPersistent& Source) {
  const auto* Other = dynamic_cast<const TGR32_CoreProject*>(&Source);
  // Any source that is not a project is refused, and nothing is changed.
  if (!Other) return false;
  HistoryChange Change(FHistory.get(), nullptr);
  Clear(true);
  FPages->Assign(*Other->FPages);
  // The copied pages are new objects, so the other project's active page is found again by
  // caption; when captions repeat, the first match wins, and with no match no page is active, as
  // Clear left it.
  if (Other->FActivePage) {
    for (int I = 0; I < FPages->Count(); ++I) {
      if (FPages->Items(I)->Caption() == Other->FActivePage->Caption()) {
        SetActivePage(FPages->Items(I));
        break;
      }
    }
  }
  Change.commit();
  return true;
}

void TGR32_CoreProject::Clear(bool Temp) {
  // History is switched off so that emptying the pages records no undo steps; it is switched back
  // on only if it was on before.
  const bool Enabled = FHistory->Enable();
  FHistory->SetEnable(false);
  FSaveCount = 0;
  FPath.clear();
  FHistory->Clear();
  // The active page is dropped before the pages are destroyed, so FActivePage never refers to a
  // deleted page.
  SetActivePage(nullptr);
  FPages->Clear();
  if (Temp) ClearTemp();
  if (Enabled) FHistory->SetEnable(true);
}

void TGR32_CoreProject::SetOverlays(std::unique_ptr<TGR32_ProjectOverlays> Value) {
  // The old overlays let go of their layer and group before the assignment destroys them; a null
  // Value is replaced by the null overlays, so FOverlays always points at an object.
  FOverlays->AttachLayer(nullptr);
  FOverlays->ClearGroup();
  FOverlays = Value ? std::move(Value) : std::make_unique<TGR32_NullProjectOverlays>();
}

void TGR32_CoreProject::SetHost(TGR32_ProjectHost* Value) {
  FHost = Value;
}

void TGR32_CoreProject::ProcessPendingEvents() const {
  if (FHost) FHost->ProcessPendingEvents();
}

void TGR32_CoreProject::SetControlSize(QSize Value) {
  if (Value == FControlSize) return;
  FControlSize = Value;
  // The buffer is resized and the page refitted inside one update, so the host gets one
  // invalidate; an unchanged size returns before any of this.
  FBuffer.SetSize(Value.width(), Value.height());
  BeginUpdate();
  AdjustPageSize(-1);
  EndUpdate(true);
}

template <class T>
void TGR32_CoreProject::SetViewValue(T& Field, const T& Value) {
  // Equal values cause no update; any other value leads to exactly one invalidate.
  if (Field == Value) return;
  BeginUpdate();
  Field = Value;
  EndUpdate(true);
}

void TGR32_CoreProject::SetColor(TColor32 Value) { SetViewValue(FColor, Value); }
void TGR32_CoreProject::SetDesigned(bool Value) { SetViewValue(FDesigned, Value); }
void TGR32_CoreProject::SetDesignQuality(int Value) { SetViewValue(FDesignQuality, Value); }
void TGR32_CoreProject::SetFrameColor(TColor32 Value) { SetViewValue(FFrameColor, Value); }
void TGR32_CoreProject::SetDesignedResampler(const QString& Value) { SetViewValue(FDesignedResampler, Value); }
void TGR32_CoreProject::SetDesignedResamplerPixelAccess(TPixelAccessMode Value) {
  SetViewValue(FDesignedResamplerPixelAccess, Value);
}
void TGR32_CoreProject::SetDesignedResamplerKernel(const QString& Value) {
  SetViewValue(FDesignedResamplerKernel, Value);
}
void TGR32_CoreProject::SetReleaseResampler(const QString& Value) { SetViewValue(FReleaseResampler, Value); }
void TGR32_CoreProject::SetReleaseResamplerPixelAccess(TPixelAccessMode Value) {
  SetViewValue(FReleaseResamplerPixelAccess, Value);
}
void TGR32_CoreProject::SetReleaseResamplerKernel(const QString& Value) { SetViewValue(FReleaseResamplerKernel, Value); }

const QString& TGR32_CoreProject::Resampler() const { return FDesigned ? FDesignedResampler : FReleaseResampler; }
void TGR32_CoreProject::SetResampler(const QString& Value) {
  // Only the field of the current mode changes: with FDesigned true, SetResampler("X") sets
  // FDesignedResampler and leaves FReleaseResampler alone.
  SetViewValue(FDesigned ? FDesignedResampler : FReleaseResampler, Value);
}
TPixelAccessMode TGR32_CoreProject::PixelAccess() const {
  return FDesigned ? FDesignedResamplerPixelAccess : FReleaseResamplerPixelAccess;
}
void TGR32_CoreProject::SetPixelAccess(TPixelAccessMode Value) {
  SetViewValue(FDesigned ? FDesignedResamplerPixelAccess : FReleaseResamplerPixelAccess, Value);
}
const QString& TGR32_CoreProject::Kernel() const { return FDesigned ? FDesignedResamplerKernel : FReleaseResamplerKernel; }
void TGR32_CoreProject::SetKernel(const QString& Value) {
  SetViewValue(FDesigned ? FDesignedResamplerKernel : FReleaseResamplerKernel, Value);
}

template <class F>
void TGR32_CoreProject::ForEachContentLayer(F Action) const {
  for (int P = 0; P < FPages->Count(); ++P) {
    const TGR32_LayerCollection& Layers = FPages->Items(P)->Layers();
    for (int L = 0; L < Layers.Count(); ++L) {
      // Layers with no page content (Content returns null) are skipped.
      if (TGR32_PageContent* Layer = Layers.Content(L)) Action(*Layer);
    }
  }
}

void TGR32_CoreProject::SetLayerAlphaHit(bool Value) {
  if (Value == FLayerAlphaHit) return;
  FLayerAlphaHit = Value;
  // The setting is pushed to every content layer on every page; no repaint is requested here.
  ForEachContentLayer([Value](TGR32_PageContent& Layer) { Layer.SetAlphaHit(Value); });
}

void TGR32_CoreProject::SetLayerAlphaHitSize(int Value) {
  if (Value == FLayerAlphaHitSize) return;
  FLayerAlphaHitSize = Value;
  ForEachContentLayer([Value](TGR32_PageContent& Layer) { Layer.SetAlphaHitSize(Value); });
}

void TGR32_CoreProject::SetLayerPictureAutoCrop(bool Value) {
  if (Value == FLayerPictureAutoCrop) return;
  FLayerPictureAutoCrop = Value;
  ForEachContentLayer([Value](TGR32_PageContent& Layer) { Layer.ApplyPictureAutoCrop(Value); });
}

void TGR32_CoreProject::OnHistoryRebuild() {
  BeginUpdate();
  FSaved = false;
  FModifed = true;
  EndUpdate(true);
}

void TGR32_CoreProject::ViewportScale(float& ScaleX, float& ScaleY) const {
  // The layers' scale is the product of the fit scale and the page's own scale: fit 0.5 times page
  // 2 gives 1.
  ScaleX = FScale.X;
  ScaleY = FScale.Y;
  if (FActivePage) {
    ScaleX *= FActivePage->Scale().X;
    ScaleY *= FActivePage->Scale().Y;
  }
}

void TGR32_CoreProject::ViewportShift(float& ShiftX, float& ShiftY) const {
  // Shifts add up: project shift 20 plus page shift 5 gives 25.
  ShiftX = FShift.X;
  ShiftY = FShift.Y;
  if (FActivePage) {
    ShiftX += FActivePage->Shift().X;
    ShiftY += FActivePage->Shift().Y;
  }
}

void TGR32_CoreProject::SetActivePage(TGR32_CorePage* Value) {
  if (Value == FActivePage) return;
  BeginUpdate();
  DoSetActivePage(Value);
  EndUpdate(true);
}

void TGR32_CoreProject::DoSetActivePage(TGR32_CorePage* Value) {
  // The old page's overlay group and active layer are cleared while it is still current.
  if (FActivePage) {
    FOverlays->ClearGroup();
    FActivePage->SetActiveLayer(nullptr);
  }
  FActivePage = Value;
  FRefreshEvent.Rebuild();
  // Refits the new page, or resets to identity when Value is null.
  AdjustPageSize(-1);
}

void TGR32_CoreProject::BeginUpdate() {
  // A rendered buffer (-1) counts as idle.
  if (FUpdateCount < 0) FUpdateCount = 0;
  // A BeginUpdate during a render takes 10 to 11, which keeps the render's own marker above zero.
  ++FUpdateCount;
}

void TGR32_CoreProject::EndUpdate(bool SendMessages) {
  // A stray EndUpdate after a render finds -1, does not decrement, and is then set to 0, which
  // makes a new render due.
  if (FUpdateCount > 0) --FUpdateCount;
  if (FUpdateCount > 0) return;
  FUpdateCount = 0;
  // The invalidate path renders later, when the host paints through PaintBuffer; the other path
  // renders at once and flushes if the host is showing.
  if (SendMessages) {
    if (FHost) FHost->Invalidate();
    return;
  }
  RenderBuffer();
  if (FHost && FHost->IsShowing()) FHost->FlushBuffer();
}

void TGR32_CoreProject::PaintBuffer() {
  // Nothing is rendered while a progress callback is set; RenderBuffer itself renders only when
  // the count is 0.
  if (!FRenderedProgress) RenderBuffer();
}

bool TGR32_CoreProject::RenderBuffer() {
  // Nested updates, a render in progress (10) and an already rendered buffer (-1) all return true
  // without drawing.
  if (FUpdateCount != 0) return true;
  try {
    FRefreshEvent.DoRebuild();
    // The 10 keeps updates triggered while painting from reaching zero, so they cannot start a
    // second render inside this one.
    FUpdateCount = 10;
    // Painting goes into a separate bitmap with a clone of the buffer's resampler, so the buffer
    // changes only after a full successful paint.
    TBitmap32 Bitmap(FBuffer.Width(), FBuffer.Height());
    if (FBuffer.Resampler()) Bitmap.SetResampler(FBuffer.Resampler()->Clone());
    PaintProjectTo(Bitmap);
    FBuffer.Assign(Bitmap);
    FUpdateCount = -1;
    ++FRenderedFrame;
    return true;
  } catch (...) {
    // A failed render is dropped; the view stays usable.
    FUpdateCount = -1;
    // The frame counter drops to 0, and -1 keeps this failed render from repeating until the next
    // update.
    FRenderedFrame = 0;
    return Fail(QStringLiteral("the view could not be drawn: %1").arg(QString::fromStdString(currentFailureReason())));
  }
}

void TGR32_CoreProject::PaintProjectTo(TBitmap32& Bitmap) {
  PaintBackgroundTo(Bitmap);
  PaintPageTo(Bitmap, -1);
  FLayers->Paint(Bitmap);
}

void TGR32_CoreProject::PaintBackgroundTo(TBitmap32& Bitmap) {
  if (FBackground->Empty()) {
    Bitmap.Clear(FColor);
  } else {
    FBackground->DrawTo(Bitmap, Bitmap.BoundsRect());
  }
}

void TGR32_CoreProject::PaintPageTo(TBitmap32& Bitmap, int Index) {
  TGR32_CorePage* Page = PageAt(Index);
  // Without a page the transform goes back to identity, so the view layers use plain control
  // pixels.
  if (!Page) {
    FScale = {1, 1};
    FShift = {0, 0};
    return;
  }
  const QRect& Rect = Page->CachedRect();
  // The frame is the ring of pixels just outside the page.
  if (!Rect.isEmpty()) {
    // For a cached rect at (20,20) of size 100×50, the frame runs from (19,19) to (121,71).
    FrameRectS(Bitmap, Rect.left() - 1, Rect.top() - 1, Rect.left() + Rect.width() + 1, Rect.top() + Rect.height() + 1,
               FFrameColor);
  }
  Page->PaintPage(Bitmap, Rect);
}

TGR32_CorePage* TGR32_CoreProject::PageAt(int Index) const {
  // -1 means the active page; any other index out of range gives null.
  if (Index == -1) return FActivePage;
  return Index >= 0 && Index < FPages->Count() ? FPages->Items(Index) : nullptr;
}

QPoint TGR32_CoreProject::GetPageSize(int Index) const {
  const TGR32_CorePage* Page = PageAt(Index);
  if (!Page) return {};
  const QPoint Size = Page->GetSize();
  // Page size times page scale times fit scale, rounded: 800×600 at page scale 1 and fit 0.5 gives
  // 400×300.
  return {int(std::lrint(double(Size.x()) * Page->Scale().X * FScale.X)),
          int(std::lrint(double(Size.y()) * Page->Scale().Y * FScale.Y))};
}

QRect TGR32_CoreProject::GetPageRect(int Index) const {
  const TGR32_CorePage* Page = PageAt(Index);
  // Without a page only the project shift places the (empty) rect.
  const TFloatPoint PageShift = Page ? Page->Shift() : TFloatPoint{};
  const QPoint Size = GetPageSize(Index);
  const int Left = int(std::lrint(double(PageShift.X) + FShift.X));
  const int Top = int(std::lrint(double(PageShift.Y) + FShift.Y));
  return QRect(QPoint(Left, Top), QSize(Size.x(), Size.y()));
}

void TGR32_CoreProject::AdjustPageSize(int Index) {
  if (Index == -1 && !FActivePage) {
    FScale = {1, 1};
    FShift = {0, 0};
    return;
  }
  FScale = {1, 1};
  FShift = {float(kPageMargin), float(kPageMargin)};
  TGR32_CorePage* Page = PageAt(Index);
  // An index that names no page keeps scale 1 and the plain margin shift.
  if (!Page) return;
  const int AreaW = FControlSize.width() - 2 * kPageMargin;
  const int AreaH = FControlSize.height() - 2 * kPageMargin;
  const QPoint Size = Page->GetSize();
  const TFloatPoint Factor = ScaleFactor(QPoint(AreaW, AreaH), Size);
  // The smaller factor is used on both axes, so the page keeps its aspect ratio.
  const float S = Factor.X < Factor.Y ? Factor.X : Factor.Y;
  FScale = {S, S};
  // Centres the page in the area: with S 0.5, an 800×600 area and a 1600×900 page, X is
  // 20+400-400=20 and Y is 20+300-225=95.
  FShift.X = float(kPageMargin + AreaW / 2 - int(std::lrint(Size.x() * double(S))) / 2);
  FShift.Y = float(kPageMargin + AreaH / 2 - int(std::lrint(Size.y() * double(S))) / 2);
  // The rect is cached for PaintPageTo before the page rebuilds its layers with the new transform.
  Page->SetCachedRect(GetPageRect(Index));
  Page->RebuildLayers();
}
