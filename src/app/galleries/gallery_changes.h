// What the galleries do to a project, without any window: the files a thumbnail stands for, the layer
// under a drop, the new layers and the changes a double click or a drop makes, the check that a file
// is in use, and the greetings file rule. The pages run these inside one history change.
#pragma once

#include <QPoint>
#include <QString>
#include <QStringList>
#include <functional>

class TGR32_ClipartLayer;
class TGR32_CoreFilter;
class TGR32_CoreLayer;
class TGR32_CorePage;
class TGR32_CoreProject;
class TGR32_PictureLayer;
class TGR32_ShapeLayer;
class TGR32_TextLayer;

namespace velmino {

// A thumbnail's definition: the thumbnail's path with ".son" in place of its last extension
// ("Gold.son.png" and "Gold.png" both stand for "Gold.son").
QString definitionFile(const QString& Thumbnail);
// A template's thumbnail is the template's file name followed by ".jpg": the path without its last
// extension.
QString templateFile(const QString& Thumbnail);

// True when the project uses one of Files: page fills and every layer of every page, also layers
// deleted but kept for undo, and files inside the content library. Paths compare as absolute paths.
bool projectUsesAnyFile(TGR32_CoreProject& Project, const QStringList& Files);
// The images of a frame definition (frame and its two masks, those named). Throws std::runtime_error
// naming the file when it is not a readable frame definition.
QStringList frameDefinitionFiles(const QString& Definition);

// Reads a shape definition; throws std::runtime_error naming the file when it cannot be used.
void checkShapeDefinition(const QString& Definition);

// The topmost visible content layer of the page whose hit test contains Point (control pixels).
TGR32_CoreLayer* contentLayerAt(TGR32_CorePage& Page, QPoint Point);
// A point of the project's control in pixels of the active page, brought onto the page.
QPoint controlToPagePoint(const TGR32_CoreProject& Project, QPoint Point);

// New layers on Page, made active, at their default place or, with PagePoint, around it (PagePoint
// then moves on to where the next one of the same drop goes). Each throws std::runtime_error naming
// the file when it cannot be used; the caller's history change then leaves the project as it was.
TGR32_PictureLayer* addBlankPicture(TGR32_CorePage& Page, const QString& BlankImage, QPoint* PagePoint);
TGR32_ClipartLayer* addClipart(TGR32_CorePage& Page, const QString& File, QPoint* PagePoint);
TGR32_ShapeLayer* addShape(TGR32_CorePage& Page, const QString& Definition, QPoint* PagePoint);
// A text layer with Text, solid fill and no contour at the default place.
TGR32_TextLayer* addText(TGR32_CorePage& Page, const QString& Text);

// The frame of Definition, enabled, on a picture layer.
void applyFrame(TGR32_PictureLayer& Layer, const QString& Definition);
// The mask file, enabled, on a picture or clip-art layer; false for another kind of layer.
bool applyMask(TGR32_CoreLayer& Layer, const QString& MaskFile);
// Replaces a clip-art layer's picture.
void replaceClipart(TGR32_ClipartLayer& Layer, const QString& File);
// Adds a filter of ClassName to the layer's filters and asks Confirm; the filter is freed again when
// Confirm says no. False when the class is unknown or Confirm said no.
bool addFilter(TGR32_CoreLayer& Layer, const QString& ClassName, const std::function<bool(TGR32_CoreFilter&)>& Confirm);
// The display name of a filter class (its description); empty for a name that is no filter class.
QString filterDisplayName(const QString& ClassName);

// Greetings of a text file: lines collected into one greeting, each followed by "\r\n"; a blank line
// ends the greeting (two blank lines in a row give an empty one) and the end of the text ends the last.
QStringList parseGreetings(const QString& Text);
// The greetings of group Group (0 to 10) in the language folder; empty for a missing file.
QStringList readGreetings(const QString& LanguageFolder, int Group);

}  // namespace velmino
