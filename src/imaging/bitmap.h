// TGR32_Bitmap: the one bitmap type of the document model. A TBitmap32 that also knows the image file
// its pixels came from (Name, which undo restores and a saved project refers to), records name changes
// in the history, notifies its owner, keeps its own resampling settings, reads and writes image files
// and performs the drawing steps of the layers (mask, crop, contour frame).
//
// Pixels are never stored in a project's tag tree nor in the history: a bitmap persists as its Name.
#pragma once

#include <QFlags>
#include <QMargins>
#include <QPoint>
#include <QString>
#include <QStringList>
#include <memory>

#include "history/history.h"
#include "raster/bitmap32.h"
#include "raster/fixed.h"
#include "storage/load_save_property.h"
#include "storage/object.h"

class TGR32_History;
class TGR32_HistoryNote;
struct DecodedImage;
namespace vyx {
class SonTag;
}

enum TGR32_BitmapFlagItem { bfReplacedToBlank = 0x1 };
Q_DECLARE_FLAGS(TGR32_BitmapFlag, TGR32_BitmapFlagItem)
Q_DECLARE_OPERATORS_FOR_FLAGS(TGR32_BitmapFlag)

// JPEG settings for saving.
class TGR32_ImageEnSaveProp {
 public:
  struct TJPEG {
    int Compress = 80;     // quality
    int Smooth = 0;        // smoothing (Qt's JPEG writer has no smoothing filter: kept, not applied)
    bool Optimaze = true;  // optimal Huffman tables
  };
  TJPEG JPEG;
};

// A resampler class and a kernel class by their registered names ("TKernelResampler", "TCubicKernel"),
// as distinct types so that the one-value forms of ApplyResampler can tell them apart.
struct TResamplerClass {
  QString Name;
};
struct TKernelClass {
  QString Name;
};

// A generated file name: the local time as "yyyymmddhhnnsszzz" (17 digits). Two names handed out in
// one run of the program never repeat: an equal name waits a millisecond and is formatted again.
QString generateTimeStampName();
// The name that follows Last when the clock reads Now: Now when it is later; when the clock went back
// (daylight-saving change, clock adjustment), Last plus one, read as a number, so that names keep
// increasing and never meet an earlier one. Empty when Now equals Last: the caller waits.
QString timeStampNameAfter(const QString& Last, const QString& Now);

// The files that failed to load during this run, each path once (compared case-insensitively), kept
// for the whole run; the pending flag tells the main window that the list has news to show. Safe to
// use from any thread (cards render on worker threads while the window runs): the list is a copy.
QStringList missingFileList();
// Why a file of the list failed, when there is more to say than that it is missing or unreadable
// ("damaged", "too large: …"); empty otherwise.
QString missingFileReason(const QString& Path);
bool missingFilesPending();
void clearMissingFilesPending();

// The part of a photo that a crop shows, decoded apart from any bitmap of the model (see
// TGR32_Bitmap::DecodeCrop), for a later LoadImageEnCrop to take as it is.
struct TDecodedCrop {
  TBitmap32 Pixels;
  QRect Source;  // the crop's rectangle in Pixels
  bool HasAlpha = false;
};

class TGR32_Bitmap : public TBitmap32, public TPersistent, public THistoryRecorder {
 public:
  TGR32_Bitmap();
  explicit TGR32_Bitmap(TGR32_History* History);
  ~TGR32_Bitmap() override;

  // The TBitmap32 copy (pixels and drawing state); a TGR32_Bitmap source also gives its Name and
  // resampling settings, as one history step. Flags, GenExt and the alpha flags are not copied.
  void Assign(const TBitmap32& Source) override;
  bool Assign(const TPersistent& Source) override;
  void Assign(const TGR32_Bitmap& Source) { Assign(static_cast<const TBitmap32&>(Source)); }

  // Resampling settings. Each form fills what it is not given from the current settings; the bitmap
  // forms take all three from the other bitmap (a plain TBitmap32 from its live resampler). A name the
  // raster registry does not know keeps the current resampler or kernel.
  void ApplyResampler(const TBitmap32& Value);
  void ApplyResampler(const TGR32_Bitmap& Value);
  void ApplyResampler(const TResamplerClass& Value);
  void ApplyResampler(TPixelAccessMode Value);
  void ApplyResampler(const TKernelClass& Value);
  void ApplyResampler(const QString& Resampler, TPixelAccessMode Mode);
  void ApplyResampler(const QString& Resampler, TPixelAccessMode Mode, const QString& Kernel);
  const QString& ResamplerClassName() const { return FResampler; }
  TPixelAccessMode PixelAccess() const { return FPixelAccess; }
  const QString& KernelClassName() const { return FKernel; }

  // Name changes of every bitmap are replayed by one shared handler.
  THistoryNoteEvent HistoryHandler() override;
  const QString& Name() const { return FName; }
  // Always gives the bitmap a fresh GenName (made when first asked for: generated names are handed
  // out at most one a millisecond, and loading names many bitmaps that never need one); records and
  // applies the name only when it changes.
  void SetName(const QString& Value);
  const QString& GenExt() const { return FGenExt; }
  void SetGenExt(const QString& Value) { FGenExt = Value; }
  const QString& GenName() const;
  TGR32_BitmapFlag Flags() const { return FFlags; }
  void SetFlags(TGR32_BitmapFlag Value) { FFlags = Value; }
  bool HasAlphaChannel() const { return FHasAlphaChannel; }
  bool ExtractAlphaChannel() const { return FExtractAlphaChannel; }
  void SetExtractAlphaChannel(bool Value);
  bool RebuildEnable() const { return FRebuildEnable; }
  void SetRebuildEnable(bool Value) { FRebuildEnable = Value; }
  const TNotifyEvent& OnRebuild() const { return FOnRebuild; }
  void SetOnRebuild(TNotifyEvent Value) { FOnRebuild = std::move(Value); }
  void DoOnRebuild();

  // Reads an image file. Scale (both sides > 0) lets JPEG decode at a reduced size that is still at
  // least Scale. With a target Size (both sides >= 1) the image is stretched to Size, or with Prop to
  // the largest size of its aspect ratio inside Size; ".svg" is rendered at Size. ".mask" and ".frame"
  // files are JPEG. On failure the bitmap is 0 x 0, the path joins the missing-file list and the name
  // is kept. Only a lack of memory for the pixels raises: a std::runtime_error that names the file.
  bool LoadImageEn(const QString& Name, QPoint Scale = {}, QPoint Size = {}, bool Prop = false);
  // Reads the part of an image file that Crop shows (fractions of its sides, rounded as DrawCrop
  // rounds them) at the reduction Scale selects. A JPEG decodes only those pixels, straight into this
  // bitmap; other files load whole. Source receives the crop's rectangle in the loaded pixels: drawing
  // it gives what DrawCrop gives from the whole picture, as resamplers read nothing outside their
  // source rectangle. Failure as for LoadImageEn.
  bool LoadImageEnCrop(const QString& Name, QPoint Scale, const TFloatRect& Crop, QRect& Source);
  // What LoadImageEnCrop(Name, Scale, Crop) reads, decoded into a bitmap of its own; null on any
  // failure, which is not reported (the load that follows reports it). Touches nothing shared, so any
  // thread may decode. Only a lack of memory raises.
  static std::unique_ptr<TDecodedCrop> DecodeCrop(const QString& Name, QPoint Scale, const TFloatRect& Crop);
  // LoadImageEnCrop(Name, …) for pixels that DecodeCrop gave with the same arguments: takes them over
  // without a copy (Decoded is left empty).
  void TakeDecodedCrop(const QString& Name, TDecodedCrop& Decoded, QRect& Source);
  // The pixel size of an image file from its header; invalid on failure, which is not reported.
  static QSize PeekImageSize(const QString& Name);
  // The pixel size of an image file from its header, (0, 0) on failure (reported like LoadImageEn).
  QPoint LoadImageEnSize(const QString& Name);
  // Writes the bitmap in the format its extension names; alpha only when HasAlphaChannel. A name
  // ending exactly in ".mask" or ".frame" is written as JPEG (as its alpha channel in grey when
  // ExtractAlphaChannel). False for an empty bitmap, an unknown format or a failed write (the old file
  // is then kept).
  bool SaveImageEn(const QString& Name, const TGR32_ImageEnSaveProp* Prop = nullptr) const;
  // Saves the bitmap to Name and makes it the desktop wallpaper; false when either fails.
  bool SetWallpaper(const QString& Name) const;

  // Lowers each pixel's alpha to the intensity of the matching mask pixel (255 minus it with Inverse).
  void DrawMask(const TGR32_Bitmap& Mask, bool Inverse);
  // Moves each pixel's colour towards BackColor by the mask intensity / 255; alpha is kept.
  void DrawMask(const TGR32_Bitmap& Mask, TColor32 BackColor, bool Inverse);
  // The part Crop (fractions 0..1 of the image's sides) of Image stretched over this bitmap, sized as
  // the image or as Size.
  void DrawCrop(const TGR32_Bitmap& Image, const TFloatRect& Crop);
  void DrawCrop(const TGR32_Bitmap& Image, const TFloatRect& Crop, QPoint Size);
  // The pixels DrawCrop takes from an image of Size: Crop scaled to it, cut to the image.
  static QRect CropSourceRect(QSize Size, const TFloatRect& Crop);
  // Frames the picture with a border of Color; the sides are in hundredths of the mean side.
  void DrawConture(TColor32 Color, const QMargins& Size);

  // Project storage: the file to pack, the name written into the tag tree, the name as it stands for
  // the project, and the (source, name in archive) pairs of the files this bitmap needs.
  virtual QString GetOldSavedName(const TGR32_SaveProperty& Props) const;
  virtual QString GetNewSavedName(const TGR32_SaveProperty& Props);
  virtual QString GetNormalizeName(const TGR32_SaveProperty& Props) const;
  virtual void GetUsesFile(QStringList& List, const TGR32_SaveProperty& Props);
  // A "Name" child tag; other children go to LoadSonTagsUnknown. Loading does not read the pixels.
  void LoadSonTags(vyx::SonTag* Parent, const TGR32_LoadProperty& Props);
  void SaveSonTags(vyx::SonTag* Parent, const TGR32_SaveProperty& Props);
  virtual void LoadSonTagsUnknown(vyx::SonTag* Tag, const TGR32_LoadProperty& Props) {}
  virtual void SaveSonTagsUnknown(vyx::SonTag* Parent, const TGR32_SaveProperty& Props) {}

 protected:
  // Records the change in the history (key HistoryName + ".Name"), stores it and notifies.
  virtual void DoSetName(const QString& Value);

 private:
  bool LoadImage(const QString& Name, QPoint Scale, QPoint Size, bool Prop);
  bool LoadImageCrop(const QString& Name, QPoint Scale, const TFloatRect& Crop, QRect& Source);
  void failLoad(const QString& Path, const QString& Reason);
  bool loadFailed(const QString& Name, const QString& Reason);
  static std::unique_ptr<TDecodedCrop> decodeCrop(const QString& Name, QPoint Scale, const TFloatRect& Crop,
                                                  QString* Problem);
  void assignFitted(const QImage& Image, QPoint Size, bool Prop);

  QString FName;
  QString FGenExt;
  mutable QString FGenName;
  TGR32_BitmapFlag FFlags;
  bool FHasAlphaChannel = false;
  bool FExtractAlphaChannel = false;
  // Class names of the settings; TBitmap32::FResampler (hidden here) is the live resampler object.
  QString FResampler;
  TPixelAccessMode FPixelAccess = pamTransparentEdge;
  QString FKernel;
  bool FRebuildEnable = true;
  TNotifyEvent FOnRebuild;
};
