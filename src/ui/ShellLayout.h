#pragma once
// What every front end lays out alike: the windows' design sizes (pixels at 96 DPI; a front end
// grows them where its font needs more, never shrinks them), the fixed widths of the settings
// band's groups, and the About window's lines.

#include <array>

namespace orovorirur::layout {

struct Size {
  int width;
  int height;
};

inline constexpr Size kMainWindow{703, 582};
inline constexpr int kDeviceGroupWidth = 152;  // "Device"
inline constexpr int kLockGroupWidth = 128;    // "Flash Lock Bits "
inline constexpr int kScopeBandHeight = 104;   // the band around Image1
inline constexpr int kChipListWidth = 90;      // cbChip in the tool strip
inline constexpr int kPortListWidth = 140;     // cbPort
// The progress window holds the gauge and, under it, the Stop button.
inline constexpr Size kProgressWindow{317, 120};
inline constexpr Size kGauge{281, 25};
inline constexpr Size kAboutWindow{344, 222};
inline constexpr Size kFlashView{628, 500};
inline constexpr Size kEepromView{658, 500};

// The About window: the title line (bold), then the lines under it; the last one is the contact
// address, drawn as a link that opens nothing.
inline constexpr const char* kAboutTitle = "ZUVIVADAR Orovorirur V.01";
inline constexpr std::array<const char*, 4> kAboutLines{
    "ZuvivaDar Orovorirur developers", "Tbilisi, Georgia", "2024", "orovorirur@example.org"};

}  // namespace orovorirur::layout
