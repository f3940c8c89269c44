// Test entry point: a QGuiApplication (offscreen) for image and font code and the process-wide
// set-up, both only when the program runs tests, not when CTest merely lists them.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <cstring>
#include <memory>

#include "editing/bootstrap.h"

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  bool listing = false;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--gtest_list_tests") == 0) listing = true;
  }
  std::unique_ptr<QGuiApplication> app;
  if (!listing) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    app = std::make_unique<QGuiApplication>(argc, argv);
    bootstrapVelmino();
  }
  return RUN_ALL_TESTS();
}
