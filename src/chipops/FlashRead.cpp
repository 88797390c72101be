#include "chipops/FlashRead.h"

#include <algorithm>

#include "chipops/ReadListing.h"
#include "protocol/Commands.h"
#include "ui/Messages.h"
#include "ui/Summary.h"

namespace orovorirur {

namespace {
constexpr int kWordsPerLine = 8;
constexpr int kBlockBytes = 256;
constexpr int kBlockWords = kBlockBytes / 2;
const std::string kBlockReadFlash = isp::Bytes({'g', 0x01, 0x00, 'F'});
}  // namespace

void FlashReader::BeginListing(int gaugeMaximum) {
  c_.form.TForm2.ListBox1.Clear();
  c_.form.TForm2.window.SetCaption("Read Flafh to Bufer");
  c_.FlashReadBytes.clear();
  progress_.Begin("Read Falsh", gaugeMaximum);
}

bool FlashReader::SendAddress(int wordAddress) {
  return c_.link.SendAndMatchHex(isp::AddressCommand(static_cast<unsigned>(wordAddress)),
                                 isp::kAckHex);
}

bool FlashReader::ReadFlashWords(int lastWord) {
  BeginListing(lastWord);
  lastWord = std::min(lastWord, kLastFlashWord);
  std::vector<std::uint8_t> line;
  bool ok = true;
  for (int w = 0; w <= lastWord; ++w) {
    const auto byteAddress = static_cast<std::uint32_t>(2 * w);
    if (c_.StopAt(byteAddress)) {
      ok = false;
      break;
    }
    if (!SendAddress(w) || !c_.link.SendAndCollectExactly(std::string(1, isp::kReadFlashWord), 6)) {
      ok = c_.FailTransaction(byteAddress);
      break;
    }
    // The programmer answers the high byte first; memory holds the low byte first.
    const auto high = static_cast<std::uint8_t>(c_.link.ReceivedByte(1));
    const auto low = static_cast<std::uint8_t>(c_.link.ReceivedByte(2));
    line.push_back(low);
    line.push_back(high);
    c_.FlashReadBytes.push_back(low);
    c_.FlashReadBytes.push_back(high);
    if (w % kWordsPerLine == kWordsPerLine - 1) {
      c_.form.TForm2.ListBox1.Add(
          ReadListingLine(static_cast<std::uint32_t>(2 * (w - kWordsPerLine + 1)), line));
      line.clear();
    }
    if (w % 64 == 63) progress_.Set(w + 63);
  }
  if (ok) {
    c_.form.TForm2.ListBox1.SetItemIndex(0);
    progress_.Complete();
  }
  progress_.Finish();
  return ok;
}

bool FlashReader::ReadFlashBlocks(int lastWord) {
  BeginListing(lastWord / kBlockWords);
  const int lastBlock = std::min(lastWord, kLastFlashWord) / kBlockWords;
  bool ok = true;
  for (int k = 0; k <= lastBlock; ++k) {
    const auto byteAddress = static_cast<std::uint32_t>(kBlockBytes * k);
    if (c_.StopAt(byteAddress)) {
      ok = false;
      break;
    }
    if (!SendAddress(kBlockWords * k)) {
      ok = c_.FailTransaction(byteAddress);
      break;
    }
    c_.link.ClearReceived();
    if (!c_.link.SendAndCollectExactly(kBlockReadFlash, 3 * kBlockBytes)) {
      ok = c_.FailTransaction(byteAddress);
      break;
    }
    const auto* text = reinterpret_cast<const std::uint8_t*>(c_.link.ReceivedText.data());
    const std::span<const std::uint8_t> block(text, kBlockBytes);
    c_.FlashReadBytes.insert(c_.FlashReadBytes.end(), block.begin(), block.end());
    for (int j = 0; j < 16; ++j) {
      const int lineNumber = 16 * k + j;
      c_.form.TForm2.ListBox1.Add(
          ReadListingLine(static_cast<std::uint32_t>(16 * lineNumber), block.subspan(16 * j, 16)));
    }
    c_.link.ClearReceived();
    progress_.Set(k + 1);
  }
  if (ok) {
    c_.form.TForm2.ListBox1.SetItemIndex(0);
    progress_.Complete();
  }
  progress_.Finish();
  return ok;
}

Outcome FlashReader::ReadFlash1Click() {
  if (Outcome begun = c_.connection.BeginAvrCommand(); !begun.Succeeded()) return begun;
  progress_.DisableWindows();
  const bool ok =
      c_.connection.BlockFlag ? ReadFlashBlocks(kLastFlashWord) : ReadFlashWords(kLastFlashWord);
  c_.connection.EndCommand();
  if (ok) return Outcome::Success("read " + ByteCount(c_.FlashReadBytes.size()) + " of flash");
  c_.dialogs.ShowMessage(msg::kFlashReadError);
  return c_.failure;
}

}  // namespace orovorirur
