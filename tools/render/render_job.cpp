#include "render_job.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <cmath>

#include "imaging/bitmap.h"
#include "imaging/file_helpers.h"
#include "imaging/image_files.h"
#include "model/layer_registration.h"
#include "model/page.h"
#include "model/page_collection.h"
#include "model/project.h"
#include "model/sheets.h"
#include "text_shapes/text_shapes_registration.h"

namespace {

const QStringList kProjectExtensions{".vpf", ".vtf", ".ctf"};
const QStringList kImageExtensions{".jpg", ".jpeg", ".png", ".bmp", ".tga", ".tif", ".gif"};

RenderResult failure(const QString& Message) {
  RenderResult Result;
  Result.Error = Message;
  return Result;
}

QString defaultDataFolder() {
  return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
         QStringLiteral("/Tavrin Software/Velmino/Data/");
}

// The resolution a sheet is rendered at: the given one, else the first page's own.
float sheetDpi(const TGR32_CoreProject& Project, int Sheet, float Dpi) {
  if (Dpi > 0) return Dpi;
  const std::vector<TGR32_CorePage*> Pages = SheetPages(Project, Sheet);
  return Pages.empty() ? 0 : Pages.front()->PageFormat().Quality();
}

// The sheet as a 24-bit picture: every pixel opaque.
void dropAlpha(TBitmap32& Bitmap) {
  TColor32* Pixel = Bitmap.Bits();
  for (qint64 I = 0, N = qint64(Bitmap.Width()) * Bitmap.Height(); I < N; ++I) Pixel[I] |= 0xFF000000u;
}

bool writeSheet(TGR32_CoreProject& Project, const RenderOptions& Options, int Sheet, const QString& File) {
  const QSize Size = SheetSize(Project, Sheet, Options.Dpi);
  if (Size.isEmpty()) return false;
  TGR32_Bitmap Bitmap;
  Bitmap.SetSize(Size.width(), Size.height());
  Bitmap.Clear(clWhite32);
  const int Bleed = int(std::nearbyint(Options.BleedMm / 25.4 * sheetDpi(Project, Sheet, Options.Dpi)));
  DrawSheet(Project, pmPrint, Bitmap.BoundsRect(), Bitmap, Bleed, Sheet);
  dropAlpha(Bitmap);
  TGR32_ImageEnSaveProp Jpeg;
  Jpeg.JPEG.Compress = Options.Quality;
  return Bitmap.SaveImageEn(File, &Jpeg);
}

// Removes the project's temporary folder when the render ends, however it ends.
class TemporaryFolderRemoval {
 public:
  explicit TemporaryFolderRemoval(QString Folder) : FFolder(std::move(Folder)) {}
  ~TemporaryFolderRemoval() { QDir(FFolder).removeRecursively(); }
  TemporaryFolderRemoval(const TemporaryFolderRemoval&) = delete;
  TemporaryFolderRemoval& operator=(const TemporaryFolderRemoval&) = delete;

 private:
  QString FFolder;
};

// Removes the files of an unfinished run.
void removeAll(const QStringList& Files) {
  for (const QString& File : Files) QFile::remove(File);
}

QStringList missingSince(qsizetype Before) {
  const QStringList& All = missingFileList();
  return All.mid(Before);
}

}  // namespace

QString renderUsage() {
  return QStringLiteral(
      "Usage: velmino-render PROJECT -o OUT [--dpi N] [--sheet K] [--bleed MM] [--quality Q] [--data DIR]\n"
      "\n"
      "Renders the sheets of a Velmino card (PROJECT: .vpf project, .vtf template or .ctf collage template)\n"
      "at release quality and writes them as image files. A card of two pages (front and back) or four\n"
      "pages (folded) has two sheets: 0, the outside, and 1, the inside.\n"
      "\n"
      "  -o OUT        file of the first sheet; its extension picks the format: .jpg .jpeg .png .bmp .tga\n"
      "                .tif .gif. Later sheets go beside it as NAME_0.EXT, NAME_1.EXT, ...\n"
      "  --dpi N       render at N dots per inch instead of each page's own resolution\n"
      "  --sheet K     write only sheet K (0 or 1), to OUT\n"
      "  --bleed MM    background bleed in millimetres: the layers keep to the trimmed card\n"
      "  --quality Q   JPEG quality 1 to 100 (default 80)\n"
      "  --data DIR    content library for images the card takes from it\n"
      "                (default: ~/.local/share/Tavrin Software/Velmino/Data)\n"
      "  -h, --help    this text\n"
      "\n"
      "Prints each file written, one per line, and exits 0. Any failure prints one line on standard\n"
      "error, exits with a non-zero status and leaves no output file of the run behind. Images the card\n"
      "refers to but that cannot be read are reported as warnings and left out of the picture.\n");
}

bool parseRenderArguments(const QStringList& Arguments, RenderOptions& Options, QString& Error, bool& Help) {
  Help = false;
  for (int I = 0; I < Arguments.size(); ++I) {
    const QString& Arg = Arguments[I];
    auto value = [&](QString& Out) {
      if (I + 1 >= Arguments.size()) {
        Error = Arg + QStringLiteral(" needs a value");
        return false;
      }
      Out = Arguments[++I];
      return true;
    };
    auto number = [&](auto& Out, double Min, double Max) {
      QString Text;
      if (!value(Text)) return false;
      bool Ok = false;
      const double N = Text.toDouble(&Ok);
      if (!Ok || N < Min || N > Max) {
        Error = QStringLiteral("%1: %2 is not a number from %3 to %4").arg(Arg, Text).arg(Min).arg(Max);
        return false;
      }
      Out = static_cast<std::remove_reference_t<decltype(Out)>>(N);
      return true;
    };
    bool Ok = true;
    if (Arg == "-h" || Arg == "--help") {
      Help = true;
      return false;
    } else if (Arg == "-o") {
      Ok = value(Options.Output);
    } else if (Arg == "--dpi") {
      Ok = number(Options.Dpi, 1, 2400);
    } else if (Arg == "--sheet") {
      Ok = number(Options.Sheet, 0, 1);
    } else if (Arg == "--bleed") {
      Ok = number(Options.BleedMm, 0, 50);
    } else if (Arg == "--quality") {
      Ok = number(Options.Quality, 1, 100);
    } else if (Arg == "--data") {
      Ok = value(Options.DataFolder);
    } else if (Arg.startsWith('-') && Arg.size() > 1) {
      Error = QStringLiteral("unknown option %1 (see --help)").arg(Arg);
      return false;
    } else if (Options.Project.isEmpty()) {
      Options.Project = Arg;
    } else {
      Error = QStringLiteral("more than one project given (see --help)");
      return false;
    }
    if (!Ok) return false;
  }
  if (Options.Project.isEmpty() || Options.Output.isEmpty()) {
    Error = QStringLiteral("a project and -o OUT are required (see --help)");
    return false;
  }
  return true;
}

RenderResult renderProject(const RenderOptions& Options) {
  if (!kProjectExtensions.contains(imageFileExtension(Options.Project))) {
    return failure(QStringLiteral("%1: not a project file (.vpf, .vtf or .ctf)").arg(Options.Project));
  }
  if (!QFileInfo(Options.Project).isFile()) return failure(QStringLiteral("%1: no such file").arg(Options.Project));
  if (!kImageExtensions.contains(imageFileExtension(Options.Output))) {
    return failure(QStringLiteral("%1: unknown image format (use .jpg, .jpeg, .png, .bmp, .tga, .tif or .gif)")
                       .arg(Options.Output));
  }
  registerContentLayerClasses();
  registerTextShapeLayerClasses();
  try {
    TGR32_VyxProjectView Project;
    // A folder of its own, so that a running Velmino keeps its temporary files.
    Project.SetCompanyName(QStringLiteral("Tavrin Software"));
    Project.SetProgramName(QStringLiteral("Velmino-render-%1").arg(QCoreApplication::applicationPid()));
    Project.ClearTemp();
    const TemporaryFolderRemoval Removal(Project.TempFolder());
    const QString Data = IncludeBackslash(Options.DataFolder.isEmpty() ? defaultDataFolder() : Options.DataFolder);
    Project.LoadProperty().DataFolder = Project.SaveProperty().DataFolder = Data;
    // Templates' photo slots show the library's placeholder, kept in "Image" beside "Data".
    Project.LoadProperty().BlankImageName = Project.SaveProperty().BlankImageName =
        QDir::cleanPath(Data + QStringLiteral("../Image/Blank.png"));
    const qsizetype MissingBefore = missingFileList().size();
    RenderResult Result;
    if (!Project.Load(Options.Project, true)) {
      Result.Error = QStringLiteral("%1: cannot read the project").arg(Options.Project);
    } else if (SheetCount(Project) == 0) {
      Result.Error = QStringLiteral("%1: the card has no sheets (it needs two or four pages)").arg(Options.Project);
    } else {
      const int First = Options.Sheet >= 0 ? Options.Sheet : 0;
      const int Last = Options.Sheet >= 0 ? Options.Sheet : SheetCount(Project) - 1;
      for (int Sheet = First; Sheet <= Last; ++Sheet) {
        const QString File = Options.Sheet >= 0 ? Options.Output : SheetFileName(Options.Output, Sheet);
        if (!writeSheet(Project, Options, Sheet, File)) {
          removeAll(Result.Written);
          Result.Written.clear();
          Result.Error = QStringLiteral("%1: cannot write the image").arg(File);
          break;
        }
        Result.Written << File;
      }
      Result.Ok = Result.Error.isEmpty();
    }
    Result.Missing = missingSince(MissingBefore);
    return Result;
  } catch (const std::exception& Error) {
    return failure(QStringLiteral("%1: %2").arg(Options.Project, QString::fromUtf8(Error.what())));
  }
}
