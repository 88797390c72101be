// The core's Windows-style file filters become Qt name filters with the right one preselected.
#include <gtest/gtest.h>

#include "image/OpenImageFile.h"
#include "qt/FileFilter.h"

namespace orovorirur::gui {
namespace {

struct FilterCase {
  std::string name;
  std::string filter;
  int index;
  QStringList filters;
  QString selected;
};

class FileFilterTest : public ::testing::TestWithParam<FilterCase> {};

TEST_P(FileFilterTest, Converts) {
  const FilterCase& c = GetParam();
  const QtFileFilters result = ToQtFileFilters(c.filter, c.index);
  EXPECT_EQ(result.filters, c.filters);
  EXPECT_EQ(result.selected, c.selected);
}

const QStringList kImageFilters{"intel16 (*.hex)", "eep (*.eep)", "bin (*.bin)"};

INSTANTIATE_TEST_SUITE_P(
    Filters, FileFilterTest,
    ::testing::Values(
        FilterCase{"FirstEntry", "intel16(*.hex)|*.hex|eep(*.eep)|*.eep|bin(*.bin)|*.bin", 1,
                   kImageFilters, "intel16 (*.hex)"},
        FilterCase{"SecondEntry", "intel16(*.hex)|*.hex|eep(*.eep)|*.eep|bin(*.bin)|*.bin", 2,
                   kImageFilters, "eep (*.eep)"},
        FilterCase{"ThirdEntry", "intel16(*.hex)|*.hex|eep(*.eep)|*.eep|bin(*.bin)|*.bin", 3,
                   kImageFilters, "bin (*.bin)"},
        // The open dialogs' own filter, with the ELF entry a description with a blank.
        FilterCase{"ElfEntryOfTheOpenDialogs",
                   kImageFileFilter,
                   4,
                   {"intel16 (*.hex)", "eep (*.eep)", "bin (*.bin)", "ELF (*.elf)"},
                   "ELF (*.elf)"},
        FilterCase{"IndexPastTheEndTakesTheFirst",
                   "intel16(*.hex)|*.hex|bin(*.bin)|*.bin",
                   5,
                   {"intel16 (*.hex)", "bin (*.bin)"},
                   "intel16 (*.hex)"},
        FilterCase{"PlainDescriptionAndSeveralPatterns",
                   "Images|*.hex;*.eep|All files|*.*",
                   2,
                   {"Images (*.hex *.eep)", "All files (*.*)"},
                   "All files (*.*)"},
        FilterCase{"PatternsDecideNotTheDescription",
                   "hex files (*.txt)|*.hex",
                   1,
                   {"hex files (*.hex)"},
                   "hex files (*.hex)"},
        FilterCase{"NoDescription", "|*.bin", 1, {"*.bin (*.bin)"}, "*.bin (*.bin)"},
        FilterCase{"Empty", "", 1, {}, ""}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace orovorirur::gui
