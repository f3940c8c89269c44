// TGR32_ClipartLayer: a decoration picture with an optional mask and a shadow.
#pragma once

#include "model/image_layer.h"

class TGR32_ClipartLayer : public TGR32_ImageLayer {
 public:
  explicit TGR32_ClipartLayer(TLayerCollection* Owner);
  ~TGR32_ClipartLayer() override;

  QString ClassName() const override { return QStringLiteral("TGR32_ClipartLayer"); }

  // The decoration's file (recorded in the history); its pixels only live during a render.
  TGR32_Bitmap& Picture() const { return *FPicture; }
  bool MaskEnable() const { return FMaskEnable; }
  void SetMaskEnable(bool Value);
  TGR32_Bitmap& Mask() const { return *FMask; }

  // From another clip-art layer also the picture, MaskEnable and the mask.
  void Assign(const TGR32_PageContent& Source) override;
  // A box of a third of the decoration fitted into the page, centred on (X, Y); cascades by a tenth.
  void LocationDefault(int& X, int& Y) override;
  using TGR32_CoreLayer::LocationDefault;
  void GetUsesFile(QStringList& List, const TGR32_SaveProperty& Props) override;

 protected:
  void DoRebuildImage() override;
  virtual void DoSetMaskEnable(bool Value);
  void LoadSonTagsUnknown(vyx::SonTag* Tag, const TGR32_LoadProperty& Props) override;
  void SaveSonTagsUnknown(vyx::SonTag* Parent, const TGR32_SaveProperty& Props) override;

 private:
  void OnHistory(TGR32_HistoryNote& Note, TObject* Target, TGR32_HistoryNoteMode Mode);
  THistoryNoteEvent ClipartHistoryHandler();

  std::unique_ptr<TGR32_Bitmap> FPicture;
  bool FMaskEnable = true;
  std::unique_ptr<TGR32_Bitmap> FMask;
};
