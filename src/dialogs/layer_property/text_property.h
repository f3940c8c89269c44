// TWTextProperty: "Свойства текста" — the property window of a text layer: the common controls, the
// text with its font, style, alignment and line spacing ("Стиль"), the fill, the contour and shadow,
// and "Сохранить стиль", which adds the text's style to the saved styles.
#pragma once

#include <QIcon>
#include <array>
#include <memory>

#include "dialogs/layer_property/layer_property_base.h"
#include "dialogs/layer_property/style_groups.h"

class QButtonGroup;
class QComboBox;
class QPlainTextEdit;
class QToolButton;
class TGR32_TextLayer;
class TManagerFolder;

namespace velmino {

class TWTextCharSet;

class TWTextProperty : public TWLayerProperty {
  Q_OBJECT

 public:
  // Folders resolves the "Text" folder of the saved styles and must outlive the window.
  TWTextProperty(UserDialogs& Dialogs, TManagerFolder& Folders, QWidget* Parent = nullptr);
  ~TWTextProperty() override;

  void setFillBrowsers(FillBrowsers Browsers) { FBrowsers = std::move(Browsers); }
  // The main window's text icons: bold, italic, align left, centre, right.
  void setStyleIcons(const std::array<QIcon, 5>& Icons);
  // Runs the window on Layer; true unless it was cancelled.
  bool ExecuteShow(TGR32_TextLayer& Layer);
  // "Сохранить стиль": the text joins the saved styles; the outcome is told either way.
  void saveStyle();
  TWTextCharSet& charSet() const { return *FCharSet; }

 protected:
  void DoInit() override;
  void DoRefresh() override;

 private:
  void buildStyleTab();
  void bindStyleTab();
  void refillFonts();
  void setFontStyleBit(int Bit, bool On);
  TGR32_TextLayer& textLayer() const;

  TManagerFolder& FFolders;
  FillBrowsers FBrowsers;
  std::unique_ptr<StyleTarget> FStyle;
  TWTextCharSet* FCharSet;
  QPlainTextEdit* FText;
  QComboBox* FFontName;
  QToolButton* FFontCharSet;
  QToolButton* FBold;
  QToolButton* FItalic;
  QButtonGroup* FAlign;
  QSlider* FLineOffset;
  QPushButton* FSaveStyle;
  FillGroup* FFill;
  ContourGroup* FContour;
};

}  // namespace velmino
