#pragma once
// Where the build put the avr-gcc fixture programs (blinker.hex, blinker.eep.hex,
// blinker.flash.bin, ...); the folder is empty where avr-gcc was missing.

#include <filesystem>

namespace orovorirur::testing {

inline const std::filesystem::path kAvrFixtures = OROVORIRUR_AVR_FIXTURE_DIR;

}  // namespace orovorirur::testing
