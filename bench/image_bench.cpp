// Memory image speed: loading an 8 KB flash image and listing it in the flash view (target: under
// 5 ms together), and FileHexAt over every byte. Prints the median of several runs.
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "image/CH_Hex.h"
#include "image/HexText.h"
#include "image/ImageView.h"
#include "ui/ListBox.h"

namespace {

using namespace orovorirur;
using Clock = std::chrono::steady_clock;

constexpr int kRuns = 31;
constexpr int kImageBytes = 8192;

// 512 records of 16 bytes and the end record, CR LF line ends.
std::string FlashImageText() {
  std::string text;
  for (int address = 0; address < kImageBytes; address += 16) {
    unsigned sum = 16 + (address >> 8) + (address & 0xFF);
    std::string line = ":10";
    AppendHexByte(line, static_cast<std::uint8_t>(address >> 8));
    AppendHexByte(line, static_cast<std::uint8_t>(address));
    line += "00";
    for (int k = 0; k < 16; ++k) {
      const auto byte = static_cast<std::uint8_t>(address * 7 + k * 13);
      AppendHexByte(line, byte);
      sum += byte;
    }
    AppendHexByte(line, static_cast<std::uint8_t>(-sum));
    text += line + "\r\n";
  }
  return text + ":00000001FF\r\n";
}

double MedianMilliseconds(const std::function<void()>& work) {
  std::vector<double> times;
  for (int run = 0; run < kRuns; ++run) {
    const auto start = Clock::now();
    work();
    times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
  }
  std::nth_element(times.begin(), times.begin() + kRuns / 2, times.end());
  return times[kRuns / 2];
}

}  // namespace

int main() {
  const std::filesystem::path file = std::filesystem::temp_directory_path() /
                                     ("image_bench-" + std::to_string(::getpid()) + ".hex");
  const std::string text = FlashImageText();
  std::ofstream(file, std::ios::binary)
      .write(text.data(), static_cast<std::streamsize>(text.size()));

  TCH_Hex image;
  ListBox list;
  const double loadAndList = MedianMilliseconds([&] {
    if (image.LoadFromFile(file) || image.DataCount != kImageBytes) std::abort();
    ListImage(image, kImageBytes, list);
  });
  const double load = MedianMilliseconds([&] { image.LoadFromFile(file); });
  const double list512 = MedianMilliseconds([&] { ListImage(image, kImageBytes, list); });
  std::size_t sink = 0;
  const double fileHex = MedianMilliseconds([&] {
    for (std::int32_t index = 1; index <= kImageBytes; ++index) sink += image.FileHexAt(index)[0];
  });
  std::filesystem::remove(file);

  std::printf("image_bench: median of %d runs, 8 KB image in 512 records\n", kRuns);
  std::printf("  load + 512 dump lines : %8.3f ms (target < 5 ms)\n", loadAndList);
  std::printf("  load only             : %8.3f ms\n", load);
  std::printf("  512 dump lines only   : %8.3f ms\n", list512);
  std::printf("  FileHexAt x 8192      : %8.3f ms (checksum %zu)\n", fileHex, sink);
  return loadAndList < 5.0 ? 0 : 1;
}
