// TGR32_BitmapHandle: the sprite of a transform handle, a small picture drawn rotated at a point of a
// transform layer, with a hit test and a mouse cursor.
#pragma once

#include <QCursor>
#include <QString>
#include <memory>

#include "imaging/bitmap.h"
#include "raster/fixed.h"

// A cursor of the application's cursor table, by id; 0 is the default cursor.
using TCursor = int;

// The cursor a handle registered under Id (see SetCursorName); the arrow for 0 or an id never
// registered.
QCursor cursorById(TCursor Id);
// A cursor from an image file: ".cur" files give their own hot spot, other images hot-spot in the
// centre. False when the file cannot be read.
bool loadCursorFile(const QString& Path, QCursor& Cursor);

class TGR32_BitmapHandle : public TPersistent {
 public:
  // Borrowed bitmaps (none until Attach or the setters give some), cursor 0, enabled.
  TGR32_BitmapHandle();
  // Two new bitmaps owned by the handle, with that draw mode.
  explicit TGR32_BitmapHandle(TDrawMode DrawMode);
  ~TGR32_BitmapHandle() override;

  // Copies cursor, cursor id, cursor name, the pixels of both bitmaps and the point.
  bool Assign(const TPersistent& Source) override;
  // Copies cursor, cursor id and cursor name and shares the source's two bitmaps.
  virtual void Attach(const TGR32_BitmapHandle& Source);

  // The enabled picture while enabled, else the disabled one; null when there is none.
  TGR32_Bitmap* Current() const { return FEnabled ? FBitmapEnabled : FBitmapDisabled; }
  // Inside a square of twice the picture's larger side (4 without picture) centred on the point.
  bool InHandle(int X, int Y) const;
  bool InHandle(float X, float Y) const;
  // Draws the current picture centred on the point, flipped, then rotated by Angle degrees
  // (counter-clockwise on the screen).
  void Draw(TBitmap32& Buffer, float Angle) const { Draw(Buffer, Angle, false, false); }
  void Draw(TBitmap32& Buffer, float Angle, bool FlipX, bool FlipY) const;

  bool Ref() const { return FRef; }
  TCursor Cursor() const { return FCursor; }
  void SetCursor(TCursor Value) { FCursor = Value; }
  int CursorId() const { return FCursorId; }
  const QString& CursorName() const { return FCursorName; }
  // Stores the name; a handle without an id takes the next process-wide id (first 1); the cursor
  // file is loaded and registered under the id, which becomes Cursor.
  void SetCursorName(const QString& Value);
  bool Enabled() const { return FEnabled; }
  void SetEnabled(bool Value) { FEnabled = Value; }
  TGR32_Bitmap* BitmapEnabled() const { return FBitmapEnabled; }
  void SetBitmapEnabled(TGR32_Bitmap* Value) { FBitmapEnabled = Value; }
  TGR32_Bitmap* BitmapDisabled() const { return FBitmapDisabled; }
  void SetBitmapDisabled(TGR32_Bitmap* Value) { FBitmapDisabled = Value; }
  const TFloatPoint& Point() const { return FPoint; }
  void SetPoint(const TFloatPoint& Value) { FPoint = Value; }

 private:
  bool FRef = true;
  TCursor FCursor = 0;
  int FCursorId = 0;
  QString FCursorName;
  bool FEnabled = true;
  TGR32_Bitmap* FBitmapEnabled = nullptr;
  TGR32_Bitmap* FBitmapDisabled = nullptr;
  TFloatPoint FPoint;
  // The bitmaps made by the handle itself (when not FRef), freed with it.
  std::unique_ptr<TGR32_Bitmap> FOwnedEnabled;
  std::unique_ptr<TGR32_Bitmap> FOwnedDisabled;
};
