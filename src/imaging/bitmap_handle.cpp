/*
 * Builds mouse cursors from image files into a process-wide table keyed by integer id. It also
 * draws and hit-tests the sprite of a transform handle, which either owns or borrows its two
 * bitmaps. SetCursorName gives a handle its id once and registers the loaded cursor under it, and
 * cursorById later looks that id up, falling back to the arrow. Assign copies pixels into the
 * handle's existing bitmaps, while Attach switches to borrowing the source's bitmaps.
 */
#include "imaging/bitmap_handle.h"

#include <QFile>
#include <QImageReader>
#include <QPainter>
#include <QPixmap>
#include <QTransform>
#include <algorithm>
#include <cmath>
#include <map>

#include "imaging/image_files.h"

namespace {

// Created on first use and shared by every handle; registering an id again keeps the later cursor.
std::map<TCursor, QCursor>& cursorTable() {
  static std::map<TCursor, QCursor> Table;
  return Table;
}

// SetCursorName pre-increments this counter, so the first id is 1 and 0 is never handed out.
int& lastCursorId() {
  static int Id = 0;
  return Id;
}

// Reads a little-endian word, so bytes 0x02 0x00 give 2; Offset + 1 must lie within Bytes.
quint16 readWord(const QByteArray& Bytes, int Offset) {
  return quint16(uchar(Bytes[Offset]) | (uchar(Bytes[Offset + 1]) << 8));
}

// The hot spot stored in a ".cur" file (first entry of its directory), or the image centre.
QPoint hotSpot(const QString& Path, const QSize& Size) {
  QFile File(Path);
  const QByteArray Head = File.open(QIODevice::ReadOnly) ? File.read(22) : QByteArray();
  // A reserved word of 0 and a type of 2 mark a cursor in the ICO/CUR header; an icon (type 1), or
  // a short or unreadable file, gets the centre.
  const bool IsCursor = Head.size() == 22 && readWord(Head, 0) == 0 && readWord(Head, 2) == 2;
  if (!IsCursor) return {Size.width() / 2, Size.height() / 2};
  // Offsets 10 and 12 hold the first directory entry's hot spot, clamped into the image: an x of
  // 40 on a 32-wide image becomes 31.
  return {std::min<int>(readWord(Head, 10), Size.width() - 1), std::min<int>(readWord(Head, 12), Size.height() - 1)};
}

void copyPixels(TGR32_Bitmap* Target, const TGR32_Bitmap* Source) {
  // Skips null bitmaps and self-copy; only the TBitmap32 part is assigned.
  if (Target && Source && Target != Source) Target->TBitmap32::Assign(*Source);
}

// Registers Cursor under Id (replacing an earlier one).
void registerCursor(TCursor Id, const QCursor& Cursor) { cursorTable()[Id] = Cursor; }

}  // namespace

bool loadCursorFile(const QString& Path, QCursor& Cursor) {
  const std::optional<DecodedImage> Image = readImageFile(Path, imageFormatForExtension(imageFileExtension(Path)));
  if (!Image) return false;
  const QPoint Hot = hotSpot(Path, Image->Image.size());
  Cursor = QCursor(QPixmap::fromImage(Image->Image), Hot.x(), Hot.y());
  return true;
}

QCursor cursorById(TCursor Id) {
  const auto Found = cursorTable().find(Id);
  return Found == cursorTable().end() ? QCursor(Qt::ArrowCursor) : Found->second;
}

TGR32_BitmapHandle::TGR32_BitmapHandle() = default;

TGR32_BitmapHandle::TGR32_BitmapHandle(TDrawMode DrawMode)
    : FRef(false), FOwnedEnabled(std::make_unique<TGR32_Bitmap>()), FOwnedDisabled(std::make_unique<TGR32_Bitmap>()) {
  FOwnedEnabled->SetDrawMode(DrawMode);
  FOwnedDisabled->SetDrawMode(DrawMode);
  FBitmapEnabled = FOwnedEnabled.get();
  FBitmapDisabled = FOwnedDisabled.get();
}

TGR32_BitmapHandle::~TGR32_BitmapHandle() = default;

bool TGR32_BitmapHandle::Assign(const TPersistent& Source) {
  const auto* Other = dynamic_cast<const TGR32_BitmapHandle*>(&Source);
  if (!Other) return false;
  // The bitmap pointers and the enabled flag stay as they are; only pixels move between the
  // bitmaps.
  if (Other == this) return true;
  FCursor = Other->FCursor;
  FCursorId = Other->FCursorId;
  FCursorName = Other->FCursorName;
  copyPixels(FBitmapEnabled, Other->FBitmapEnabled);
  copyPixels(FBitmapDisabled, Other->FBitmapDisabled);
  FPoint = Other->FPoint;
  return true;
}

void TGR32_BitmapHandle::Attach(const TGR32_BitmapHandle& Source) {
  if (&Source == this) return;
  FCursor = Source.FCursor;
  FCursorId = Source.FCursorId;
  FCursorName = Source.FCursorName;
  // The pointers are borrowed, so the source's bitmaps must outlive this handle; the point and the
  // enabled flag are not taken.
  FBitmapEnabled = Source.FBitmapEnabled;
  FBitmapDisabled = Source.FBitmapDisabled;
  FOwnedEnabled.reset();
  FOwnedDisabled.reset();
  FRef = true;
}

bool TGR32_BitmapHandle::InHandle(int X, int Y) const {
  const TGR32_Bitmap* Picture = Current();
  // For example, an 8×6 picture at (10.4, 20.6) accepts X in [2, 18) and Y in [13, 29).
  const int S = Picture ? std::max(Picture->Width(), Picture->Height()) : 4;
  const int Px = int(std::lrint(FPoint.X));
  const int Py = int(std::lrint(FPoint.Y));
  return Px - S <= X && X < Px + S && Py - S <= Y && Y < Py + S;
}

bool TGR32_BitmapHandle::InHandle(float X, float Y) const {
  const TGR32_Bitmap* Picture = Current();
  const float S = Picture ? float(std::max(Picture->Width(), Picture->Height())) : 4.0f;
  const float Px = float(std::lrint(FPoint.X));
  const float Py = float(std::lrint(FPoint.Y));
  return Px - S <= X && X < Px + S && Py - S <= Y && Y < Py + S;
}

void TGR32_BitmapHandle::Draw(TBitmap32& Buffer, float Angle, bool FlipX, bool FlipY) const {
  const TGR32_Bitmap* Picture = Current();
  if (!Picture || Picture->Empty() || Buffer.Empty()) return;
  // Centre on the origin, flip, rotate (positive angles turn counter-clockwise on a y-down screen),
  // move to the point: QTransform products apply left to right.
  const QTransform Transform = QTransform::fromTranslate(-Picture->Width() / 2.0, -Picture->Height() / 2.0) *
                               QTransform::fromScale(FlipX ? -1 : 1, FlipY ? -1 : 1) * QTransform().rotate(-Angle) *
                               QTransform::fromTranslate(FPoint.X, FPoint.Y);
  QImage Target = Buffer.ImageView();
  QPainter Painter(&Target);
  Painter.setRenderHint(QPainter::SmoothPixmapTransform);
  // Opaque mode replaces the destination pixels, alpha included; other modes blend using master
  // alpha as the opacity.
  if (Picture->DrawMode() == dmOpaque) {
    Painter.setCompositionMode(QPainter::CompositionMode_Source);
  } else {
    Painter.setOpacity(Picture->MasterAlpha() / 255.0);
  }
  Painter.setTransform(Transform);
  Painter.drawImage(QPointF(0, 0), Picture->ToImage());
}

void TGR32_BitmapHandle::SetCursorName(const QString& Value) {
  FCursorName = Value;
  // A failed load still sets Cursor to the id; cursorById then returns whatever that id last
  // registered, or the arrow.
  if (FCursorId == 0) FCursorId = ++lastCursorId();
  QCursor Loaded;
  if (loadCursorFile(Value, Loaded)) registerCursor(FCursorId, Loaded);
  FCursor = FCursorId;
}
