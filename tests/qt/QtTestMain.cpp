// GoogleTest's main with the program's QApplication for the widget tests (not needed to list
// them).
#include <gtest/gtest.h>

#include <optional>

#include "qt/GuardedApplication.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  std::optional<orovorirur::gui::GuardedApplication> app;
  if (!::testing::GTEST_FLAG(list_tests)) app.emplace(argc, argv);
  return RUN_ALL_TESTS();
}
