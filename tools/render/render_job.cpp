#include "render_job.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <cmath>
#include <future>
#include <memory>
#include <mutex>
#include <type_traits>

#include "imaging/bitmap.h"
#include "imaging/file_helpers.h"
#include "imaging/image_files.h"
#include "library/folder_manager.h"
#include "library/preset_manager.h"
#include "library/print_paper.h"
#include "model/page.h"
#include "model/page_collection.h"
#include "model/project.h"
#include "model/sheets.h"
#include "raster/parallel.h"

namespace {

const QStringList kProjectExtensions{".vpf", ".vtf", ".ctf"};
const QStringList kImageExtensions{".jpg", ".jpeg", ".png", ".bmp", ".tga", ".tif", ".gif"};
const QStringList kLayoutExtensions{".pdf", ".tif", ".tiff", ".png", ".jpg", ".jpeg"};
// A layout without --dpi is laid out at print resolution.
constexpr float kLayoutDpi = 300;

RenderResult failure(const QString& Message) {
  RenderResult Result;
  Result.Error = Message;
  return Result;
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

qint64 pixelCount(const QSize& Size) { return qint64(Size.width()) * Size.height(); }

QString megapixels(qint64 Pixels) { return QString::number(double(Pixels) / 1e6, 'f', 0); }

// Why the sheet cannot be drawn within the pixel budget, before anything is allocated: the sheet at
// the resolution asked for, and each page's background at its own; empty when it can.
QString sizeProblem(const TGR32_CoreProject& Project, int Sheet, const QSize& Size) {
  if (Size.isEmpty()) return QStringLiteral("sheet %1 has no pixels (its pages have no size)").arg(Sheet);
  const auto tooLarge = [](const QString& What, const QSize& Pixels) {
    return QStringLiteral("%1 would be %2 x %3 pixels, more than the %4 megapixels a sheet may have")
        .arg(What)
        .arg(Pixels.width())
        .arg(Pixels.height())
        .arg(megapixels(kMaxSheetPixels));
  };
  if (pixelCount(Size) > kMaxSheetPixels) return tooLarge(QStringLiteral("sheet %1").arg(Sheet), Size);
  for (const TGR32_CorePage* Page : SheetPages(Project, Sheet)) {
    int W = 0, H = 0;
    Page->PageFormat().OriginalSize(W, H);
    if (qint64(W) * H > kMaxSheetPixels) return tooLarge(PageDescription(*Page), QSize(W, H));
  }
  return {};
}

bool drawsPagesTogether(const TGR32_CoreProject& Project, const RenderOptions& Options, int Sheet);
bool drawPagesTogether(TGR32_CoreProject& Project, const RenderOptions& Options, int Sheet, int Bleed,
                       TBitmap32& Bitmap, QString& Error);

// Draws the sheet; nothing on failure, with Error naming the sheet or page and saying why.
std::unique_ptr<TGR32_Bitmap> drawSheet(TGR32_CoreProject& Project, const RenderOptions& Options, int Sheet,
                                        QString& Error) {
  const QSize Size = SheetSize(Project, Sheet, Options.Dpi);
  Error = sizeProblem(Project, Sheet, Size);
  if (!Error.isEmpty()) return nullptr;
  auto Bitmap = std::make_unique<TGR32_Bitmap>();
  Bitmap->SetSize(Size.width(), Size.height());
  Bitmap->Clear(clWhite32);
  const int Bleed = int(std::nearbyint(Options.BleedMm / 25.4 * sheetDpi(Project, Sheet, Options.Dpi)));
  QString PageError;
  const bool Drawn = drawsPagesTogether(Project, Options, Sheet)
                         ? drawPagesTogether(Project, Options, Sheet, Bleed, *Bitmap, PageError)
                         : DrawSheet(Project, pmPrint, Bitmap->BoundsRect(), *Bitmap, Bleed, Sheet, &PageError);
  if (!Drawn) {
    Error = QStringLiteral("sheet %1: %2").arg(Sheet).arg(PageError);
    return nullptr;
  }
  dropAlpha(*Bitmap);
  return Bitmap;
}

// Writes a drawn sheet to File; the error, or empty.
QString saveSheet(const TGR32_Bitmap& Bitmap, const RenderOptions& Options, int Sheet, const QString& File) {
  TGR32_ImageEnSaveProp Jpeg;
  Jpeg.JPEG.Compress = Options.Quality;
  if (Bitmap.SaveImageEn(File, &Jpeg)) return {};
  return QStringLiteral("sheet %1: cannot write the image file %2").arg(Sheet).arg(File);
}

// What an interrupted run leaves behind and must go: the project's temporary folder and the sheets
// not yet renamed into place. Whatever writes files holds the lock, so that the signal watcher
// removes them only between writes.
struct Leftovers {
  std::mutex Lock;
  QStringList Folders;  // one for the card, one for each copy drawing a sheet or page of it on another thread
  QStringList Files;
  QStringList Used;  // every temporary folder so far, to name the card's images as inside the card
};

Leftovers& leftovers() {
  static Leftovers Instance;
  return Instance;
}

using LeftoversLock = std::lock_guard<std::mutex>;


// The hidden name a sheet is written to before the run renames it into place; it keeps the
// extension, which picks the format.
QString partialName(const QString& File) {
  const QFileInfo Info(File);
  return Info.path() + QStringLiteral("/.velmino-render-%1-").arg(QCoreApplication::applicationPid()) + Info.fileName();
}

// The sheets of one run: written under hidden names, renamed into place only when all of them are
// written; whatever is left is removed when the run ends.
class SheetFiles {
 public:
  SheetFiles() = default;
  SheetFiles(const SheetFiles&) = delete;
  SheetFiles& operator=(const SheetFiles&) = delete;
  ~SheetFiles() {
    if (FSaving.valid()) FSaving.wait();
    const LeftoversLock Lock(leftovers().Lock);
    for (const QString& Partial : FPartial) {
      QFile::remove(Partial);
      leftovers().Files.removeAll(Partial);
    }
  }

  // Draws the sheet, then writes it on a thread of its own while the next sheet is drawn.
  bool write(TGR32_CoreProject& Project, const RenderOptions& Options, int Sheet, const QString& File, QString& Error) {
    return add(drawSheet(Project, Options, Sheet, Error), Options, Sheet, File, Error);
  }

  // Writes a drawn sheet (none: its drawing failed with Error) on a thread of its own, once the sheet
  // before it is written.
  bool add(std::unique_ptr<TGR32_Bitmap> Bitmap, const RenderOptions& Options, int Sheet, const QString& File,
           QString& Error) {
    QString SaveError = finishSaving();
    if (!SaveError.isEmpty() || !Bitmap) {
      if (!SaveError.isEmpty()) Error = SaveError;  // the earlier sheet's failure comes first
      return false;
    }
    const QString Partial = partialName(File);
    {
      const LeftoversLock Lock(leftovers().Lock);
      leftovers().Files << Partial;
      FPartial << Partial;
      FFinal << File;
    }
    FSaving = std::async(std::launch::async, [Bitmap = std::move(Bitmap), Options, Sheet, Partial] {
      const LeftoversLock Lock(leftovers().Lock);  // the signal watcher removes files only between writes
      return saveSheet(*Bitmap, Options, Sheet, Partial);
    });
    return true;
  }

  // Moves every sheet into place; on failure none stays there.
  bool commit(QString& Error) {
    Error = finishSaving();
    if (!Error.isEmpty()) return false;
    const LeftoversLock Lock(leftovers().Lock);
    for (int I = 0; I < FPartial.size(); ++I) {
      QFile::remove(FFinal[I]);
      if (QFile::rename(FPartial[I], FFinal[I])) continue;
      Error = QStringLiteral("cannot write the image file %1").arg(FFinal[I]);
      for (int Done = 0; Done < I; ++Done) QFile::remove(FFinal[Done]);
      return false;
    }
    for (const QString& Partial : FPartial) leftovers().Files.removeAll(Partial);
    FPartial.clear();
    return true;
  }

  const QStringList& files() const { return FFinal; }

 private:
  // Waits for the sheet being written; its error, or empty.
  QString finishSaving() { return FSaving.valid() ? FSaving.get() : QString(); }

  QStringList FPartial;
  QStringList FFinal;
  std::future<QString> FSaving;
};

// Path as inside the card when it lies in one of the temporary folders the card was unpacked into.
QString nameInCard(const QString& Path, const QStringList& Folders) {
  for (const QString& Folder : Folders) {
    if (Path.startsWith(Folder)) return Path.mid(Folder.size());
  }
  return Path;
}

// Images of the project that could not be read, named as inside the project, with the reason; each
// once, though copies of the card drawing other sheets miss it too.
QStringList missingSince(qsizetype Before) {
  QStringList Folders;
  {
    const LeftoversLock Lock(leftovers().Lock);
    Folders = leftovers().Used;
  }
  QStringList Lines;
  for (const QString& Path : missingFileList().mid(Before)) {
    const QString Name = nameInCard(Path, Folders);
    const QString Reason = missingFileReason(Path);
    Lines << (Reason.isEmpty() ? Name : Name + QStringLiteral(" (") + Reason + ')');
  }
  Lines.removeDuplicates();
  return Lines;
}

// Loads the card for a render into a project set up by prepareRenderProject; the loading writes its
// files, so it holds the lock the signal watcher takes.
bool loadRenderProject(TGR32_CoreProject& Project, const QString& File) {
  const LeftoversLock Lock(leftovers().Lock);
  return Project.Load(File, true);
}

// Runs Draw(Copy) on a copy of the card loaded from its file into a temporary folder of its own, for a
// thread of its own: a project is never shared between threads. The error (the copy's failure to load,
// or what Draw returns) names the card's files as inside the card.
template <class Draw>
QString onCopyOfCard(const RenderOptions& Options, const QString& Name, const Draw& draw) {
  TGR32_VyxProjectView Copy;
  prepareRenderProject(Copy, Name, renderDataFolder(Options));
  const RenderTemporaryFolder Temporary(Copy);
  QString Error = loadRenderProject(Copy, Options.Project) ? draw(Copy) : Copy.ErrorString();
  return Error.replace(Copy.TempFolder(), QString());
}

// A sheet drawn from a copy of the card: the picture, or the error.
struct SheetOfCopy {
  std::unique_ptr<TGR32_Bitmap> Bitmap;
  QString Error;
};

SheetOfCopy drawSheetOfCopy(const RenderOptions& Options, int Sheet) {
  SheetOfCopy Result;
  const QString Name = QStringLiteral("Velmino-render-sheet%1").arg(Sheet);
  Result.Error = onCopyOfCard(Options, Name, [&](TGR32_CoreProject& Copy) {
    QString Error;
    Result.Bitmap = drawSheet(Copy, Options, Sheet, Error);
    return Error;
  });
  return Result;
}

// Every sheet of the card at once: the first from Project here, each other one from a copy of the card
// loaded from its file on a thread of its own, since a project is not shared between threads. The
// sheets are the same bits as drawn one after another. The error, or empty with Written filled.
QString renderSheetsTogether(TGR32_CoreProject& Project, const RenderOptions& Options, QStringList& Written) {
  const int Count = SheetCount(Project);
  std::vector<std::future<SheetOfCopy>> Others;
  for (int Sheet = 1; Sheet < Count; ++Sheet) {
    Others.push_back(std::async(std::launch::async, [&Options, Sheet] { return drawSheetOfCopy(Options, Sheet); }));
  }
  SheetFiles Files;
  QString Error;
  const auto fail = [&] { return QStringLiteral("%1: %2").arg(Options.Project, Error); };
  if (!Files.write(Project, Options, 0, SheetFileName(Options.Output, 0), Error)) return fail();
  for (int Sheet = 1; Sheet < Count; ++Sheet) {
    SheetOfCopy Drawn = Others[std::size_t(Sheet - 1)].get();
    Error = Drawn.Error;
    if (!Files.add(std::move(Drawn.Bitmap), Options, Sheet, SheetFileName(Options.Output, Sheet), Error)) return fail();
  }
  if (!Files.commit(Error)) return Error;
  Written = Files.files();
  return {};
}

// Whether the sheets of the card are drawn at once: every sheet is asked for, nothing changes the card
// in memory first (a copy loaded from the file would not have the change), and there are threads to
// spare.
bool drawsSheetsTogether(const TGR32_CoreProject& Project, const RenderOptions& Options) {
  return !Options.Work && Options.Paper.isEmpty() && Options.Sheet < 0 && SheetCount(Project) > 1 &&
         parallelThreadCount() > 1;
}

// Whether the two pages of a folded card's sheet are drawn at once, the left one from a copy of the
// card: the card is as in its file (nothing changed it in memory), and every sheet drawn at the same
// time still has a thread for each of its pages.
bool drawsPagesTogether(const TGR32_CoreProject& Project, const RenderOptions& Options, int Sheet) {
  if (Options.Work || SheetPages(Project, Sheet).size() != 2) return false;
  const int SheetsAtOnce = drawsSheetsTogether(Project, Options) ? SheetCount(Project) : 1;
  return parallelThreadCount() >= 2 * SheetsAtOnce;
}

// The two pages of a sheet at once: the right one here, the left one from a copy of the card on a
// thread of its own, into a bitmap of the left half's size. The left page keeps its place there (the
// sheet starts at 0, 0), so its pixels are those DrawSheet gives; they are then copied into the sheet.
// On failure the left page's error comes first, as DrawSheet draws it first.
bool drawPagesTogether(TGR32_CoreProject& Project, const RenderOptions& Options, int Sheet, int Bleed,
                       TBitmap32& Bitmap, QString& Error) {
  const QRect Target = Bitmap.BoundsRect();
  TBitmap32 Left(Target.width() / 2, Target.height());
  Left.Clear(clWhite32);
  const QString Name = QStringLiteral("Velmino-render-sheet%1-left").arg(Sheet);
  std::future<QString> LeftError = std::async(std::launch::async, [&] {
    return onCopyOfCard(Options, Name, [&](TGR32_CoreProject& Copy) {
      QString PageError;
      return DrawSheetPage(Copy, pmPrint, Target, Left, Bleed, Sheet, 0, &PageError) ? QString() : PageError;
    });
  });
  const bool RightDrawn = DrawSheetPage(Project, pmPrint, Target, Bitmap, Bleed, Sheet, 1, &Error);
  if (QString Failed = LeftError.get(); !Failed.isEmpty()) {
    Error = Failed;
    return false;
  }
  if (!RightDrawn) return false;
  for (int Y = 0; Y < Left.Height(); ++Y) std::copy_n(Left.ScanLine(Y), Left.Width(), Bitmap.ScanLine(Y));
  return true;
}

// Parses a number option: finite, in [Min, Max], and whole for whole-number options.
template <class T>
bool parseNumber(const QString& Option, const QString& Text, double Min, double Max, T& Out, QString& Error) {
  bool Ok = false;
  const double N = Text.toDouble(&Ok);
  constexpr bool Whole = std::is_integral_v<T>;
  if (!Ok || !std::isfinite(N) || N < Min || N > Max || (Whole && N != std::trunc(N))) {
    Error = QStringLiteral("%1: %2 is not a %3 from %4 to %5")
                .arg(Option, Text, Whole ? QStringLiteral("whole number") : QStringLiteral("number"))
                .arg(Min)
                .arg(Max);
    return false;
  }
  Out = static_cast<T>(N);
  return true;
}

}  // namespace

// Renders the sheets the options ask for and puts them in place; the error, or empty with Written
// filled.
QString renderSheets(TGR32_CoreProject& Project, const RenderOptions& Options, QStringList& Written) {
  const int First = Options.Sheet >= 0 ? Options.Sheet : 0;
  const int Last = Options.Sheet >= 0 ? Options.Sheet : SheetCount(Project) - 1;
  SheetFiles Files;
  QString Error;
  for (int Sheet = First; Sheet <= Last; ++Sheet) {
    const QString File = Options.Sheet >= 0 ? Options.Output : SheetFileName(Options.Output, Sheet);
    if (!Files.write(Project, Options, Sheet, File, Error)) return QStringLiteral("%1: %2").arg(Options.Project, Error);
  }
  if (!Files.commit(Error)) return Error;
  Written = Files.files();
  return {};
}

namespace {

// The paper of --layout in pixels at Dpi: WxH millimetres, else a caption of "PrintPreset.son" of the
// content library; empty with the reason in Error.
QSize layoutPaper(const RenderOptions& Options, float Dpi, QString& Error) {
  if (const std::optional<QSizeF> Mm = ParsePaperMm(Options.Paper)) return PaperSizeMm(*Mm, Dpi);
  TManagerFolder Folders;
  Folders.SetWorkFolder(QDir::cleanPath(renderDataFolder(Options) + QStringLiteral("..")));
  TManagerPreset Presets(&Folders);
  if (!Folders.LoadSon(QStringLiteral("Folder.son")) || !Presets.LoadSon(kPrintPresetFile)) {
    Error = QStringLiteral("--layout %1: not WxH in millimetres, and the paper formats cannot be read (%2)")
                .arg(Options.Paper, Folders.ErrorString().isEmpty() ? Presets.ErrorString() : Folders.ErrorString());
    return {};
  }
  const TManagerPagePreset* Preset = FindPaperPreset(Presets, Options.Paper);
  if (!Preset) {
    QStringList Captions;
    for (const TManagerPagePreset* Each : Presets.Page()) Captions << '"' + Each->Caption() + '"';
    Error = QStringLiteral("--layout %1: no such paper (WxH in millimetres, or one of %2)").arg(Options.Paper, Captions.join(", "));
    return {};
  }
  const QSize Paper = PresetPaperSize(*Preset, Dpi);
  if (Paper.isEmpty()) Error = QStringLiteral("--layout %1: the paper format has no size").arg(Options.Paper);
  return Paper;
}

}  // namespace

// Lays the sheets out on paper and writes the paper pages; the error, or empty with Written filled.
QString renderLayout(TSheetSource& Sheets, const RenderOptions& Options, QStringList& Written) {
  PrintLayoutSettings Settings;
  Settings.Dpi = Options.Dpi > 0 ? Options.Dpi : kLayoutDpi;
  QString Error;
  Settings.Paper = layoutPaper(Options, Settings.Dpi, Error);
  if (Settings.Paper.isEmpty()) return Error;
  Settings.MarginsMm = Options.MarginsMm;
  Settings.GapMm = Options.GapMm;
  Settings.BleedMm = Options.BleedMm;
  Settings.Copies = Options.Copies;
  Settings.Marks = Options.Marks;
  TLayoutFileType Type = TLayoutFileType::Pdf;
  LayoutFileTypeOf(Options.Output, Type);
  const std::unique_ptr<TPaperSink> Sink = MakeLayoutFileSink(Type, Options.Output, Settings.Dpi, Options.Quality);
  const PrintLayoutResult Result = RunPrintLayout(Sheets, Settings, *Sink);
  if (!Result.Ok) return QStringLiteral("%1: %2").arg(Options.Project, Result.Error);
  const bool Numbered = Type == TLayoutFileType::Png || Type == TLayoutFileType::Jpeg;
  for (int Page = 0; Page < (Numbered ? Result.Pages : 1); ++Page) Written << LayoutPageFileName(Options.Output, Page);
  return {};
}

namespace {

// "MM" for all four margins, or "L,T,R,B".
bool parseMargins(const QString& Text, QMarginsF& Margins, QString& Error) {
  const QStringList Parts = Text.split(',');
  std::vector<double> Values;
  for (const QString& Part : Parts) {
    double Value = 0;
    if (!parseNumber(QStringLiteral("--margins"), Part.trimmed(), 0, 1000, Value, Error)) return false;
    Values.push_back(Value);
  }
  if (Values.size() == 1) Values.assign(4, Values.front());
  if (Values.size() != 4) {
    Error = QStringLiteral("--margins: %1 is not MM or LEFT,TOP,RIGHT,BOTTOM").arg(Text);
    return false;
  }
  Margins = QMarginsF(Values[0], Values[1], Values[2], Values[3]);
  return true;
}

bool parseMarks(const QString& Text, TCropMarks& Marks, QString& Error) {
  const std::pair<const char*, TCropMarks> Names[] = {
      {"none", TCropMarks::None}, {"crosses", TCropMarks::Crosses}, {"lines", TCropMarks::Lines}};
  for (const auto& [Name, Value] : Names) {
    if (Text == QLatin1String(Name)) {
      Marks = Value;
      return true;
    }
  }
  Error = QStringLiteral("--marks: %1 is not none, crosses or lines").arg(Text);
  return false;
}

}  // namespace

void removeRenderLeftovers() {
  Leftovers& Left = leftovers();
  // Taken for good: released, it would let the run register a folder or begin a sheet between this
  // clean-up and the end of the process, and that would stay behind.
  Left.Lock.lock();
  for (const QString& File : Left.Files) QFile::remove(File);
  for (const QString& Folder : Left.Folders) QDir(Folder).removeRecursively();
}

QString renderUsage() {
  return QStringLiteral(
      "Usage: velmino-render PROJECT -o OUT [--dpi N] [--sheet K] [--bleed MM] [--quality Q] [--data DIR]\n"
      "       velmino-render PROJECT -o OUT --layout PAPER [--copies N] [--marks none|crosses|lines]\n"
      "                      [--gap MM] [--margins MM] [--bleed MM] [--dpi N] [--quality Q] [--data DIR]\n"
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
      "  --threads N   threads for the pixel work, 1 to 256 (default: VELMINO_THREADS, else every core);\n"
      "                the pictures are the same on any number\n"
      "\n"
      "Print layout: copies of both sheets on paper pages, the back sheets mirrored to land behind\n"
      "their fronts, as the print window lays them out:\n"
      "  --layout PAPER  paper: a caption of the content library's PrintPreset.son (\"A4, книжная\")\n"
      "                  or WxH in millimetres (210x297). OUT then ends in .pdf, .tif (one multi-page\n"
      "                  file), .png or .jpg (one file per paper page: NAME.EXT, NAME_2.EXT, ...)\n"
      "  --copies N      copies of each sheet, 1 to 100 (default 1)\n"
      "  --marks M       crop marks: none, crosses (default) or lines\n"
      "  --gap MM        between copies (default 5)\n"
      "  --margins MM    all four, or LEFT,TOP,RIGHT,BOTTOM (default 0)\n"
      "  --bleed, --quality and --dpi (default 300) apply to the layout as well\n"
      "\n"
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
      return value(Text) && parseNumber(Arg, Text, Min, Max, Out, Error);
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
    } else if (Arg == "--threads") {
      Ok = number(Options.Threads, 1, 256);
    } else if (Arg == "--layout") {
      Ok = value(Options.Paper);
    } else if (Arg == "--copies") {
      Ok = number(Options.Copies, 1, 100);
    } else if (Arg == "--gap") {
      Ok = number(Options.GapMm, 0, 1000);
    } else if (Arg == "--marks") {
      QString Text;
      Ok = value(Text) && parseMarks(Text, Options.Marks, Error);
    } else if (Arg == "--margins") {
      QString Text;
      Ok = value(Text) && parseMargins(Text, Options.MarginsMm, Error);
    } else if (Arg == "--merge") {
      Ok = value(Options.Merge);
    } else if (Arg == "--name-column") {
      Ok = value(Options.NameColumn);
    } else if (Arg == "--rows") {
      Ok = value(Options.Rows);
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
  if (Options.Merge.isEmpty() && !(Options.NameColumn + Options.Rows).isEmpty()) {
    Error = QStringLiteral("--name-column and --rows need --merge (see --help)");
    return false;
  }
  return true;
}

RenderTemporaryFolder::RenderTemporaryFolder(TGR32_CoreProject& Project) {
  const LeftoversLock Lock(leftovers().Lock);
  Project.ClearTemp();
  FFolder = Project.TempFolder();
  leftovers().Folders << FFolder;
  if (!leftovers().Used.contains(FFolder)) leftovers().Used << FFolder;
}

RenderTemporaryFolder::~RenderTemporaryFolder() {
  const LeftoversLock Lock(leftovers().Lock);
  QDir(FFolder).removeRecursively();
  leftovers().Folders.removeOne(FFolder);
}

QString renderDataFolder(const RenderOptions& Options) {
  if (!Options.DataFolder.isEmpty()) return IncludeBackslash(Options.DataFolder);
  return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
         QStringLiteral("/Tavrin Software/Velmino/Data/");
}

void prepareRenderProject(TGR32_CoreProject& Project, const QString& ProgramName, const QString& DataFolder) {
  // A folder of its own, so that a running Velmino keeps its temporary files.
  Project.SetCompanyName(QStringLiteral("Tavrin Software"));
  Project.SetProgramName(QStringLiteral("%1-%2").arg(ProgramName).arg(QCoreApplication::applicationPid()));
  Project.LoadProperty().DataFolder = Project.SaveProperty().DataFolder = DataFolder;
  // Templates' photo slots show the library's placeholder, kept in "Image" beside "Data".
  Project.LoadProperty().BlankImageName = Project.SaveProperty().BlankImageName =
      QDir::cleanPath(DataFolder + QStringLiteral("../Image/Blank.png"));
}

RenderResult renderProject(const RenderOptions& Options) {
  if (!kProjectExtensions.contains(imageFileExtension(Options.Project))) {
    return failure(QStringLiteral("%1: not a project file (.vpf, .vtf or .ctf)").arg(Options.Project));
  }
  if (!QFileInfo(Options.Project).isFile()) return failure(QStringLiteral("%1: no such file").arg(Options.Project));
  if (!Options.Paper.isEmpty()) {
    if (!kLayoutExtensions.contains(imageFileExtension(Options.Output))) {
      return failure(QStringLiteral("%1: unknown layout format (use .pdf, .tif, .png or .jpg)").arg(Options.Output));
    }
  } else if (!kImageExtensions.contains(imageFileExtension(Options.Output))) {
    return failure(QStringLiteral("%1: unknown image format (use .jpg, .jpeg, .png, .bmp, .tga, .tif or .gif)")
                       .arg(Options.Output));
  }
  try {
    TGR32_VyxProjectView Project;
    prepareRenderProject(Project, QStringLiteral("Velmino-render"), renderDataFolder(Options));
    const RenderTemporaryFolder Temporary(Project);
    const qsizetype MissingBefore = missingFileList().size();
    RenderResult Result;
    if (!loadRenderProject(Project, Options.Project)) {
      Result.Error = Project.ErrorString();
    } else if (SheetCount(Project) == 0) {
      Result.Error = QStringLiteral("%1: the card has no sheets (it needs two or four pages)").arg(Options.Project);
    } else if (drawsSheetsTogether(Project, Options)) {
      Result.Error = renderSheetsTogether(Project, Options, Result.Written);
    } else {
      TProjectSheets Sheets(Project, pmMaket);
      Result.Error = Options.Work             ? Options.Work(Project)
                     : Options.Paper.isEmpty() ? renderSheets(Project, Options, Result.Written)
                                               : renderLayout(Sheets, Options, Result.Written);
    }
    Result.Ok = Result.Error.isEmpty();
    // Files of the card are named as inside it, not by where they were unpacked.
    Result.Error.replace(Project.TempFolder(), QString());
    Result.Missing = missingSince(MissingBefore);
    return Result;
  } catch (...) {
    return failure(QStringLiteral("%1: %2").arg(Options.Project, QString::fromStdString(currentFailureReason())));
  }
}
