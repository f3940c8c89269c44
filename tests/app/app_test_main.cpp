// Test entry of the program's windows: a QApplication on the offscreen platform, made only when the
// program runs tests (not when CTest lists them).
#include <gtest/gtest.h>

#include <QApplication>
#include <cstring>
#include <memory>

#include "editing/bootstrap.h"

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  bool Listing = false;
  for (int I = 1; I < argc; ++I) Listing = Listing || std::strcmp(argv[I], "--gtest_list_tests") == 0;
  std::unique_ptr<QApplication> App;
  if (!Listing) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    App = std::make_unique<QApplication>(argc, argv);
    bootstrapVelmino();
  }
  return RUN_ALL_TESTS();
}
