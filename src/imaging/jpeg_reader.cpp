#include "imaging/jpeg_reader.h"

#include <QFile>
#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

// jpeglib.h needs FILE and size_t declared first.
#include <jpeglib.h>
#include <jerror.h>

namespace {

// libjpeg reports fatal errors through error_exit, which must not return: jump back to the reader.
// Warnings are kept quiet, but the one that says the data ran out marks the file damaged (libjpeg
// then fills the rest of the picture with grey).
struct ErrorTrap {
  jpeg_error_mgr Manager;
  std::jmp_buf Jump;
  bool CutShort = false;
};

ErrorTrap& trapOf(j_common_ptr Info) { return *reinterpret_cast<ErrorTrap*>(Info->err); }

[[noreturn]] void leave(j_common_ptr Info) { std::longjmp(trapOf(Info).Jump, 1); }

void noteWarning(j_common_ptr Info, int Level) {
  const int Code = Info->err->msg_code;
  if (Level < 0 && (Code == JWRN_JPEG_EOF || Code == JWRN_HIT_MARKER)) trapOf(Info).CutShort = true;
}

// Huffman coding spends at least one bit on every 8 x 8 block of every component: a file with less
// data than that cannot hold the picture its header claims (a few bytes claiming gigapixels).
bool holdsEnoughData(const jpeg_decompress_struct& Info, qint64 FileSize) {
  if (Info.arith_code) return true;
  qint64 Blocks = 0;
  for (int C = 0; C < Info.num_components; ++C) {
    Blocks += qint64(Info.comp_info[C].width_in_blocks) * Info.comp_info[C].height_in_blocks;
  }
  return FileSize >= Blocks / 8;
}

struct FileCloser {
  void operator()(FILE* File) const { std::fclose(File); }
};

// Everything that must outlive a jump out of libjpeg: owned by the caller of decode().
struct DecodeState {
  JpegPart Result;
  std::vector<JSAMPLE> Row;  // one decoded row when the decoder's columns exceed the part's
  qint64 FileSize = 0;
  QString Damage;
};

QRect wantedRegion(const JpegRequest& Request, const QSize& Full) {
  const QRect Whole(QPoint(0, 0), Full);
  return Request.Part ? Request.Part(Full).intersected(Whole) : Whole;
}

bool allocate(const JpegRequest& Request, DecodeState& State) {
  const QSize Size = State.Result.Region.size();
  if (Request.Target) State.Result.Image = Request.Target(Size);
  if (State.Result.Image.isNull()) State.Result.Image = QImage(Size, QImage::Format_ARGB32);
  const QImage& Image = State.Result.Image;
  return !Image.isNull() && Image.size() == Size && Image.format() == QImage::Format_ARGB32;
}

// Smooth chroma upsampling blends each pixel with the neighbouring chroma column, which a cropped
// decoder replaces by its own edge column: the decoded columns reach this far beyond the part.
constexpr int kUpsamplingReach = 2;

// Narrows the decoder to the part's columns and a few more (see kUpsamplingReach). libjpeg widens
// them to whole iMCU columns: the rows then pass through State.Row and the extra columns are left
// out. Returns the first wanted byte of a row.
std::size_t cropColumns(jpeg_decompress_struct& Info, DecodeState& State) {
  const QRect& Region = State.Result.Region;
  if (Region.width() == int(Info.output_width)) return 0;
  const int Left = std::max(0, Region.left() - kUpsamplingReach);
  const int Right = std::min(int(Info.output_width), Region.left() + Region.width() + kUpsamplingReach);
  JDIMENSION Offset = JDIMENSION(Left);
  JDIMENSION Width = JDIMENSION(Right - Left);
  if (Right - Left < int(Info.output_width)) jpeg_crop_scanline(&Info, &Offset, &Width);
  State.Row.resize(std::size_t(Info.output_width) * 4);
  return std::size_t(JDIMENSION(Region.left()) - Offset) * 4;
}

void readRows(jpeg_decompress_struct& Info, DecodeState& State, std::size_t Skip) {
  QImage& Image = State.Result.Image;
  const std::size_t Bytes = std::size_t(Image.width()) * 4;
  if (State.Result.Region.top() > 0) jpeg_skip_scanlines(&Info, JDIMENSION(State.Result.Region.top()));
  for (int Y = 0; Y < Image.height(); ++Y) {
    uchar* Line = Image.scanLine(Y);
    JSAMPROW Row = State.Row.empty() ? Line : State.Row.data();
    jpeg_read_scanlines(&Info, &Row, 1);
    if (!State.Row.empty()) std::memcpy(Line, State.Row.data() + Skip, Bytes);
  }
}

// The decoding itself. Only plain data lives across the jump: the pixels and the row buffer are in
// storage that the caller owns, so a jump leaves nothing half-destroyed.
bool decode(FILE* File, const JpegRequest& Request, DecodeState& State) {
  jpeg_decompress_struct Info{};
  ErrorTrap Trap{};
  Info.err = jpeg_std_error(&Trap.Manager);
  Trap.Manager.error_exit = leave;
  Trap.Manager.emit_message = noteWarning;
  if (setjmp(Trap.Jump)) {
    jpeg_destroy_decompress(&Info);
    State.Damage = QStringLiteral("damaged");
    return false;
  }
  jpeg_create_decompress(&Info);
  jpeg_stdio_src(&Info, File);
  jpeg_read_header(&Info, TRUE);
  if (!holdsEnoughData(Info, State.FileSize)) {
    jpeg_destroy_decompress(&Info);
    State.Damage =
        QStringLiteral("damaged: too little data for %1 x %2 pixels").arg(Info.image_width).arg(Info.image_height);
    return false;
  }
  bool Done = false;
  if (Info.jpeg_color_space != JCS_CMYK && Info.jpeg_color_space != JCS_YCCK) {
    Info.scale_num = 1;
    Info.scale_denom = unsigned(Request.Denominator);
    Info.out_color_space = JCS_EXT_BGRA;  // the bytes of an ARGB32 pixel, alpha 255
    jpeg_calc_output_dimensions(&Info);
    State.Result.FullSize = QSize(int(Info.output_width), int(Info.output_height));
    State.Result.Region = wantedRegion(Request, State.Result.FullSize);
    const qint64 Pixels = qint64(State.Result.Region.width()) * State.Result.Region.height();
    if (Pixels >= 1 && Pixels <= Request.MaxPixels && allocate(Request, State)) {
      jpeg_start_decompress(&Info);
      readRows(Info, State, cropColumns(Info, State));
      Done = true;
    }
  }
  // Rows below the part stay undecoded: destroying the decoder abandons them.
  jpeg_destroy_decompress(&Info);
  if (Trap.CutShort) State.Damage = QStringLiteral("damaged: the file is cut short");
  return Done && !Trap.CutShort;
}

}  // namespace

std::optional<JpegPart> readJpegPart(const QString& Path, const JpegRequest& Request, QString* Damage) {
  const std::unique_ptr<FILE, FileCloser> File(std::fopen(QFile::encodeName(Path).constData(), "rb"));
  if (!File) return std::nullopt;
  const auto State = std::make_unique<DecodeState>();
  State->FileSize = QFile(Path).size();
  if (!decode(File.get(), Request, *State)) {
    if (Damage) *Damage = State->Damage;
    return std::nullopt;
  }
  return std::move(State->Result);
}

std::optional<QImage> readJpeg(const QString& Path, int Denominator, qint64 MaxPixels, QString* Damage) {
  JpegRequest Request;
  Request.Denominator = Denominator;
  Request.MaxPixels = MaxPixels;
  std::optional<JpegPart> Part = readJpegPart(Path, Request, Damage);
  if (!Part) return std::nullopt;
  return std::move(Part->Image);
}
