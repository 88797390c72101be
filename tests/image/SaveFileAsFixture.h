#pragma once
// "Save File As" into a scratch folder, with the file name the user would pick.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "image/FakeDialogs.h"
#include "image/SaveFileAs.h"
#include "image/SerialEepromBuffer.h"
#include "support/TestFolder.h"

namespace orovorirur::testing {

inline SerialEepromBuffer Counting(int size) {
  SerialEepromBuffer buffer;
  for (int i = 0; i < size; ++i) buffer.push_back(static_cast<std::uint8_t>(i));
  return buffer;
}

inline std::string AsText(const SerialEepromBuffer& buffer) {
  return {buffer.begin(), buffer.end()};
}

class SaveFileAsFixture : public ::testing::Test {
 protected:
  void Save(const std::filesystem::path& file, const SerialEepromBuffer& buffer) {
    dialogs.saveFiles.push_back(file.string());
    SaveFileAs(dialogs, buffer);
  }

  FakeDialogs dialogs;
  TestFolder folder;
};

}  // namespace orovorirur::testing
