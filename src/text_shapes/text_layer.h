// TGR32_TextLayer: a page layer that shows a text block. It renders the text at the pixel size the
// layer is shown or exported at, fitted to its box when Stretch is on; its box can follow the text
// (UpdateLocation), and a tag names the role of the text in a card.
#pragma once

#include <QString>
#include <memory>

#include "model/image_layer.h"
#include "text_shapes/text.h"

// The roles the program gives to the texts of a card; an empty tag marks a free text.
inline const QString kTextTagTo = QStringLiteral("TO");
inline const QString kTextTagHoliday = QStringLiteral("HOLIDAY");
inline const QString kTextTagContent = QStringLiteral("CONTENT");
inline const QString kTextTagFrom = QStringLiteral("FROM");
inline const QString kTextTagDate = QStringLiteral("DATE");

class TGR32_TextLayer : public TGR32_ImageLayer {
 public:
  explicit TGR32_TextLayer(TLayerCollection* Owner);
  ~TGR32_TextLayer() override;

  QString ClassName() const override { return QStringLiteral("TGR32_TextLayer"); }

  TGR32_Text& Text() const { return *FText; }
  // The text is fitted to the layer's box (font height and scale follow the box).
  bool Stretch() const { return FStretch; }
  void SetStretch(bool Value);
  // The role of the text in a card (kTextTag…), compared case-sensitively.
  const QString& Tag() const { return FTag; }
  void SetTag(const QString& Value);

  // From another text layer also the text, Stretch and Tag, as one step.
  void Assign(const TGR32_PageContent& Source) override;
  // With Stretch: the box takes the text's size at its current font height and scale, about its
  // centre. Callers run it after changing the text's content.
  void UpdateLocation();
  // The base placement, then a font of half the page height and a box as wide as 80 % of the page.
  void LocationDefault(int& X, int& Y) override;
  using TGR32_CoreLayer::LocationDefault;
  void GetUsesFile(QStringList& List, const TGR32_SaveProperty& Props) override;

 protected:
  void DoRebuildImage() override;
  virtual void DoSetStretch(bool Value);
  virtual void DoSetTag(const QString& Value);
  void LoadSonTagsUnknown(vyx::SonTag* Tag, const TGR32_LoadProperty& Props) override;
  void SaveSonTagsUnknown(vyx::SonTag* Parent, const TGR32_SaveProperty& Props) override;

 private:
  void OnHistory(TGR32_HistoryNote& Note, TObject* Target, TGR32_HistoryNoteMode Mode);
  THistoryNoteEvent TextHistoryHandler();
  // The size the image is composed at and the rectangle the text is drawn into.
  void ComposeText(float& W, float& H, float& FullW, float& FullH);
  void DrawUnfitted(TGR32_Bitmap& Target, float W, float H);

  std::unique_ptr<TGR32_Text> FText;
  bool FStretch = true;
  QString FTag;
};

// Clears Image for content that is drawn onto it: fully transparent, but carrying the colour of the
// content's edges (the contour colour when there is a contour, else the fill colour), so that
// resampling the edges does not blend in black.
void clearForContent(TBitmap32& Image, bool ContureEnable, TColor32 ContureColor, TColor32 FillColor);

