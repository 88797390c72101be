#include "chipops/FlashWrite.h"

#include <algorithm>
#include <cstdio>

#include "protocol/Commands.h"
#include "ui/Messages.h"

namespace orovorirur {

namespace {

constexpr int kWriteBlockBytes = 64;  // one page
constexpr int kVerifyBlockBytes = 256;
const std::string kBlockLoadFlash = isp::Bytes({'B', 0x00, 0x40, 'F'});
const std::string kBlockReadFlash = isp::Bytes({'g', 0x01, 0x00, 'F'});
constexpr std::uint8_t kPagePauseTicks = 3;

std::string Address4(int address) {
  char text[16];
  std::snprintf(text, sizeof text, " %.4X", static_cast<unsigned>(address));
  return text;
}

}  // namespace

bool FlashWriter::SendAddress(int wordAddress) {
  return c_.link.SendAndMatchHex(isp::AddressCommand(static_cast<unsigned>(wordAddress)),
                                 isp::kAckHex);
}

bool FlashWriter::SendByteAndAwaitAck(char command, std::uint8_t value) {
  c_.link.Port().SendText(isp::Bytes({static_cast<std::uint8_t>(command), value}));
  return c_.link.MatchHexPrefix(isp::kAckHex);
}

bool FlashWriter::WriteFlashPage(std::uint8_t low, std::uint8_t high) {
  c_.link.Port().SendText(isp::PageWriteCommand(high, low));
  return c_.link.SendAndMatchHex("", HexGroup(low) + std::string(isp::kAckHex));
}

bool FlashWriter::WriteFlashBlocks() {
  const std::int32_t count = c_.FlashImage.DataCount;
  progress_.Begin("Write Falsh", count / 32);
  // As many blocks as the image has 32-byte pieces, but never past the last page of the flash.
  const int lastBlock = std::min(count / 32, kFlashWords / kFlashPageWords - 1);
  bool ok = true;
  std::string data(kWriteBlockBytes, '\0');
  for (int k = 0; ok && k <= lastBlock; ++k) {
    const int a = kFlashPageWords * k;
    for (int i = 0; i < kWriteBlockBytes; ++i) {
      data[i] = static_cast<char>(c_.FlashImage.ByteAt(2 * a + 1 + i));
    }
    ok = SendAddress(a) && c_.link.SendAndMatchHex(kBlockLoadFlash, "");
    if (ok) {
      c_.link.Port().SendText(data);
      ok = c_.link.MatchHexPrefix(isp::kAckHex);
    }
    if (ok) progress_.Set(k + 1);
  }
  progress_.Finish();
  return ok;
}

bool FlashWriter::WriteFlashWords() {
  const std::int32_t count = c_.FlashImage.DataCount;
  progress_.Begin("Write Falsh", count);
  // DataCount + 1 words (the words past the image go as 0xFF), never past the last flash word.
  const int lastWord = std::min<std::int32_t>(count, kLastFlashWord);
  bool ok = true;
  for (int w = 0; ok && w <= lastWord; ++w) {
    ok = SendAddress(w) &&
         SendByteAndAwaitAck(isp::kLoadFlashLow, c_.FlashImage.ByteAt(2 * w + 1)) &&
         SendByteAndAwaitAck(isp::kLoadFlashHigh, c_.FlashImage.ByteAt(2 * w + 2));
    if (ok && w % kFlashPageWords == kFlashPageWords - 1) {
      c_.link.ClearReceived();
      const int page = w - (kFlashPageWords - 1);
      ok =
          WriteFlashPage(static_cast<std::uint8_t>(page % 256), static_cast<std::uint8_t>(w / 256));
      if (ok) progress_.Set(w + 31);
    }
  }
  if (ok) {
    // The page holding the words sent since the last page write.
    c_.link.PauseTicks(kPagePauseTicks);
    c_.link.ClearReceived();
    const int sent = std::min(lastWord + 1, kLastFlashWord);
    ok = WriteFlashPage(static_cast<std::uint8_t>(sent % 256),
                        static_cast<std::uint8_t>(sent / 256));
  }
  progress_.Finish();
  return ok;
}

bool FlashWriter::VerifyFlashBlocks(std::int32_t count) {
  progress_.Begin("Verify Falsh", count / kVerifyBlockBytes);
  // count / 250 + 1 blocks as the program always read, but none past the end of the flash.
  const int lastBlock = std::min(count / 250, kFlashBytes / kVerifyBlockBytes - 1);
  bool ok = true;
  for (int k = 0; ok && k <= lastBlock; ++k) {
    ok = SendAddress(kVerifyBlockBytes / 2 * k);
    if (ok) {
      c_.link.ClearReceived();
      ok = c_.link.SendAndCollect(kBlockReadFlash, 3 * kVerifyBlockBytes);
    }
    for (int b = 1; ok && b <= kVerifyBlockBytes; ++b) {
      const int image_index = kVerifyBlockBytes * k + b;
      const std::string read = c_.link.ReceivedHex.substr(3 * static_cast<std::size_t>(b - 1), 3);
      const std::string expected = " " + c_.FlashImage.HexAt(image_index);
      if (read == expected) continue;
      const std::string address = Address4(image_index - 1);
      const Answer answer = c_.dialogs.Ask("Writen Adress: " + address + ":" + expected + "\r" +
                                               "  Read Adress: " + address + ":" + read,
                                           Buttons::kAbortRetry);
      ok = answer == Answer::kRetry;
    }
    if (ok) {
      c_.link.ClearReceived();
      progress_.Set(k);
    }
  }
  progress_.Finish();
  return ok;
}

bool FlashWriter::AskWordMismatch(int byteAddress, const std::string& expected,
                                  const std::string& read, bool retryGoesOn) {
  const Answer answer = c_.dialogs.Ask(
      "Writen Adress: " + Address4(byteAddress) + ":" + expected + "\r" + "Read : " + read,
      Buttons::kAbortRetryIgnore);
  return answer == Answer::kIgnore || (retryGoesOn && answer == Answer::kRetry);
}

bool FlashWriter::VerifyFlashWords(std::int32_t count) {
  c_.form.TForm2.window.SetCaption("Verify Flafh to Bufer");
  progress_.Begin("Verify Falsh", count / 2, /*resetProgress=*/false);
  const int lastWord = std::min(count / 2, kLastFlashWord);
  bool ok = true;
  for (int w = 0; ok && w <= lastWord; ++w) {
    ok = SendAddress(w);
    if (ok) {
      c_.link.ClearReceived();
      ok = c_.link.SendAndCollect(std::string(1, isp::kReadFlashWord), 6);
    }
    if (!ok) break;
    // Both bytes of the word, by value; the reply carries the high byte first.
    const std::string readLow = c_.link.ReceivedHex.substr(4, 2);
    const std::string readHigh = c_.link.ReceivedHex.substr(1, 2);
    const std::string expectedLow = c_.FlashImage.HexAt(2 * w + 1);
    const std::string expectedHigh = c_.FlashImage.HexAt(2 * w + 2);
    if (readLow != expectedLow) ok = AskWordMismatch(2 * w, expectedLow, readLow, false);
    if (ok && readHigh != expectedHigh) {
      ok = AskWordMismatch(2 * w + 1, expectedHigh, readHigh, true);
    }
    if (ok) progress_.Set(w);
  }
  if (ok) {
    progress_.Finish();
    return true;
  }
  c_.form.Form1.SetEnabled(true);
  c_.form.TForm3.SetEnabled(true);
  c_.dialogs.ShowMessage(msg::kVerifyFlashError);
  c_.form.TForm3.Close();
  return false;
}

void FlashWriter::WriteFlash1Click() {
  const std::int32_t count = c_.FlashImage.DataCount;
  if (count == 0 || count > kFlashBytes) {
    c_.dialogs.ShowMessage(msg::kBufferEmptyHex);
    return;
  }
  if (!c_.connection.BeginAvrCommand()) return;
  if (!eraser_.ChipErase()) {
    c_.dialogs.ShowMessage(msg::kFlashEraseError);
    c_.connection.ClosePort();
    return;
  }
  progress_.DisableWindows();
  const bool block = c_.connection.BlockFlag;
  if (!(block ? WriteFlashBlocks() : WriteFlashWords())) {
    c_.connection.EndCommand();
    c_.dialogs.ShowMessage(msg::kFlashWriteError);
    return;
  }
  if (block) {
    const bool verified = VerifyFlashBlocks(count);
    c_.connection.EndCommand();
    if (!verified) c_.dialogs.ShowMessage(msg::kFlashVerifyError);
  } else {
    VerifyFlashWords(count);  // reports a mismatch itself
    c_.connection.EndCommand();
  }
}

void FlashWriter::VerifuProgramFlash1Click() {
  const std::int32_t count = c_.FlashImage.DataCount;
  if (count == 0) {
    c_.dialogs.ShowMessage(msg::kBufferEmptyHex);
    return;
  }
  if (!c_.connection.BeginAvrCommand()) return;
  progress_.DisableWindows();
  const bool ok = c_.connection.BlockFlag ? VerifyFlashBlocks(count) : VerifyFlashWords(count);
  c_.connection.EndCommand();
  if (!ok) c_.dialogs.ShowMessage(msg::kFlashVerifyError);
}

}  // namespace orovorirur
