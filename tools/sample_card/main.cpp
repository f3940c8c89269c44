// velmino-sample-card [--print|--photo|--collage] OUT.vpf: builds the sample card through the model and
// saves it. The options make the benchmarks' cards instead (printCardRecipe, photoCardRecipe,
// collageCardRecipe).
#include <QGuiApplication>
#include <QTemporaryDir>
#include <cstdio>
#include <map>

#include "editing/bootstrap.h"
#include "sample_card.h"

// Builds a sample card project at the path given as the only argument, which may be preceded by
// --print, --photo or --collage to use that benchmark recipe instead of the default one. The
// offscreen platform is forced when QT_QPA_PLATFORM is unset, so it runs without a display. The
// pictures are drawn into a temporary folder that is removed on exit. It exits 2 on wrong usage
// and 1 when anything cannot be written; otherwise it prints the path.
int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication App(argc, argv);
  bootstrapVelmino();
  QStringList Arguments = App.arguments();
  SampleCardRecipe Recipe;
  const std::map<QString, SampleCardRecipe> Recipes{
      {"--print", printCardRecipe()}, {"--photo", photoCardRecipe()}, {"--collage", collageCardRecipe()}};
  if (Arguments.size() == 3 && Recipes.contains(Arguments[1])) {
    Recipe = Recipes.at(Arguments[1]);
    Arguments.removeAt(1);
  }
  if (Arguments.size() != 2) {
    std::fprintf(stderr, "usage: velmino-sample-card [--print|--photo|--collage] OUT.vpf\n");
    return 2;
  }
  QTemporaryDir Assets;
  if (!Assets.isValid() || !makeSampleCard(Arguments[1], Assets.path(), Recipe)) {
    std::fprintf(stderr, "velmino-sample-card: cannot write %s\n", qPrintable(Arguments[1]));
    return 1;
  }
  std::printf("%s\n", qPrintable(Arguments[1]));
  return 0;
}
