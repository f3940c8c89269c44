// The program's private layer clipboard: an owned copy of the last cut or copied layer, kept in no
// page. The system clipboard is not used.
#pragma once

#include <memory>

class TGR32_CoreProject;
class TGR32_LayerCollection;
class TGR32_PageContent;

namespace velmino {

class LayerClipboard {
 public:
  LayerClipboard();
  ~LayerClipboard();

  TGR32_PageContent* Layer() const;
  bool Empty() const { return Layer() == nullptr; }
  void Clear();

  // Replaces the clipboard with a copy of the active layer of the active page (emptied when there is
  // none). Copying changes nothing in the project, so it records no undo step.
  bool Copy(TGR32_CoreProject& Project);
  // Copy, then delete the active layer (one undo step); the page keeps no active layer.
  bool Cut(TGR32_CoreProject& Project);
  // As one undo step: a new layer of the clipboard layer's class on the active page, a copy of the
  // clipboard layer moved right and down by a twentieth of the page from the clipboard layer's place
  // (the same offset on every paste), brought to the front and made active. None without a
  // clipboard layer or an active page; a failure records nothing and rethrows.
  TGR32_PageContent* Paste(TGR32_CoreProject& Project) const;

 private:
  std::unique_ptr<TGR32_LayerCollection> FHolder;
};

}  // namespace velmino
