// The document root and the view of one page. The project is not a widget: it owns the pages, the
// undo history, a buffer of the control's size and the rules for when that buffer is re-rendered. A
// widget hosts it through TGR32_ProjectHost, forwards input and paints the buffer.
#pragma once

#include <QSize>
#include <QString>
#include <QStringList>
#include <memory>

#include "history/history.h"
#include "imaging/bitmap.h"
#include "model/overlays.h"
#include "model/page_collection.h"
#include "model/rebuild_event.h"
#include "raster/bitmap32.h"
#include "raster/fixed.h"
#include "raster/layers.h"
#include "storage/load_save_property.h"
#include "storage/object.h"

class TGR32_CorePage;
class TGR32_ProjectHost;
namespace vyx {
class SonTag;
}

class TGR32_CoreProject : public TPersistent {
 public:
  TGR32_CoreProject();
  ~TGR32_CoreProject() override;

  // Only from another project: its pages, and the page of the same caption made active, as one step.
  bool Assign(const TPersistent& Source) override;
  // Empties the project: history, active page, pages, save count and path; Temp also renews the
  // temporary folder (ClearTemp).
  void Clear(bool Temp);

  // The widget showing the project; none when headless.
  TGR32_ProjectHost* Host() const { return FHost; }
  void SetHost(TGR32_ProjectHost* Value);
  // Lets the host process pending events (long loads and saves).
  void ProcessPendingEvents() const;

  // Control size and the buffer the view renders into.
  QSize ControlSize() const { return FControlSize; }
  void SetControlSize(QSize Value);
  const TBitmap32& Buffer() const { return FBuffer; }
  // Colour of the view where no background picture is set.
  TColor32 Color() const { return FColor; }
  void SetColor(TColor32 Value);

  TGR32_RebuildEvent& RefreshEvent() { return FRefreshEvent; }
  const TNotifyEvent& OnRefresh() const { return FRefreshEvent.Event(); }
  void SetOnRefresh(TNotifyEvent Value) { FRefreshEvent.SetEvent(std::move(Value)); }
  TGR32_History& History() const { return *FHistory; }
  TFloatPoint Scale() const { return FScale; }
  TFloatPoint Shift() const { return FShift; }
  // The view's own layers (the overlays), drawn above the page.
  TLayerCollection& Layers() const { return *FLayers; }
  TGR32_ProjectOverlays& Overlays() const { return *FOverlays; }
  // Replaces the overlays (none: overlays that hold no selection and ignore input, as a new project
  // has); the old ones let go of their layers first.
  void SetOverlays(std::unique_ptr<TGR32_ProjectOverlays> Value);
  // Input from the hosting widget, in control pixels (routed through the overlays).
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) { FOverlays->MouseDown(Button, Shift, X, Y); }
  void MouseMove(TShiftState Shift, int X, int Y) { FOverlays->MouseMove(Shift, X, Y); }
  void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) { FOverlays->MouseUp(Button, Shift, X, Y); }
  void KeyDown(int Key, TShiftState Shift) { FOverlays->KeyDown(Key, Shift); }
  void KeyUp(int Key, TShiftState Shift) { FOverlays->KeyUp(Key, Shift); }
  void MouseLeave() { FOverlays->MouseLeave(); }
  TGR32_CorePage* ActivePage() const { return FActivePage; }
  void SetActivePage(TGR32_CorePage* Value);
  TGR32_PageCollection& Pages() const { return *FPages; }

  int SaveCount() const { return FSaveCount; }
  void SetSaveCount(int Value) { FSaveCount = Value; }
  TGR32_SaveProperty& SaveProperty() { return FSaveProperty; }
  TGR32_LoadProperty& LoadProperty() { return FLoadProperty; }
  bool SelectedLayer() const { return FSelectedLayer; }
  void SetSelectedLayer(bool Value) { FSelectedLayer = Value; }
  bool Saved() const { return FSaved; }
  void SetSaved(bool Value) { FSaved = Value; }
  bool Modifed() const { return FModifed; }
  void SetModifed(bool Value) { FModifed = Value; }

  bool Designed() const { return FDesigned; }
  void SetDesigned(bool Value);
  int DesignQuality() const { return FDesignQuality; }
  void SetDesignQuality(int Value);
  TGR32_Bitmap& Background() const { return *FBackground; }
  TColor32 FrameColor() const { return FFrameColor; }
  void SetFrameColor(TColor32 Value);

  // Resampling of design mode (fast) and release mode (export and print), by class name.
  const QString& DesignedResampler() const { return FDesignedResampler; }
  void SetDesignedResampler(const QString& Value);
  TPixelAccessMode DesignedResamplerPixelAccess() const { return FDesignedResamplerPixelAccess; }
  void SetDesignedResamplerPixelAccess(TPixelAccessMode Value);
  const QString& DesignedResamplerKernel() const { return FDesignedResamplerKernel; }
  void SetDesignedResamplerKernel(const QString& Value);
  const QString& ReleaseResampler() const { return FReleaseResampler; }
  void SetReleaseResampler(const QString& Value);
  TPixelAccessMode ReleaseResamplerPixelAccess() const { return FReleaseResamplerPixelAccess; }
  void SetReleaseResamplerPixelAccess(TPixelAccessMode Value);
  const QString& ReleaseResamplerKernel() const { return FReleaseResamplerKernel; }
  void SetReleaseResamplerKernel(const QString& Value);
  // The set the current mode uses: design while Designed, else release.
  const QString& Resampler() const;
  void SetResampler(const QString& Value);
  TPixelAccessMode PixelAccess() const;
  void SetPixelAccess(TPixelAccessMode Value);
  const QString& Kernel() const;
  void SetKernel(const QString& Value);

  // Update nesting: 0 idle and not rendered, n > 0 inside n updates, 10 rendering, -1 rendered.
  int UpdateCount() const { return FUpdateCount; }
  int RenderedFrame() const { return FRenderedFrame; }
  // Progress callback during long renders; while set, paints of the widget do not re-render.
  const TNotifyEvent& RenderedProgress() const { return FRenderedProgress; }
  void SetRenderedProgress(TNotifyEvent Value) { FRenderedProgress = std::move(Value); }

  const QString& CompanyName() const { return FCompanyName; }
  void SetCompanyName(const QString& Value) { FCompanyName = Value; }
  const QString& ProgramName() const { return FProgramName; }
  void SetProgramName(const QString& Value) { FProgramName = Value; }
  const QString& TempFolder() const { return FTempFolder; }
  const QString& Path() const { return FPath; }
  void SetPath(const QString& Value) { FPath = Value; }

  bool LayerAlphaHit() const { return FLayerAlphaHit; }
  void SetLayerAlphaHit(bool Value);
  int LayerAlphaHitSize() const { return FLayerAlphaHitSize; }
  void SetLayerAlphaHitSize(int Value);
  bool LayerPictureAutoCrop() const { return FLayerPictureAutoCrop; }
  void SetLayerPictureAutoCrop(bool Value);

  // The class name that roots the project's tag files.
  virtual QString ClassName() const { return QStringLiteral("TGR32_CoreProject"); }

  // Project files: an archive of "Project.son" and the images the pages use, unpacked into and packed
  // from the temporary folder. NewPath false (templates) leaves the untitled name as Path. Neither
  // throws; on false ErrorString says why.
  bool Save(const QString& Name, bool NewPath);
  bool Load(const QString& Name, bool NewPath);
  // Why the last Save, Load, LoadSon, LoadEnvSon or RenderBuffer failed, in one line of words that
  // name the file; empty after one that succeeded.
  const QString& ErrorString() const { return FErrorString; }
  // (source path, name in the archive) pairs: "Project.son" first, then every page's files.
  virtual void GetUsesFile(QStringList& List);
  bool SaveSon(const QString& Name);
  bool LoadSon(const QString& Name);
  void SaveSonTags(vyx::SonTag* Parent);
  void LoadSonTags(vyx::SonTag* Parent);
  // The environment file: view, quality and overlay settings kept between runs. LoadEnvSon never
  // throws: a malformed value stops the reading (what was read before it stays) and returns false.
  bool SaveEnvSon(const QString& Name);
  bool LoadEnvSon(const QString& Name);
  void SaveEnvSonTags(vyx::SonTag* Parent);
  void LoadEnvSonTags(vyx::SonTag* Parent);
  // Renews the temporary folder "<temp>/<CompanyName>-<uid>/<ProgramName>/" (when both names are
  // set); raises EGR32_VyxException when it cannot be created.
  virtual void ClearTemp();

  virtual void BeginUpdate();
  virtual void EndUpdate(bool SendMessages);
  // The widget's paint: renders the buffer when it is due (and no long render reports progress).
  void PaintBuffer();
  // Renders the buffer when it is due. A render that fails keeps the view usable and returns false,
  // with the reason in ErrorString.
  virtual bool RenderBuffer();
  virtual void PaintProjectTo(TBitmap32& Bitmap);
  virtual void PaintBackgroundTo(TBitmap32& Bitmap);
  virtual void PaintPageTo(TBitmap32& Bitmap, int Index);
  // Size and place of a page in the view; Index -1 is the active page.
  virtual QPoint GetPageSize(int Index) const;
  virtual QRect GetPageRect(int Index) const;
  // Fits the page into the control, centred with a margin of 20 pixels, never larger.
  virtual void AdjustPageSize(int Index);

 protected:
  virtual void DoSetActivePage(TGR32_CorePage* Value);
  virtual void LoadSonTagsUnknown(vyx::SonTag* Tag) {}
  virtual void SaveSonTagsUnknown(vyx::SonTag* Parent) {}
  virtual void LoadEnvSonTagsUnknown(vyx::SonTag* Tag) {}
  virtual void SaveEnvSonTagsUnknown(vyx::SonTag* Parent) {}
  void SetTempFolder(const QString& Value) { FTempFolder = Value; }

 private:
  TGR32_CorePage* PageAt(int Index) const;
  void OnHistoryRebuild();
  bool ReadProjectArchive(const QString& Name);
  bool WriteProjectArchive(const QString& Name);
  bool Fail(const QString& Reason);
  void FinishFileOperation();
  void ViewportScale(float& ScaleX, float& ScaleY) const;
  void ViewportShift(float& ShiftX, float& ShiftY) const;
  template <class T>
  void SetViewValue(T& Field, const T& Value);
  template <class F>
  void ForEachContentLayer(F Action) const;

  TGR32_ProjectHost* FHost = nullptr;
  QSize FControlSize;
  TBitmap32 FBuffer;
  TColor32 FColor = 0xFFF0F0F0;
  TGR32_RebuildEvent FRefreshEvent;
  std::unique_ptr<TGR32_History> FHistory;
  TFloatPoint FScale{1, 1};
  TFloatPoint FShift{0, 0};
  std::unique_ptr<TLayerCollection> FLayers;
  TGR32_CorePage* FActivePage = nullptr;
  std::unique_ptr<TGR32_PageCollection> FPages;
  std::unique_ptr<TGR32_ProjectOverlays> FOverlays;
  int FSaveCount = 0;
  TGR32_SaveProperty FSaveProperty;
  TGR32_LoadProperty FLoadProperty;
  bool FSelectedLayer = true;
  bool FSaved = true;
  bool FModifed = false;
  bool FDesigned = true;
  int FDesignQuality = 60;
  std::unique_ptr<TGR32_Bitmap> FBackground;
  TColor32 FFrameColor = 0xFF000000;
  QString FDesignedResampler = QStringLiteral("TNearestResampler");
  TPixelAccessMode FDesignedResamplerPixelAccess = pamTransparentEdge;
  QString FDesignedResamplerKernel = QStringLiteral("TBoxKernel");
  QString FReleaseResampler = QStringLiteral("TKernelResampler");
  TPixelAccessMode FReleaseResamplerPixelAccess = pamTransparentEdge;
  QString FReleaseResamplerKernel = QStringLiteral("TCubicKernel");
  int FUpdateCount = 0;
  int FRenderedFrame = 0;
  TNotifyEvent FRenderedProgress;
  QString FCompanyName;
  QString FProgramName;
  QString FTempFolder;
  QString FPath;
  bool FLayerAlphaHit = true;
  int FLayerAlphaHitSize = 10;
  bool FLayerPictureAutoCrop = true;
  QString FErrorString;
};

// The project as the application shows it: its files carry the root name "TGR32_VyxProjectView".
class TGR32_VyxProjectView : public TGR32_CoreProject {
 public:
  QString ClassName() const override { return QStringLiteral("TGR32_VyxProjectView"); }
};
