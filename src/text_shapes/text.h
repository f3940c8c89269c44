// TGR32_Text: one styled block of text — lines set in a TrueType face with glyph scale, skew and
// rotation, line spacing, alignment, a solid, gradient or texture fill and an optional contour. It
// measures itself, fits itself to a rectangle and draws its glyph outlines into a bitmap. Every
// property change is recorded in the history and reported to the owner.
#pragma once

#include <QSize>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <cstdint>
#include <memory>

#include "history/history.h"
#include "imaging/bitmap.h"
#include "imaging/gradient.h"
#include "raster/fixed.h"
#include "storage/load_save_property.h"
#include "storage/object.h"
#include "text_shapes/glyphs.h"

namespace vyx {
class SonTag;
}

enum TGR32_TextHAlign : std::uint8_t { tahLeft, tahCenter, tahRight };
enum TGR32_TextVAlign : std::uint8_t { tavTop, tavCenter, tavBottom };
enum TGR32_TextFillMode : std::uint8_t { tfmSolid, tfmGradient, tfmTexture };

// The defaults every new text takes.
QString textDefaultFontName();
constexpr float kTextDefaultFontHeight = 10.0f;
// The longest text a stored file may hold, in UTF-16 units.
constexpr int kMaxTextLength = 10000;

// Lines of a text split at CR, LF or CR LF; a break at the very end opens no further line, and an
// empty text has no lines.
QStringList splitTextLines(const QString& Text);

// The size of one texture tile for a buffer: Scale percent of the buffer's width when the buffer is
// less wide than high, else of its height, the other side following the texture's proportions.
// Sides are at least 1; an empty texture or buffer gives an empty size.
QSize textureTileSize(QSize Texture, QSize Buffer, float Scale);

class TGR32_Text : public TPersistent, public THistoryRecorder {
 public:
  explicit TGR32_Text(TGR32_History* History = nullptr);
  ~TGR32_Text() override;

  // From another text, as one history step: every property through its setter, then the gradient
  // and the texture. The texture tile scale is not copied.
  bool Assign(const TPersistent& Source) override;
  // Like Assign, but font height, font scale and the text itself are kept.
  virtual bool AssignStyle(const TPersistent& Source);

  const QString& FontName() const { return FFontName; }
  void SetFontName(const QString& Value);
  float FontHeight() const { return FFontHeight; }
  void SetFontHeight(float Value);
  TFontStyles FontStyle() const { return FFontStyle; }
  void SetFontStyle(TFontStyles Value);
  TFloatPoint FontScale() const { return FFontScale; }
  void SetFontScale(TFloatPoint Value);
  TFloatPoint FontSkew() const { return FFontSkew; }
  void SetFontSkew(TFloatPoint Value);
  float CoreAngle() const { return FCoreAngle; }
  void SetCoreAngle(float Value);
  float CoreLineOffset() const { return FCoreLineOffset; }
  void SetCoreLineOffset(float Value);
  TGR32_TextHAlign CoreHAlign() const { return FCoreHAlign; }
  void SetCoreHAlign(TGR32_TextHAlign Value);
  TGR32_TextVAlign CoreVAlign() const { return FCoreVAlign; }
  void SetCoreVAlign(TGR32_TextVAlign Value);
  TGR32_TextFillMode FillMode() const { return FFillMode; }
  void SetFillMode(TGR32_TextFillMode Value);
  TColor32 FillSolid() const { return FFillSolid; }
  void SetFillSolid(TColor32 Value);
  TGR32_Gradient* FillGradient() const { return FFillGradient.get(); }
  TGR32_Bitmap* FillTexture() const { return FFillTexture.get(); }
  float FillTextureScale() const { return FFillTextureScale; }
  bool ContureEnable() const { return FContureEnable; }
  void SetContureEnable(bool Value);
  float ContureLength() const { return FContureLength; }
  void SetContureLength(float Value);
  TColor32 ContureColor() const { return FContureColor; }
  void SetContureColor(TColor32 Value);
  const QString& Text() const { return FText; }
  // A text that is empty after trimming white space is held as the single line " ".
  void SetText(const QString& Value);
  // The lines that are measured and drawn.
  const QStringList& StringList() const { return FStringList; }

  bool RebuildEnable() const { return FRebuildEnable; }
  void SetRebuildEnable(bool Value) { FRebuildEnable = Value; }
  const TNotifyEvent& OnRebuild() const { return FOnRebuild; }
  void SetOnRebuild(TNotifyEvent Value) { FOnRebuild = std::move(Value); }
  void DoOnRebuild();

  // The block's size without the contour (CallSize) and with it (FullSize), at the glyph scale when
  // Scaled. A text without lines measures 0 x 0.
  void CallSize(float& W, float& H, bool Scaled) const;
  void FullSize(float& W, float& H, bool Scaled) const;

  // Draws the block into Rect of Buffer, turned by CoreAngle about Rect's centre. A rectangle with
  // Right < Left draws the block mirrored left to right, one with Bottom < Top upside down.
  void Draw(TGR32_Bitmap& Buffer, const TFloatRect& Rect);

  // Sets FontHeight to Height / (number of lines)², without history or notification.
  void AdaptiveFontHeight(float Height);
  // Fits FontHeight and FontScale (without history or notification) so that the block fills Rect,
  // and returns the rectangle the block takes: Rect itself when the sizes agree within a pixel.
  TFloatRect AdaptiveRect(const TFloatRect& Rect);

  void GetUsesFile(QStringList& List, const TGR32_SaveProperty& Props);
  // Scalar tags go through the setters (recorded and notified); a malformed number, a font height
  // outside 0 to 32767 pixels, a font scale beyond ±100 and a text longer than kMaxTextLength throw
  // EConvertError.
  void LoadSonTags(vyx::SonTag* Parent, const TGR32_LoadProperty& Props);
  void SaveSonTags(vyx::SonTag* Parent, const TGR32_SaveProperty& Props);
  virtual void LoadSonTagsUnknown(vyx::SonTag* Tag, const TGR32_LoadProperty& Props) {}
  virtual void SaveSonTagsUnknown(vyx::SonTag* Parent, const TGR32_SaveProperty& Props) {}

 protected:
  virtual void DoSetFontName(const QString& Value);
  virtual void DoSetFontHeight(float Value);
  virtual void DoSetFontStyle(TFontStyles Value);
  virtual void DoSetFontScale(TFloatPoint Value);
  virtual void DoSetFontSkew(TFloatPoint Value);
  virtual void DoSetCoreAngle(float Value);
  virtual void DoSetCoreLineOffset(float Value);
  virtual void DoSetCoreHAlign(TGR32_TextHAlign Value);
  virtual void DoSetCoreVAlign(TGR32_TextVAlign Value);
  virtual void DoSetFillMode(TGR32_TextFillMode Value);
  virtual void DoSetFillSolid(TColor32 Value);
  virtual void DoSetContureEnable(bool Value);
  virtual void DoSetContureLength(float Value);
  virtual void DoSetContureColor(TColor32 Value);
  virtual void DoSetText(const QString& Value);

 private:
  // A glyph engine for the current face, height and style, scaled when Scaled.
  GlyphEngine makeEngine(bool Scaled) const;
  // Boxes of every line and the block height of CallSize.
  std::vector<TFloatRect> measureLines(const GlyphEngine& Engine, float LineHeight, float& BlockHeight) const;
  // The baseline origin of every line, placed by the alignments in R and turned about its centre.
  std::vector<TFloatPoint> lineOrigins(const std::vector<TFloatRect>& Boxes, float L, float T, float C,
                                       const TFloatRect& R) const;
  // The texture loaded for Buffer and stretched to one tile; none when it does not load.
  std::unique_ptr<TBitmap32> loadTextureTile(const TGR32_Bitmap& Buffer);
  void copyFrom(const TGR32_Text& Source, bool Style);
  THistoryNoteEvent HistoryHandler() override;
  void OnHistory(TGR32_HistoryNote& Note, TObject* Target, TGR32_HistoryNoteMode Mode);

  QString FFontName;
  float FFontHeight = kTextDefaultFontHeight;
  TFontStyles FFontStyle = 0;
  TFloatPoint FFontScale{1, 1};
  TFloatPoint FFontSkew{0, 0};
  float FCoreAngle = 0;
  float FCoreLineOffset = -0.25f;
  TGR32_TextHAlign FCoreHAlign = tahCenter;
  TGR32_TextVAlign FCoreVAlign = tavCenter;
  TGR32_TextFillMode FFillMode = tfmGradient;
  TColor32 FFillSolid = 0xFF000000u;
  std::unique_ptr<TGR32_Gradient> FFillGradient;
  std::unique_ptr<TGR32_Bitmap> FFillTexture;
  float FFillTextureScale = 45;
  bool FContureEnable = true;
  float FContureLength = 5;
  TColor32 FContureColor = 0xFF1A1A1Au;
  QString FText;
  QStringList FStringList;
  bool FRebuildEnable = true;
  TNotifyEvent FOnRebuild;
};
