// TGR32_TransformGrid: the alignment grid over the page. It paints the grid's lines over the active
// page and pulls the edges of a box onto nearby grid lines (Align), which the transform layer uses
// while it moves or resizes a layer. It covers the whole view and never takes the mouse. The grid is
// off until it is enabled.
#pragma once

#include "raster/layers.h"
#include "storage/load_save_property.h"

class TGR32_CoreProject;
namespace vyx {
class SonTag;
}

// The cells of a grid over a page of W × H: whole cells that fill the page exactly, each at least the
// nominal size n = ((W + H) div 2) / 100 × Size in both directions, and at least one cell per side.
struct TGR32_GridCells {
  double Width = 0;
  double Height = 0;
};
TGR32_GridCells gridCells(double W, double H, float Size);

class TGR32_TransformGrid : public TCustomLayer {
 public:
  // Project is the view whose collection Owner is (none outside a project).
  TGR32_TransformGrid(TLayerCollection* Owner, TGR32_CoreProject* Project);

  TGR32_CoreProject* Project() const { return FProject; }

  // Drawn and aligning only while enabled.
  bool Enabled() const { return FEnabled; }
  void SetEnabled(bool Value);
  // Every Step-th line is a main line.
  int Step() const { return FStep; }
  void SetStep(int Value);
  // Nominal cell size in hundredths of the mean page side.
  float Size() const { return FSize; }
  void SetSize(float Value);
  // Pull distance as a fraction of the larger cell side.
  float Magnet() const { return FMagnet; }
  void SetMagnet(float Value);
  // Colour of the main lines, and of the dashes of the others.
  TColor32 PrimaryColor() const { return FPrimaryColor; }
  void SetPrimaryColor(TColor32 Value);
  TColor32 SecondaryColor() const { return FSecondaryColor; }
  void SetSecondaryColor(TColor32 Value);

  // Rect (page pixels) with each edge near a grid line pulled onto it. Moving keeps the box's size
  // (the box follows the snapping edge; right and bottom decide); otherwise edges snap on their own.
  // Unchanged when the grid is off or the project has no active page.
  virtual TFloatRect Align(const TFloatRect& Rect, bool Moving) const;

  // The grid keeps no settings in files: both hand child tags to the hooks only.
  void LoadSonTags(vyx::SonTag* Parent, const TGR32_LoadProperty& Props);
  void SaveSonTags(vyx::SonTag* Parent, const TGR32_SaveProperty& Props) const;

  // Lines from the active page's top-left corner across its rectangle in the view: main lines solid,
  // the others dashed.
  void Paint(TBitmap32& Buffer) override;

 protected:
  bool DoHitTest(int X, int Y) override { return false; }
  virtual void LoadSonTagsUnknown(vyx::SonTag* Tag, const TGR32_LoadProperty& Props) {}
  virtual void SaveSonTagsUnknown(vyx::SonTag* Parent, const TGR32_SaveProperty& Props) const {}

 private:
  template <class T>
  void Change(T& Field, const T& Value);
  bool IsMainLine(int K) const;
  // Lines at From, From + Cell, … before To, each from A to B across them.
  void PaintLines(TBitmap32& Buffer, double From, double To, double Cell, int A, int B, bool Vertical) const;

  TGR32_CoreProject* FProject;
  bool FEnabled = false;
  int FStep = 2;
  float FSize = 10;
  float FMagnet = 0.05f;
  TColor32 FPrimaryColor = 0xFFFF0000u;
  TColor32 FSecondaryColor = 0xFF000000u;
};
