/*
 * Turns a project file into a PNG of its first sheet. writeThumbnail checks the extension and that
 * the file exists. It then calls renderThumbnail inside a catch-all that turns any exception into
 * a one-line message. renderThumbnail sets the process's screen size to the thumbnail size while
 * it runs and makes the project draw at its design size with the release resampler. It then loads
 * the card, draws sheet 0 and scales it so its longer side is the requested size. Each failure
 * comes back as a message; success returns an empty string.
 */
#include "thumbnail_job.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <algorithm>

#include "imaging/file_helpers.h"
#include "imaging/image_files.h"
#include "model/project.h"
#include "model/screen.h"
#include "model/sheets.h"
#include "raster/bitmap32.h"
#include "storage/object.h"
#include "render_job.h"

namespace {

const QStringList kProjectExtensions{".vpf", ".vtf", ".ctf"};
// The upper bound of -s, which its error message also quotes.
constexpr int kMaxSize = 4096;
// Pages are drawn at their design size, which the screen size sets: a screen of the thumbnail's size
// at full design quality fits each page into a square of that size, so layers build their pixels,
// and photos decode, at about the size shown. Restores the process's screen size.
class ThumbnailScreen {
 public:
  // Keeps the current screen size before replacing it, so the destructor restores it even when
  // rendering throws.
  explicit ThumbnailScreen(int Size) : FSaved(ScreenSize()) { SetScreenSize(QSize(Size, Size)); }
  ~ThumbnailScreen() { SetScreenSize(FSaved); }
  ThumbnailScreen(const ThumbnailScreen&) = delete;
  ThumbnailScreen& operator=(const ThumbnailScreen&) = delete;

 private:
  QSize FSaved;
};

// Design size at 100 % of the screen, drawn with the release resampler instead of the editing one.
void drawLikeRelease(TGR32_CoreProject& Project) {
  Project.SetDesignQuality(100);
  // Copies the three release resampler settings into the design ones, so the thumbnail is
  // resampled as a release render is.
  Project.SetDesignedResampler(Project.ReleaseResampler());
  Project.SetDesignedResamplerKernel(Project.ReleaseResamplerKernel());
  Project.SetDesignedResamplerPixelAccess(Project.ReleaseResamplerPixelAccess());
}

// Sheet 0 at its design size as an opaque picture on white, or a null image with Error set.
QImage drawFirstSheet(TGR32_CoreProject& Project, QString& Error) {
  const QSize Pixels = SheetDesignSize(Project, 0);
  // A sheet whose pages have no size gives an empty size. This is checked before SetSize allocates
  // anything.
  if (Pixels.isEmpty()) {
    Error = QStringLiteral("the first sheet has no pixels (its pages have no size)");
    return {};
  }
  TBitmap32 Bitmap;
  Bitmap.SetSize(Pixels.width(), Pixels.height());
  // White goes under everything, and the conversion to RGB32 then drops alpha, so transparent
  // parts end up white.
  Bitmap.Clear(clWhite32);
  if (!DrawSheet(Project, pmPreview, Bitmap.BoundsRect(), Bitmap, 0, 0, &Error)) return {};
  return Bitmap.ToImage().convertToFormat(QImage::Format_RGB32);
}

// The picture with its longer side exactly Size pixels (a folded card's sheet is two pages wide).
QImage fitLongerSide(const QImage& Image, int Size) {
  // For example, a 512 x 256 sheet with Size 256 is scaled to width, giving 256 x 128. A square
  // sheet goes through the width branch.
  if (std::max(Image.width(), Image.height()) == Size) return Image;
  return Image.width() >= Image.height() ? Image.scaledToWidth(Size, Qt::SmoothTransformation)
                                         : Image.scaledToHeight(Size, Qt::SmoothTransformation);
}

QString renderThumbnail(const ThumbnailOptions& Options) {
  // Declaration order matters. Locals are destroyed in reverse, so the temporary folder goes
  // first, then the project, and the screen size is restored last.
  const ThumbnailScreen Screen(Options.Size);
  TGR32_VyxProjectView Project;
  drawLikeRelease(Project);
  RenderOptions Library;
  Library.DataFolder = Options.DataFolder;
  prepareRenderProject(Project, QStringLiteral("Velmino-thumbnailer"), renderDataFolder(Library));
  const RenderTemporaryFolder Temporary(Project);
  // Strips the temporary folder's path out of load errors so that the message shows only the
  // project's own terms.
  if (!Project.Load(Options.Project, true)) return QString(Project.ErrorString()).replace(Project.TempFolder(), QString());
  // Checked before drawing, because drawFirstSheet always asks for sheet 0.
  if (SheetCount(Project) == 0) return QStringLiteral("%1: the card has no sheets (it needs two or four pages)").arg(Options.Project);
  QString Error;
  const QImage Sheet = drawFirstSheet(Project, Error);
  if (Sheet.isNull()) return QStringLiteral("%1: %2").arg(Options.Project, Error.replace(Project.TempFolder(), QString()));
  if (!writeImageFile(Options.Output, fitLongerSide(Sheet, Options.Size), "png")) {
    return QStringLiteral("%1: cannot write the thumbnail").arg(Options.Output);
  }
  return {};
}

}  // namespace

QString thumbnailUsage() {
  return QStringLiteral(
      "Usage: velmino-thumbnailer [-s SIZE] [--data DIR] PROJECT OUTPUT\n"
      "\n"
      "Writes the first sheet of a Velmino card (PROJECT: .vpf project, .vtf template or .ctf collage\n"
      "template) as a PNG picture for file managers.\n"
      "\n"
      "  -s SIZE       the longer side of the picture in pixels, 1 to 4096 (default 256)\n"
      "  --data DIR    content library for images the card takes from it\n"
      "                (default: ~/.local/share/Tavrin Software/Velmino/Data)\n"
      "  -h, --help    this text\n"
      "\n"
      "Exits 0 when OUTPUT is written. Any failure prints one line on standard error, exits with a\n"
      "non-zero status and writes no OUTPUT.\n");
}

bool parseThumbnailArguments(const QStringList& Arguments, ThumbnailOptions& Options, QString& Error, bool& Help) {
  Help = false;
  QStringList Files;
  for (int I = 0; I < Arguments.size(); ++I) {
    const QString& Arg = Arguments[I];
    if (Arg == "-h" || Arg == "--help") {
      Help = true;
      return false;
    }
    const bool TakesValue = Arg == "-s" || Arg == "--data";
    // A value option given as the last argument is reported as an error instead of reading past
    // the list.
    if (TakesValue && I + 1 >= Arguments.size()) {
      Error = Arg + QStringLiteral(" needs a value");
      return false;
    }
    if (Arg == "-s") {
      bool Ok = false;
      Options.Size = Arguments[++I].toInt(&Ok);
      if (!Ok || Options.Size < 1 || Options.Size > kMaxSize) {
        Error = QStringLiteral("-s: %1 is not a whole number from 1 to %2").arg(Arguments[I]).arg(kMaxSize);
        return false;
      }
    } else if (Arg == "--data") {
      Options.DataFolder = Arguments[++I];
    } else if (Arg.startsWith('-') && Arg.size() > 1) {
      Error = QStringLiteral("unknown option %1 (see --help)").arg(Arg);
      return false;
    } else {
      Files << Arg;
    }
  }
  // Exactly two plain arguments are needed, the project first and then the output.
  if (Files.size() != 2) {
    Error = QStringLiteral("a project and an output file are required (see --help)");
    return false;
  }
  Options.Project = Files[0];
  Options.Output = Files[1];
  return true;
}

QString writeThumbnail(const ThumbnailOptions& Options) {
  // The extension is checked before anything touches the file.
  if (!kProjectExtensions.contains(imageFileExtension(Options.Project))) {
    return QStringLiteral("%1: not a project file (.vpf, .vtf or .ctf)").arg(Options.Project);
  }
  if (!QFileInfo(Options.Project).isFile()) return QStringLiteral("%1: no such file").arg(Options.Project);
  try {
    return renderThumbnail(Options);
  } catch (...) {
    return QStringLiteral("%1: %2").arg(Options.Project, QString::fromStdString(currentFailureReason()));
  }
}
