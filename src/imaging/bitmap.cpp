/*
 * Gives the model's bitmaps their file side: it names the image file each bitmap's pixels came
 * from, reads whole or cropped pictures into the pixels and writes them back, and turns names into
 * the tags of a saved project and back. Failed loads are gathered in one process-wide list under a
 * lock, which the window reads by copy, and generated file names come from a locked,
 * always-increasing time stamp. Name changes go through the history and are replayed by one shared
 * handler. DecodeCrop touches only its own result, so a worker can decode and a later
 * TakeDecodedCrop hands the pixels to a bitmap.
 */
#include "imaging/bitmap.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QImageReader>
#include <cmath>
#include <mutex>
#include <thread>

#include "history/history.h"
#include "imaging/file_helpers.h"
#include "imaging/fit.h"
#include "imaging/image_files.h"
#include "imaging/wallpaper_p.h"
#include "raster/resamplers.h"
#include "storage/object.h"
#include "storage/son.h"

namespace {

// Written into a saved name in place of the data folder, and replaced by the reader's data folder
// on load.
const QString kDataFolderRef = QStringLiteral("$DataFolder$");
// A template's photo slot whose placeholder lies outside the data folder: the reader's own placeholder,
// so that no folder of the machine that saved the template is stored.
const QString kBlankImageRef = QStringLiteral("$BlankImage$");

// Fixed width of 17 digits, so comparing two stamps as text orders them by time.
QString formatTimeStamp() { return QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddHHmmsszzz")); }

// The last name handed out. Cards are also loaded and filled on worker threads, so the names are
// handed out under a lock: two threads must never get the same name for different pictures.
struct TimeStampNames {
  std::mutex Lock;
  // Starts at the current time, so the first name handed out must already be later than the moment
  // this was first used.
  QString Last = formatTimeStamp();
};

TimeStampNames& timeStampNames() {
  static TimeStampNames Names;
  return Names;
}

// The process-wide failure record: List keeps the paths in order of failure, Reasons maps a path
// to its text only when one was given, and Pending is set on each new path until the window clears
// it.
struct MissingFiles {
  std::mutex Lock;
  QStringList List;
  QHash<QString, QString> Reasons;
  bool Pending = false;
};

using MissingFilesLock = std::lock_guard<std::mutex>;

MissingFiles& missingFiles() {
  static MissingFiles Files;
  return Files;
}

// Name changes are undone through one shared handler bound to a process-wide object: every handler
// sees every target of a note, so it needs no bitmap of its own, and the object it is bound to
// outlives every note that holds it.
class BitmapNameHistory : public TObject {
 public:
  // Only undo and redo replay a name; the value is read under the bitmap's own history key, so one
  // handler serves every bitmap of a note.
  void Handle(TGR32_HistoryNote& Note, TObject* Target, TGR32_HistoryNoteMode Mode) {
    auto* Bitmap = dynamic_cast<TGR32_Bitmap*>(Target);
    if (!Bitmap || (Mode != hnmUndo && Mode != hnmRedo)) return;
    QVariant Value;
    if (Note.GetValue(Bitmap->HistoryName() + ".Name", Value)) Bitmap->SetName(Value.toString());
  }
  static THistoryNoteEvent Event() {
    static BitmapNameHistory Instance;
    return THistoryNoteEvent::Bind(&Instance, &BitmapNameHistory::Handle);
  }
};

// The file format of a name: others by their lower-case extension; ".mask" and ".frame" files by
// their content. Library frames hold JPEG there, but a project packs a mask or frame picture under
// those extensions in whatever format its source had (a PNG mask stays PNG), so the name cannot tell.
QByteArray readFormatOf(const QString& Path) {
  const QString Extension = imageFileExtension(Path);
  if (Extension == ".mask" || Extension == ".frame") {
    const QByteArray Content = QImageReader::imageFormat(Path);
    return Content.isEmpty() ? QByteArray("jpeg") : Content;
  }
  return imageFormatForExtension(Extension);
}

// Exactly ".mask" or ".frame", compared case-sensitively (saving to "x.MASK" uses the extension's format).
bool isMaskOrFrameName(const QString& Path) { return Path.endsWith(".mask") || Path.endsWith(".frame"); }

// An empty data folder holds nothing (otherwise every path would "contain" it).
bool inDataFolder(const QString& Path, const QString& DataFolder) {
  // Case-sensitive substring test, so the folder may stand anywhere in the path.
  return !DataFolder.isEmpty() && Path.contains(DataFolder, Qt::CaseSensitive);
}

QString toDataFolderRef(QString Path, const QString& DataFolder) {
  // Replaces every occurrence of the folder with the marker; paths outside it come back unchanged.
  return inDataFolder(Path, DataFolder) ? Path.replace(DataFolder, kDataFolderRef, Qt::CaseInsensitive) : Path;
}

// Runs a load; a failure to get memory for the pixels is raised again with the file's name.
template <class Load>
bool namingFailures(const QString& Name, Load Step) {
  // A normal true or false passes through; any exception the step throws becomes a
  // std::runtime_error reading "Name: reason", the reason taken from currentFailureReason.
  try {
    return Step();
  } catch (...) {
    throw std::runtime_error(
        QStringLiteral("%1: %2").arg(Name, QString::fromStdString(currentFailureReason())).toStdString());
  }
}

std::uint8_t maskIntensity(TColor32 C, bool Inverse) {
  // The weights 61 + 174 + 21 sum to 256, so the shift keeps the range: white gives 255 * 256 >> 8
  // = 255 and black gives 0.
  const auto I = std::uint8_t((RedComponent(C) * 61u + GreenComponent(C) * 174u + BlueComponent(C) * 21u) >> 8);
  return Inverse ? std::uint8_t(255 - I) : I;
}

// The mask walk: the two bitmaps as one pixel run of the mask's size, never past the target's end.
template <class Apply>
void walkMask(TBitmap32& Target, const TBitmap32& Mask, bool Inverse, Apply Step) {
  // Both bitmaps are walked as flat arrays by the same index, for the smaller of the two pixel
  // counts, so neither is read or written past its end.
  const qint64 Count = std::min(qint64(Mask.Width()) * Mask.Height(), qint64(Target.Width()) * Target.Height());
  TColor32* Dst = Target.Bits();
  const TColor32* Src = Mask.Bits();
  for (qint64 I = 0; I < Count; ++I) Step(Dst[I], maskIntensity(Src[I], Inverse));
}

std::uint8_t mixChannel(std::uint8_t Back, std::uint8_t Own, long double K) {
  // K = 1 gives the back colour, K = 0 keeps the own one; Back 200, Own 100, K 0.5 gives 150.
  return std::uint8_t(std::lrint(K * Back + (1.0L - K) * Own));
}

QImage alphaAsGrey(const QImage& Argb) {
  QImage Grey(Argb.size(), QImage::Format_Grayscale8);
  for (int Y = 0; Y < Argb.height(); ++Y) {
    // Each pixel is read as a QRgb, so Argb must hold 32 bits per pixel.
    const auto* Src = reinterpret_cast<const QRgb*>(Argb.constScanLine(Y));
    uchar* Dst = Grey.scanLine(Y);
    for (int X = 0; X < Argb.width(); ++X) Dst[X] = uchar(qAlpha(Src[X]));
  }
  return Grey;
}

// Names stored by a project are bare names or paths below the data folder. One that is absolute or
// climbs out with ".." (a crafted file) keeps only its file name, so loading a project never points a
// bitmap, and with it the archive of the next save, at a file elsewhere.
QString confinedName(const QString& Stored) {
  // Backslashes become slashes first, so "..\a.png" is caught like "../a.png"; "sub/a.png" is
  // kept, "../../a.png" becomes "a.png".
  const QStringList Parts = QString(Stored).replace('\\', '/').split('/');
  if (!QDir::isAbsolutePath(Stored) && !Parts.contains(QStringLiteral(".."))) return Stored;
  return Parts.last();
}

}  // namespace

QString timeStampNameAfter(const QString& Last, const QString& Now) {
  // With Last "0099" and the clock back at "0050", the last line gives 99 + 1 padded to "0100",
  // the same width, so text order still holds.
  if (Now > Last) return Now;  // equal lengths: text order is time order
  if (Now == Last) return {};
  return QString::number(Last.toLongLong() + 1).rightJustified(Last.size(), '0');
}

QString generateTimeStampName() {
  TimeStampNames& Names = timeStampNames();
  // The lock is held through the wait below, so a second caller queues instead of taking the same
  // stamp.
  const std::lock_guard<std::mutex> Lock(Names.Lock);
  QString& Last = Names.Last;
  QString Name = timeStampNameAfter(Last, formatTimeStamp());
  while (Name.isEmpty()) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    Name = timeStampNameAfter(Last, formatTimeStamp());
  }
  Last = Name;
  return Name;
}

QStringList missingFileList() {
  const MissingFilesLock Lock(missingFiles().Lock);
  // Returned by copy, so the caller can read it after the lock is released.
  return missingFiles().List;
}

QString missingFileReason(const QString& Path) {
  const MissingFilesLock Lock(missingFiles().Lock);
  return missingFiles().Reasons.value(Path);
}

bool missingFilesPending() {
  const MissingFilesLock Lock(missingFiles().Lock);
  return missingFiles().Pending;
}

void clearMissingFilesPending() {
  const MissingFilesLock Lock(missingFiles().Lock);
  missingFiles().Pending = false;
}

TGR32_Bitmap::TGR32_Bitmap() : TGR32_Bitmap(nullptr) {}

TGR32_Bitmap::TGR32_Bitmap(TGR32_History* History) : THistoryRecorder(this, History) {
  // Every bitmap starts with these settings; ApplyResampler records them in the stored names as
  // well.
  ApplyResampler(QStringLiteral("TDraftResampler"), pamTransparentEdge, QStringLiteral("TBoxKernel"));
}

THistoryNoteEvent TGR32_Bitmap::HistoryHandler() { return BitmapNameHistory::Event(); }

TGR32_Bitmap::~TGR32_Bitmap() = default;

void TGR32_Bitmap::Assign(const TBitmap32& Source) {
  // Self-assignment would otherwise copy and record the bitmap onto itself.
  if (&Source == this) return;
  TBitmap32::Assign(Source);
  const auto* Other = dynamic_cast<const TGR32_Bitmap*>(&Source);
  if (!Other) {
    ApplyResampler(Source);  // keeps the stored settings in step with the copied resampler
    return;
  }
  // The name and the resampler settings become one history step, undone together.
  HistoryChange Change(History(), this, HistoryHandler());
  SetName(Other->Name());
  ApplyResampler(*Other);
  Change.commit();
}

bool TGR32_Bitmap::Assign(const TPersistent& Source) {
  const auto* Other = dynamic_cast<const TGR32_Bitmap*>(&Source);
  if (!Other) return false;
  Assign(*Other);
  return true;
}

void TGR32_Bitmap::ApplyResampler(const TBitmap32& Value) {
  const TCustomResampler* Live = Value.Resampler();
  const auto* Kernel = dynamic_cast<const TKernelResampler*>(Live);
  // A bitmap without a live resampler is read as nearest-neighbour, unsafe access and a box
  // kernel.
  ApplyResampler(Live ? Live->ClassName() : QString::fromLatin1(TNearestResampler::Name),
                 Live ? Live->PixelAccessMode() : pamUnsafe,
                 Kernel ? Kernel->KernelClassName() : QString::fromLatin1(TBoxKernel::Name));
}

void TGR32_Bitmap::ApplyResampler(const TGR32_Bitmap& Value) {
  ApplyResampler(Value.FResampler, Value.FPixelAccess, Value.FKernel);
}

void TGR32_Bitmap::ApplyResampler(const TResamplerClass& Value) { ApplyResampler(Value.Name, FPixelAccess, FKernel); }

void TGR32_Bitmap::ApplyResampler(TPixelAccessMode Value) { ApplyResampler(FResampler, Value, FKernel); }

void TGR32_Bitmap::ApplyResampler(const TKernelClass& Value) { ApplyResampler(FResampler, FPixelAccess, Value.Name); }

void TGR32_Bitmap::ApplyResampler(const QString& Resampler, TPixelAccessMode Mode) {
  ApplyResampler(Resampler, Mode, FKernel);
}

void TGR32_Bitmap::ApplyResampler(const QString& Resampler, TPixelAccessMode Mode, const QString& Kernel) {
  // The live resampler is replaced only when its class differs, so one of the same class is kept.
  if (!TBitmap32::Resampler() || TBitmap32::Resampler()->ClassName() != Resampler) SetResamplerClassName(Resampler);
  TCustomResampler* Live = TBitmap32::Resampler();
  if (Live) Live->SetPixelAccessMode(Mode);
  auto* KernelResampler = dynamic_cast<TKernelResampler*>(Live);
  if (KernelResampler) KernelResampler->SetKernelClassName(Kernel);
  // The stored name is taken from what is live after the change, so a name that could not be
  // applied leaves the previous one.
  if (Live) FResampler = Live->ClassName();
  FPixelAccess = Mode;
  // Without a kernel resampler the kernel name is still remembered when createKernel accepts it,
  // ready for a later kernel resampler.
  if (KernelResampler) {
    FKernel = KernelResampler->KernelClassName();
  } else if (createKernel(Kernel)) {
    FKernel = Kernel;
  }
}

void TGR32_Bitmap::SetName(const QString& Value) {
  // Cleared on every call, even an unchanged name, so the next GenName asks for a new stamp.
  FGenName.clear();
  if (Value != FName) DoSetName(Value);
}

const QString& TGR32_Bitmap::GenName() const {
  // Made on first request and kept until SetName, so repeated saves of one name agree.
  if (FGenName.isEmpty()) FGenName = generateTimeStampName();
  return FGenName;
}

void TGR32_Bitmap::DoSetName(const QString& Value) {
  RecordAndStore(FName, Value, QStringLiteral("Name"));
  DoOnRebuild();
}

void TGR32_Bitmap::SetExtractAlphaChannel(bool Value) {
  if (Value == FExtractAlphaChannel) return;
  FExtractAlphaChannel = Value;
  DoOnRebuild();
}

void TGR32_Bitmap::DoOnRebuild() {
  if (FRebuildEnable && FOnRebuild) FOnRebuild(this);
}

void TGR32_Bitmap::failLoad(const QString& Path, const QString& Reason) {
  {
    MissingFiles& Files = missingFiles();
    const MissingFilesLock Lock(Files.Lock);
    // A path already listed, in any letter case, neither changes the list nor notifies again.
    if (Files.List.contains(Path, Qt::CaseInsensitive)) return;
    Files.List.append(Path);
    if (!Reason.isEmpty()) Files.Reasons.insert(Path, Reason);
    Files.Pending = true;
  }
  // Notified after the lock is released, so a handler may call missingFileList without blocking on
  // the same mutex.
  DoOnRebuild();
}

bool TGR32_Bitmap::LoadImageEn(const QString& Name, QPoint Scale, QPoint Size, bool Prop) {
  return namingFailures(Name, [&] { return LoadImage(Name, Scale, Size, Prop); });
}

bool TGR32_Bitmap::LoadImage(const QString& Name, QPoint Scale, QPoint Size, bool Prop) {
  // Both sides must be at least 1 for a target size; (0, 5) loads at the file's own size.
  const bool Sized = Size.x() >= 1 && Size.y() >= 1;
  const QByteArray Format = readFormatOf(Name);
  const QSize ScaleHint = Scale.x() > 0 && Scale.y() > 0 ? QSize(Scale.x(), Scale.y()) : QSize();
  QString Problem;
  const std::optional<DecodedImage> Decoded =
      readImageFile(Name, Format, ScaleHint, Sized ? QSize(Size.x(), Size.y()) : QSize(), &Problem);
  if (!Decoded) return loadFailed(Name, Problem);
  // An SVG was already rendered at Size by the reader, so it is not stretched a second time.
  if (Sized && Format != "svg") {
    assignFitted(Decoded->Image, Size, Prop);
  } else {
    AssignImage(Decoded->Image);
  }
  FHasAlphaChannel = Decoded->HasAlpha;
  // Set only after the pixels are in place; a failed load returns early and keeps the old name.
  SetName(Name);
  return true;
}

bool TGR32_Bitmap::loadFailed(const QString& Name, const QString& Reason) {
  // Leaves the bitmap 0 x 0, so no pixels of an earlier picture remain under a failed name.
  Delete();
  FHasAlphaChannel = false;
  failLoad(Name, Reason);
  return false;
}

bool TGR32_Bitmap::LoadImageEnCrop(const QString& Name, QPoint Scale, const TFloatRect& Crop, QRect& Source) {
  return namingFailures(Name, [&] { return LoadImageCrop(Name, Scale, Crop, Source); });
}

bool TGR32_Bitmap::LoadImageCrop(const QString& Name, QPoint Scale, const TFloatRect& Crop, QRect& Source) {
  QString Problem;
  const std::unique_ptr<TDecodedCrop> Decoded = decodeCrop(Name, Scale, Crop, &Problem);
  if (!Decoded) return loadFailed(Name, Problem);
  TakeDecodedCrop(Name, *Decoded, Source);
  return true;
}

std::unique_ptr<TDecodedCrop> TGR32_Bitmap::DecodeCrop(const QString& Name, QPoint Scale, const TFloatRect& Crop) {
  return decodeCrop(Name, Scale, Crop, nullptr);
}

std::unique_ptr<TDecodedCrop> TGR32_Bitmap::decodeCrop(const QString& Name, QPoint Scale, const TFloatRect& Crop,
                                                       QString* Problem) {
  const QSize ScaleHint = Scale.x() > 0 && Scale.y() > 0 ? QSize(Scale.x(), Scale.y()) : QSize();
  const auto Part = [&Crop](const QSize& Full) { return CropSourceRect(Full, Crop); };
  auto Result = std::make_unique<TDecodedCrop>();
  TBitmap32& Pixels = Result->Pixels;
  // A JPEG part decodes straight into the result's pixels: no second copy of a photo.
  const auto Target = [&Pixels](const QSize& Size) {
    Pixels.SetSize(Size.width(), Size.height());
    return Pixels.ImageView();
  };
  const std::optional<DecodedPart> Decoded = readImagePart(Name, readFormatOf(Name), ScaleHint, Part, Target, Problem);
  if (!Decoded) return nullptr;
  // When the reader gave an image of its own rather than the view, it is copied in.
  if (Decoded->Decoded.Image.constBits() != reinterpret_cast<const uchar*>(Pixels.Bits()))
    Pixels.AssignImage(Decoded->Decoded.Image);
  Result->HasAlpha = Decoded->Decoded.HasAlpha;
  // The crop in full-size pixels moved by the decoded region's corner: a crop starting at x 1000
  // in a region starting at x 992 gives Source.left() 8.
  Result->Source = CropSourceRect(Decoded->FullSize, Crop).translated(-Decoded->Region.topLeft());
  return Result;
}

void TGR32_Bitmap::TakeDecodedCrop(const QString& Name, TDecodedCrop& Decoded, QRect& Source) {
  // The swap hands over the buffer without copying, and Delete drops this bitmap's former pixels
  // now held by Decoded.
  SwapPixels(Decoded.Pixels);
  Decoded.Pixels.Delete();
  FHasAlphaChannel = Decoded.HasAlpha;
  Source = Decoded.Source;
  SetName(Name);
}

QSize TGR32_Bitmap::PeekImageSize(const QString& Name) { return readImageFileSize(Name, readFormatOf(Name)); }

// The decoded image stretched to Size (or fitted inside it) with this bitmap's resampler. The
// stretched copy is merged onto transparent pixels, so the image's own alpha comes through.
void TGR32_Bitmap::assignFitted(const QImage& Image, QPoint Size, bool Prop) {
  TBitmap32 Decoded;
  Decoded.AssignImage(Image);
  // A clone of this bitmap's resampler, so the stretch uses its settings while this bitmap keeps
  // its own object.
  Decoded.SetResampler(TBitmap32::Resampler()->Clone());
  Decoded.SetDrawMode(dmBlend);
  Decoded.SetCombineMode(cmMerge);
  int Width = Size.x();
  int Height = Size.y();
  // With Prop, FitSize narrows Width and Height to the image's aspect ratio inside Size.
  if (Prop) FitSize(Size.x(), Size.y(), Decoded.Width(), Decoded.Height(), Width, Height, 0);
  SetSize(Width, Height);
  // Cleared to transparent first, so the blended merge below keeps the image's own alpha.
  Clear(clTransparent32);
  Draw(BoundsRect(), Decoded.BoundsRect(), Decoded);
}

QPoint TGR32_Bitmap::LoadImageEnSize(const QString& Name) {
  const QSize Size = PeekImageSize(Name);
  // A failed header read is listed without a reason and gives (0, 0).
  if (!Size.isValid()) {
    failLoad(Name, {});
    return {};
  }
  return {Size.width(), Size.height()};
}

bool TGR32_Bitmap::SaveImageEn(const QString& Name, const TGR32_ImageEnSaveProp* Prop) const {
  if (Width() < 1 || Height() < 1) return false;
  // The writers only read: a view on the pixels spares a copy of a whole sheet.
  const QImage View = ImageView();
  // Without an alpha channel the pixels are written as RGB32, dropping alpha.
  QImage Image = FHasAlphaChannel ? View : View.convertToFormat(QImage::Format_RGB32);
  QByteArray Format = imageFormatForExtension(imageFileExtension(Name));
  if (isMaskOrFrameName(Name)) {
    // The grey copy is taken from the view, so it holds the alpha even when Image was converted
    // above.
    if (FExtractAlphaChannel) Image = alphaAsGrey(View);
    Format = "jpeg";
  }
  // Without Prop the writer uses its own JPEG defaults.
  if (!Prop) return writeImageFile(Name, Image, Format);
  const JpegWriteSettings Jpeg{Prop->JPEG.Compress, Prop->JPEG.Smooth, Prop->JPEG.Optimaze};
  return writeImageFile(Name, Image, Format, &Jpeg);
}

bool TGR32_Bitmap::SetWallpaper(const QString& Name) const {
  // The wallpaper is set only when the save succeeded, and from the absolute path of the written
  // file.
  return SaveImageEn(Name) && applyDesktopWallpaper(QFileInfo(Name).absoluteFilePath());
}

void TGR32_Bitmap::DrawMask(const TGR32_Bitmap& Mask, bool Inverse) {
  walkMask(*this, Mask, Inverse, [](TColor32& Pixel, std::uint8_t C) {
    // Alpha can only go down: alpha 200 with intensity 120 becomes 120, with 250 it stays 200.
    if (C < AlphaComponent(Pixel)) Pixel = SetAlpha(Pixel, C);
  });
}

void TGR32_Bitmap::DrawMask(const TGR32_Bitmap& Mask, TColor32 BackColor, bool Inverse) {
  walkMask(*this, Mask, Inverse, [BackColor](TColor32& Pixel, std::uint8_t C) {
    // Intensity 255 gives the full back colour, 0 keeps the pixel's own colour.
    const long double K = C / 255.0L;
    Pixel = Color32(mixChannel(RedComponent(BackColor), RedComponent(Pixel), K),
                    mixChannel(GreenComponent(BackColor), GreenComponent(Pixel), K),
                    mixChannel(BlueComponent(BackColor), BlueComponent(Pixel), K), AlphaComponent(Pixel));
  });
}

void TGR32_Bitmap::DrawCrop(const TGR32_Bitmap& Image, const TFloatRect& Crop) {
  DrawCrop(Image, Crop, QPoint(Image.Width(), Image.Height()));
}

void TGR32_Bitmap::DrawCrop(const TGR32_Bitmap& Image, const TFloatRect& Crop, QPoint Size) {
  // The size is applied first, so it changes even when nothing is drawn below.
  SetSize(Size.x(), Size.y());
  const QRect Source = CropSourceRect(QSize(Image.Width(), Image.Height()), Crop);
  if (Source.isEmpty() || Empty()) return;
  Draw(BoundsRect(), Source, Image);
}

QRect TGR32_Bitmap::CropSourceRect(QSize Size, const TFloatRect& Crop) {
  // A 1000 x 800 image with Crop (0.1, 0.25, 0.9, 1.2) gives 100, 200, 900, 960, cut to the image
  // as 800 x 600 at (100, 200).
  const int Left = int(std::lrint(Crop.Left * float(Size.width())));
  const int Top = int(std::lrint(Crop.Top * float(Size.height())));
  const int Right = int(std::lrint(Crop.Right * float(Size.width())));
  const int Bottom = int(std::lrint(Crop.Bottom * float(Size.height())));
  return QRect(Left, Top, Right - Left, Bottom - Top).intersected(QRect(QPoint(0, 0), Size));
}

void TGR32_Bitmap::DrawConture(TColor32 Color, const QMargins& Size) {
  // A hundredth of the mean side: 600 x 400 gives K 5, so a margin of 2 is 10 pixels.
  const float K = float(Width() + Height()) / 200.0f;
  const auto side = [K](int Value) { return int(std::lrint(float(Value) * K)); };
  const int Left = side(Size.left());
  const int Top = side(Size.top());
  const QRect Inner(Left, Top, Width() - side(Size.right()) - Left, Height() - side(Size.bottom()) - Top);
  TBitmap32 Copy;
  // The old pixels are kept aside because Clear overwrites this bitmap before they are drawn back
  // inside the border.
  Copy.Assign(*this);
  Clear(Color);
  if (!Inner.isEmpty() && !Copy.Empty()) Draw(Inner, Copy.BoundsRect(), Copy);
}

QString TGR32_Bitmap::GetOldSavedName(const TGR32_SaveProperty& Props) const {
  // Empty means nothing to pack: no name, a slot replaced by the blank image, or a data-folder
  // file left out.
  if (FName.isEmpty()) return {};
  if (Props.ReplaceToBlank && FFlags.testFlag(bfReplacedToBlank)) return {};
  if (!Props.IncludeData && inDataFolder(FName, Props.DataFolder)) return {};
  return FName;
}

QString TGR32_Bitmap::GetNewSavedName(const TGR32_SaveProperty& Props) {
  if (FName.isEmpty()) return {};
  // The checks run in this order, so a blank slot is never stored under its own file's name.
  if (Props.ReplaceToBlank && FFlags.testFlag(bfReplacedToBlank)) {
    return inDataFolder(Props.BlankImageName, Props.DataFolder) ? toDataFolderRef(Props.BlankImageName, Props.DataFolder)
                                                                 : kBlankImageRef;
  }
  if (!Props.IncludeData && inDataFolder(FName, Props.DataFolder)) return toDataFolderRef(FName, Props.DataFolder);
  const QFileInfo Source(FName);
  // FGenExt, when set, replaces the file's own suffix; a file without a suffix keeps none.
  const QString Extension = FGenExt.isEmpty() ? (Source.suffix().isEmpty() ? QString() : "." + Source.suffix()) : FGenExt;
  // With GenerationName, "/p/photo.jpg" is stored as its GenName stamp plus ".jpg"; otherwise as
  // "photo.jpg".
  const QString Base = (Props.GenerationName ? GenName() : FileNameWithoutExt(FName)) + Extension;
  return Props.OnlyName ? Base : IncludeBackslash(Source.path()) + Base;
}

QString TGR32_Bitmap::GetNormalizeName(const TGR32_SaveProperty& Props) const {
  return Props.ReplaceToBlank && FFlags.testFlag(bfReplacedToBlank) ? Props.BlankImageName : FName;
}

void TGR32_Bitmap::GetUsesFile(QStringList& List, const TGR32_SaveProperty& Props) {
  const QString Old = GetOldSavedName(Props);
  if (Old.isEmpty()) return;
  List.append(Old);
  // Appended as a pair, so List alternates source file and name in the archive.
  List.append(GetNewSavedName(Props));
}

void TGR32_Bitmap::SaveSonTags(vyx::SonTag* Parent, const TGR32_SaveProperty& Props) {
  Parent->createTag(QStringLiteral("Name"), GetNewSavedName(Props));
  SaveSonTagsUnknown(Parent, Props);
}

void TGR32_Bitmap::LoadSonTags(vyx::SonTag* Parent, const TGR32_LoadProperty& Props) {
  for (vyx::SonTag* Tag = Parent->firstTag(); Tag; Tag = Tag->next()) {
    if (Tag->name() != QLatin1String("Name")) {
      LoadSonTagsUnknown(Tag, Props);
      continue;
    }
    // Confined before any marker is replaced, so only names read from the file are checked, not
    // the folders filled in below.
    QString Value = confinedName(Tag->value());
    if (Value == kBlankImageRef) {
      Value = Props.BlankImageName;
    } else if (Value.contains(kDataFolderRef, Qt::CaseInsensitive)) {
      Value.replace(kDataFolderRef, Props.DataFolder, Qt::CaseInsensitive);
    } else if (!Value.isEmpty() && !Props.WorkFolder.isEmpty()) {
      // Other stored names are relative to the work folder; an empty name stays empty.
      Value = IncludeBackslash(Props.WorkFolder) + Value;
    }
    // Each "Name" tag is applied in turn, so the last one read wins.
    SetName(Value);
  }
}
