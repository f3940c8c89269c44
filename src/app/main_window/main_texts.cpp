/*
 * Derives display texts from the project: a shortened path, the window caption, the count of live
 * layers, and the four status-bar panels, which use that count.
 */
#include "app/main_window/main_texts.h"

#include "dialogs/common/app_constants.h"
#include "model/page.h"
#include "model/page_content.h"
#include "model/project.h"

namespace velmino {

QString shortenPath(const QString& Path) {
  constexpr int kLongest = 40, kKept = 20;
  if (Path.size() <= kLongest) return Path;
  // Worked example: a 50-character path keeps characters 0 to 19, then "...", then its last 20,
  // giving 43 characters. A path of 40 or fewer characters comes back unchanged.
  return Path.left(kKept) + QStringLiteral("...") + Path.right(kKept);
}

QString windowCaption(const QString& ProjectPath) {
  return ProjectPath.isEmpty() ? kProgramTitle : kProgramTitle + QStringLiteral(" - ") + ProjectPath;
}

int liveLayerCount(const TGR32_CoreProject& Project) {
  const TGR32_CorePage* Page = Project.ActivePage();
  if (!Page) return 0;
  int Count = 0;
  for (int I = 0; I < Page->Layers().Count(); ++I) {
    const TGR32_PageContent* Layer = Page->Layers().Content(I);
    // Null entries and entries marked deleted are skipped. Deleted layers stay in the page's list.
    if (Layer && !Layer->Deleted()) ++Count;
  }
  return Count;
}

std::array<QString, 4> statusTexts(const TGR32_CoreProject& Project) {
  std::array<QString, 4> Texts{QStringLiteral("Проект: ") + Project.Path(), QStringLiteral("Размер: "),
                               QStringLiteral("Слоев: "), QStringLiteral("Для вызова справки нажмите F1.")};
  if (const TGR32_CorePage* Page = Project.ActivePage()) {
    int W = 0, H = 0;
    Page->PageFormat().OriginalSize(W, H);
    Texts[1] += QString::number(W) + 'x' + QString::number(H);
    Texts[2] += QString::number(liveLayerCount(Project));
  }
  return Texts;
}

}  // namespace velmino
