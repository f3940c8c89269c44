/*
 * Carries out the galleries' edits on a project without any window. New layers go through
 * placeNew, which adds, prepares, places and activates them. Files and definitions are checked
 * first by requireReadable and loadDefinition, which refuse by throwing std::runtime_error so that
 * a page's change runner can show the text. The other functions map thumbnails to files, find
 * layers and used files, apply frames, masks and filters, and split greetings.
 */
#include "app/galleries/gallery_changes.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <memory>
#include <stdexcept>

#include "imaging/filter.h"
#include "imaging/filter_list.h"
#include "imaging/frame_bitmap.h"
#include "model/image_layer_clipart.h"
#include "model/image_layer_picture.h"
#include "model/layer.h"
#include "model/page.h"
#include "model/project.h"
#include "storage/text_values.h"
#include "text_shapes/shape_layer.h"
#include "text_shapes/text_layer.h"

namespace velmino {

namespace {

// Every refusal in this file ends here. TWGalleryPage::change and ThumbnailTab::usable catch it as
// std::exception and show its text.
[[noreturn]] void refuse(const QString& Text) { throw std::runtime_error(Text.toStdString()); }

QString absolute(const QString& Path) { return QFileInfo(Path).absoluteFilePath(); }

// The layer is added before Prepare runs, so callers whose input can be refused check it first
// (addClipart, addShape). rx/ry pass references to the coordinates, which lets LocationDefault
// move the caller's point on.
template <class Layer>
Layer* placeNew(TGR32_CorePage& Page, QPoint* PagePoint, const std::function<void(Layer&)>& Prepare) {
  auto* Made = Page.Layers().Add<Layer>();
  Prepare(*Made);
  if (PagePoint) {
    Made->LocationDefault(PagePoint->rx(), PagePoint->ry());
  } else {
    Made->LocationDefault();
  }
  Page.SetActiveLayer(Made);
  return Made;
}

// Runs Load of a definition file; refuses, naming What and the file, when it returns false or meets a
// malformed value.
void loadDefinition(const QString& What, const QString& Definition, const std::function<bool()>& Load) {
  // An empty Why means success. Exceptions other than EConvertError pass through unchanged.
  QString Why;
  try {
    if (!Load()) Why = QStringLiteral("не читается");
  } catch (const EConvertError& Error) {
    Why = QString::fromUtf8(Error.what());
  }
  if (!Why.isEmpty()) refuse(QStringLiteral("%1 не может быть загружена: %2 (%3)").arg(What, Definition, Why));
}

void requireReadable(const QString& File, const QString& What) {
  if (!QFileInfo(File).isFile()) refuse(QStringLiteral("%1 не найден: %2").arg(What, File));
}

}  // namespace

// Worked: "x/Gold.son.png" is cut at its last dot to "Gold.son", loses ".son" and gives
// "x/Gold.son". "x/Gold.png" gives "Gold" and the same file. A name without a dot is kept whole.
QString definitionFile(const QString& Thumbnail) {
  const QFileInfo Info(Thumbnail);
  QString Base = Info.fileName();
  Base.truncate(Base.lastIndexOf('.') < 0 ? Base.size() : Base.lastIndexOf('.'));
  if (Base.endsWith(QStringLiteral(".son"), Qt::CaseInsensitive)) Base.chop(4);
  return Info.path() + '/' + Base + QStringLiteral(".son");
}

// Only a dot after the last '/' counts: "a/b.jpg" gives "a/b", while "dir.x/file" comes back
// unchanged.
QString templateFile(const QString& Thumbnail) {
  const int Dot = Thumbnail.lastIndexOf('.');
  return Dot > Thumbnail.lastIndexOf('/') ? Thumbnail.left(Dot) : Thumbnail;
}

bool projectUsesAnyFile(TGR32_CoreProject& Project, const QStringList& Files) {
  // Library files are stored as references, not packed: ask as if they were packed, so that they show.
  TGR32_SaveProperty Props = Project.SaveProperty();
  Props.IncludeData = true;
  Props.ReplaceToBlank = false;
  QStringList Pairs;
  for (int P = 0; P < Project.Pages().Count(); ++P) {
    TGR32_CorePage* Page = Project.Pages().Items(P);
    Page->GetUsesFile(Pairs, Props);
    // A deleted layer comes back with undo: its files are still in use.
    for (int I = 0; I < Page->Layers().Count(); ++I) {
      TGR32_PageContent* Layer = Page->Layers().Content(I);
      if (Layer && Layer->Deleted()) Layer->GetUsesFile(Pairs, Props);
    }
  }
  QStringList Used;
  // Pairs holds two entries per file, and the even ones are the paths. Every path is made absolute
  // so that relative and absolute spellings match.
  for (int I = 0; I < Pairs.size(); I += 2) Used << absolute(Pairs[I]);
  return std::any_of(Files.begin(), Files.end(), [&](const QString& File) { return !File.isEmpty() && Used.contains(absolute(File)); });
}

QStringList frameDefinitionFiles(const QString& Definition) {
  TGR32_FrameBitmap Frame;
  loadDefinition(QStringLiteral("Рамка"), Definition, [&] { return Frame.LoadSon(Definition); });
  QStringList Files;
  for (const TGR32_Bitmap* Bitmap : {&Frame.Frame(), &Frame.MaskA(), &Frame.MaskB()}) {
    if (!Bitmap->Name().isEmpty()) Files << Bitmap->Name();
  }
  return Files;
}

// Runs from the last layer to the first, so a later layer wins. Deleted, hidden and non-content
// entries are skipped, and the result is null when nothing is hit.
TGR32_CoreLayer* contentLayerAt(TGR32_CorePage& Page, QPoint Point) {
  for (int I = Page.Layers().Count() - 1; I >= 0; --I) {
    auto* Layer = dynamic_cast<TGR32_CoreLayer*>(Page.Layers().Content(I));
    if (Layer && !Layer->Deleted() && Layer->Visible() && Layer->HitTest(Point.x(), Point.y())) return Layer;
  }
  return nullptr;
}

// Example: a page rectangle with left 100 and width 200, a page width of 1000 and x 150 gives (150
// - 100) * 1000 / 200 = 250, which is then clamped to 0..1000. No active page or an empty
// rectangle gives (0, 0) and keeps the division off a zero width.
QPoint controlToPagePoint(const TGR32_CoreProject& Project, QPoint Point) {
  const TGR32_CorePage* Page = Project.ActivePage();
  const QRect Rect = Project.GetPageRect(-1);
  if (!Page || Rect.isEmpty()) return {};
  return {std::clamp((Point.x() - Rect.left()) * Page->Width() / Rect.width(), 0, Page->Width()),
          std::clamp((Point.y() - Rect.top()) * Page->Height() / Rect.height(), 0, Page->Height())};
}

TGR32_PictureLayer* addBlankPicture(TGR32_CorePage& Page, const QString& BlankImage, QPoint* PagePoint) {
  return placeNew<TGR32_PictureLayer>(Page, PagePoint, [&](TGR32_PictureLayer& Layer) { Layer.Picture().SetName(BlankImage); });
}

TGR32_ClipartLayer* addClipart(TGR32_CorePage& Page, const QString& File, QPoint* PagePoint) {
  requireReadable(File, QStringLiteral("Клипарт"));
  return placeNew<TGR32_ClipartLayer>(Page, PagePoint, [&](TGR32_ClipartLayer& Layer) { Layer.Picture().SetName(File); });
}

void checkShapeDefinition(const QString& Definition) {
  TGR32_Shape Shape;
  loadDefinition(QStringLiteral("Фигура"), Definition, [&] { return Shape.LoadSon(Definition); });
}

TGR32_ShapeLayer* addShape(TGR32_CorePage& Page, const QString& Definition, QPoint* PagePoint) {
  // The definition is read before any layer exists: a file that cannot be read adds nothing.
  checkShapeDefinition(Definition);
  return placeNew<TGR32_ShapeLayer>(Page, PagePoint, [&](TGR32_ShapeLayer& Layer) { Layer.Shape().LoadSon(Definition); });
}

TGR32_TextLayer* addText(TGR32_CorePage& Page, const QString& Text) {
  return placeNew<TGR32_TextLayer>(Page, nullptr, [&](TGR32_TextLayer& Layer) {
    Layer.Text().SetText(Text);
    Layer.Text().SetFillMode(tfmSolid);
    Layer.Text().SetContureEnable(false);
  });
}

void applyFrame(TGR32_PictureLayer& Layer, const QString& Definition) {
  frameDefinitionFiles(Definition);  // refuses a definition that cannot be used, before any change
  Layer.Frame().SetEnable(true);
  Layer.Frame().LoadSon(Definition);
}

// The file is checked before the layer kind, so a missing mask is refused even where the answer
// would be false.
bool applyMask(TGR32_CoreLayer& Layer, const QString& MaskFile) {
  requireReadable(MaskFile, QStringLiteral("Маска"));
  if (auto* Picture = dynamic_cast<TGR32_PictureLayer*>(&Layer)) {
    Picture->SetMaskEnable(true);
    Picture->Mask().SetName(MaskFile);
    return true;
  }
  if (auto* Clipart = dynamic_cast<TGR32_ClipartLayer*>(&Layer)) {
    Clipart->SetMaskEnable(true);
    Clipart->Mask().SetName(MaskFile);
    return true;
  }
  return false;
}

void replaceClipart(TGR32_ClipartLayer& Layer, const QString& File) {
  requireReadable(File, QStringLiteral("Клипарт"));
  Layer.Picture().SetName(File);
}

// The layer's filter list is passed to Create as owner. An unknown class creates nothing.
bool addFilter(TGR32_CoreLayer& Layer, const QString& ClassName, const std::function<bool(TGR32_CoreFilter&)>& Confirm) {
  const FilterClass* Class = findFilterClass(ClassName);
  if (!Class) return false;
  TGR32_CoreFilter* Filter = Class->Create(&Layer.Filters());
  if (Confirm(*Filter)) return true;
  delete Filter;
  return false;
}

QString filterDisplayName(const QString& ClassName) {
  const FilterClass* Class = findFilterClass(ClassName);
  if (!Class) return {};
  const std::unique_ptr<TGR32_CoreFilter> Sample(Class->Create(nullptr));
  return Sample->Description();
}

// Worked: "A\nB\n\nC\n" splits into A, B, "", C and a trailing "" that is dropped. The blank line
// stores "A\r\nB\r\n" and the end stores "C\r\n". A whitespace-only line counts as blank.
QStringList parseGreetings(const QString& Text) {
  QStringList Greetings;
  QString Current;
  QStringList Lines = Text.split('\n');
  // A final line break opens no further line.
  if (!Lines.isEmpty() && Lines.last().isEmpty()) Lines.removeLast();
  for (QString Line : Lines) {
    if (Line.endsWith('\r')) Line.chop(1);
    if (Line.trimmed().isEmpty()) {
      Greetings << Current;
      Current.clear();
    } else {
      Current += Line + QStringLiteral("\r\n");
    }
  }
  if (!Current.isEmpty()) Greetings << Current;
  return Greetings;
}

// LanguageFolder is joined directly with "Content/", so it must end with a separator. The text is
// read as UTF-8.
QStringList readGreetings(const QString& LanguageFolder, int Group) {
  QFile File(LanguageFolder + QStringLiteral("Content/%1.txt").arg(Group));
  if (!File.open(QIODevice::ReadOnly)) return {};
  return parseGreetings(QString::fromUtf8(File.readAll()));
}

}  // namespace velmino
