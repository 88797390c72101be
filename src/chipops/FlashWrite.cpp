#include "chipops/FlashWrite.h"

#include <algorithm>
#include <cstdio>

#include "chipops/Mismatch.h"
#include "chipops/UnfinishedWrite.h"
#include "image/HexText.h"
#include "image/ImageFit.h"
#include "protocol/Commands.h"
#include "ui/Messages.h"
#include "ui/OutcomeSteps.h"
#include "ui/Summary.h"

namespace orovorirur {

namespace {

constexpr int kWriteBlockBytes = 64;  // one page
constexpr int kVerifyBlockBytes = 256;
const std::string kBlockLoadFlash = isp::Bytes({'B', 0x00, 0x40, 'F'});
const std::string kBlockReadFlash = isp::Bytes({'g', 0x01, 0x00, 'F'});
constexpr std::uint8_t kPagePauseTicks = 3;

}  // namespace

bool FlashWriter::SendAddress(int wordAddress) {
  return c_.link.SendAndMatchHex(isp::AddressCommand(static_cast<unsigned>(wordAddress)),
                                 isp::kAckHex);
}

bool FlashWriter::SendByteAndAwaitAck(char command, std::uint8_t value) {
  return c_.link.Send(isp::Bytes({static_cast<std::uint8_t>(command), value})) &&
         c_.link.MatchHexPrefix(isp::kAckHex);
}

bool FlashWriter::WriteFlashPage(std::uint8_t low, std::uint8_t high) {
  return c_.link.Send(isp::PageWriteCommand(high, low)) &&
         c_.link.SendAndMatchHex("", HexGroup(low) + std::string(isp::kAckHex));
}

bool FlashWriter::WriteFlashBlocks() {
  const std::int32_t count = c_.FlashImage.DataCount;
  // As many blocks as the image has 32-byte pieces, but never past the last page of the flash.
  const int lastBlock = std::min(count / 32, kFlashWords / kFlashPageWords - 1);
  progress_.Begin("Write Falsh", std::min(count / 32, lastBlock + 1));
  programmed_end_ = 0;
  bool ok = true;
  std::string data(kWriteBlockBytes, '\0');
  for (int k = 0; ok && k <= lastBlock; ++k) {
    const int a = kFlashPageWords * k;
    if (c_.StopAt(static_cast<std::uint32_t>(2 * a))) {
      ok = false;
      break;
    }
    for (int i = 0; i < kWriteBlockBytes; ++i) {
      data[i] = static_cast<char>(c_.FlashImage.ByteAt(2 * a + 1 + i));
    }
    ok = SendAddress(a) && c_.link.SendAndMatchHex(kBlockLoadFlash, "");
    if (ok) {
      ok = c_.link.Send(data) && c_.link.MatchHexPrefix(isp::kAckHex);
    }
    if (!ok) {
      c_.FailTransaction(static_cast<std::uint32_t>(2 * a));
      break;
    }
    programmed_end_ = 2 * a + kWriteBlockBytes;
    progress_.Set(k + 1);
  }
  if (ok) progress_.Complete();
  progress_.Finish();
  return ok;
}

bool FlashWriter::WriteFlashWords() {
  const std::int32_t count = c_.FlashImage.DataCount;
  // DataCount + 1 words (the words past the image go as 0xFF), never past the last flash word.
  const int lastWord = std::min<std::int32_t>(count, kLastFlashWord);
  progress_.Begin("Write Falsh", std::min(count, lastWord + 1));
  programmed_end_ = 0;
  bool ok = true;
  for (int w = 0; ok && w <= lastWord; ++w) {
    if (c_.StopAt(static_cast<std::uint32_t>(2 * w))) {
      ok = false;
      break;
    }
    ok = SendAddress(w) &&
         SendByteAndAwaitAck(isp::kLoadFlashLow, c_.FlashImage.ByteAt(2 * w + 1)) &&
         SendByteAndAwaitAck(isp::kLoadFlashHigh, c_.FlashImage.ByteAt(2 * w + 2));
    if (ok && w % kFlashPageWords == kFlashPageWords - 1) {
      c_.link.ClearReceived();
      const int page = w - (kFlashPageWords - 1);
      ok =
          WriteFlashPage(static_cast<std::uint8_t>(page % 256), static_cast<std::uint8_t>(w / 256));
      if (ok) {
        programmed_end_ = 2 * (w + 1);
        progress_.Set(w + 31);
      }
    }
    if (!ok) c_.FailTransaction(static_cast<std::uint32_t>(2 * w));
  }
  if (ok) {
    // The page holding the words sent since the last page write.
    c_.link.PauseTicks(kPagePauseTicks);
    c_.link.ClearReceived();
    const int sent = std::min(lastWord + 1, kLastFlashWord);
    ok = WriteFlashPage(static_cast<std::uint8_t>(sent % 256),
                        static_cast<std::uint8_t>(sent / 256));
    if (ok) {
      programmed_end_ = 2 * (lastWord + 1);
      progress_.Complete();
    } else {
      c_.FailTransaction(static_cast<std::uint32_t>(2 * sent));
    }
  }
  progress_.Finish();
  return ok;
}

bool FlashWriter::VerifyFlashBlocks(std::int32_t count) {
  std::optional<std::uint32_t> mismatch;
  std::string difference;
  // count / 250 + 1 blocks as the program always read, but none past the end of the flash.
  const int lastBlock = std::min(count / 250, kFlashBytes / kVerifyBlockBytes - 1);
  progress_.Begin("Verify Falsh", std::min(count / kVerifyBlockBytes, lastBlock + 1));
  bool ok = true;
  for (int k = 0; ok && k <= lastBlock; ++k) {
    const auto blockAddress = static_cast<std::uint32_t>(kVerifyBlockBytes * k);
    if (c_.StopAt(blockAddress)) {
      ok = false;
      break;
    }
    ok = SendAddress(kVerifyBlockBytes / 2 * k);
    if (ok) {
      c_.link.ClearReceived();
      ok = c_.link.SendAndCollectExactly(kBlockReadFlash, 3 * kVerifyBlockBytes);
    }
    if (!ok) c_.FailTransaction(blockAddress);
    for (int b = 1; ok && b <= kVerifyBlockBytes; ++b) {
      const int image_index = kVerifyBlockBytes * k + b;
      const std::string read = c_.link.ReceivedHex.substr(3 * static_cast<std::size_t>(b - 1), 3);
      const std::string expected = " " + c_.FlashImage.HexAt(image_index);
      if (read == expected) continue;
      const std::string address = AddressGroup(static_cast<std::uint32_t>(image_index - 1));
      const Answer answer = c_.dialogs.Ask("Writen Adress: " + address + ":" + expected + "\r" +
                                               "  Read Adress: " + address + ":" + read,
                                           Buttons::kAbortRetry);
      // Retry goes on past the difference, which still fails the verify in the end.
      if (!mismatch) {
        mismatch = static_cast<std::uint32_t>(image_index - 1);
        difference = DifferenceDetail(expected, read);
      }
      ok = answer == Answer::kRetry;
      if (!ok) c_.Fail(OutcomeKind::kMismatch, mismatch, difference);
    }
    if (ok) {
      c_.link.ClearReceived();
      progress_.Set(k + 1);
    }
  }
  if (ok && mismatch) ok = c_.Fail(OutcomeKind::kMismatch, mismatch, difference);
  if (ok) progress_.Complete();
  progress_.Finish();
  return ok;
}

bool FlashWriter::AskWordMismatch(int byteAddress, const std::string& expected,
                                  const std::string& read, bool retryGoesOn) {
  const Answer answer =
      c_.dialogs.Ask(WrittenReadText(static_cast<std::uint32_t>(byteAddress), expected, read),
                     Buttons::kAbortRetryIgnore);
  return answer == Answer::kIgnore || (retryGoesOn && answer == Answer::kRetry);
}

bool FlashWriter::VerifyFlashWords(std::int32_t count) {
  c_.form.TForm2.window.SetCaption("Verify Flafh to Bufer");
  progress_.Begin("Verify Falsh", count / 2, /*resetProgress=*/false);
  const int lastWord = std::min(count / 2, kLastFlashWord);
  std::optional<std::uint32_t> mismatch;
  std::string difference;
  // Notes the first difference; false when the user stops the verify there.
  const auto differs = [&](int byteAddress, const std::string& expected, const std::string& read,
                           bool retryGoesOn) {
    if (!mismatch) {
      mismatch = static_cast<std::uint32_t>(byteAddress);
      difference = DifferenceDetail(expected, read);
    }
    if (AskWordMismatch(byteAddress, expected, read, retryGoesOn)) return true;
    return c_.Fail(OutcomeKind::kMismatch, mismatch, difference);
  };
  bool ok = true;
  for (int w = 0; ok && w <= lastWord; ++w) {
    const auto byteAddress = static_cast<std::uint32_t>(2 * w);
    if (c_.StopAt(byteAddress)) {
      ok = false;
      break;
    }
    ok = SendAddress(w);
    if (ok) {
      c_.link.ClearReceived();
      ok = c_.link.SendAndCollectExactly(std::string(1, isp::kReadFlashWord), 6);
    }
    if (!ok) {
      c_.FailTransaction(byteAddress);
      break;
    }
    // Both bytes of the word, by value; the reply carries the high byte first.
    const std::string readLow = c_.link.ReceivedHex.substr(4, 2);
    const std::string readHigh = c_.link.ReceivedHex.substr(1, 2);
    const std::string expectedLow = c_.FlashImage.HexAt(2 * w + 1);
    const std::string expectedHigh = c_.FlashImage.HexAt(2 * w + 2);
    if (readLow != expectedLow) ok = differs(2 * w, expectedLow, readLow, false);
    if (ok && readHigh != expectedHigh) ok = differs(2 * w + 1, expectedHigh, readHigh, true);
    if (ok) progress_.Set(w);
  }
  // A difference the user went past still means the chip does not hold the image.
  if (ok && mismatch) ok = c_.Fail(OutcomeKind::kMismatch, mismatch, difference);
  if (ok) {
    progress_.Complete();
    progress_.Finish();
    return true;
  }
  progress_.EnableWindows();
  c_.dialogs.ShowMessage(msg::kVerifyFlashError);
  c_.form.TForm3.Close();
  return false;
}

Outcome FlashWriter::CheckImageFits() {
  Outcome fits = orovorirur::CheckImageFits(c_.FlashImage, kFlashBytes, kFlashMemory,
                                            "the flash image is empty: open a flash file first");
  if (!fits.Succeeded()) c_.dialogs.ShowMessage(msg::kBufferEmptyHex);
  return fits;
}

std::string FlashWriter::ImageBytes() const {
  return ByteCount(
      static_cast<std::size_t>(std::min<std::int32_t>(c_.FlashImage.DataCount, kFlashBytes)));
}

std::string FlashWriter::WrittenSoFar() const {
  if (programmed_end_ == 0) return "the chip is erased; nothing was written";
  return "the chip is erased and written up to " +
         HexAddress(static_cast<std::uint32_t>(programmed_end_ - 1));
}

Outcome FlashWriter::WriteFlash1Click() {
  const std::int32_t count = c_.FlashImage.DataCount;
  if (Outcome fits = CheckImageFits(); !fits.Succeeded()) return fits;
  if (Outcome begun = c_.connection.BeginAvrCommand(); !begun.Succeeded()) return begun;
  if (!eraser_.ChipErase()) {
    c_.dialogs.ShowMessage(msg::kFlashEraseError);
    c_.connection.ClosePort();
    return ChipEraser::EraseFailure();
  }
  progress_.DisableWindows();
  const bool block = c_.connection.BlockFlag;
  if (!(block ? WriteFlashBlocks() : WriteFlashWords())) {
    const Outcome failed = UnfinishedWrite(c_.failure, WrittenSoFar(), steps::kFlashWrite);
    c_.connection.EndCommand();
    c_.dialogs.ShowMessage(msg::kFlashWriteError);
    return failed;
  }
  const bool verified = block ? VerifyFlashBlocks(count) : VerifyFlashWords(count);
  Outcome outcome =
      verified ? Outcome::Success("wrote and verified " + ImageBytes() + " of flash") : c_.failure;
  if (!verified) outcome.step = steps::kFlashVerify;
  c_.connection.EndCommand();
  // The word path's verify has reported a failure itself.
  if (!verified && block) c_.dialogs.ShowMessage(msg::kFlashVerifyError);
  return outcome;
}

Outcome FlashWriter::VerifuProgramFlash1Click() {
  const std::int32_t count = c_.FlashImage.DataCount;
  if (Outcome fits = CheckImageFits(); !fits.Succeeded()) return fits;
  if (Outcome begun = c_.connection.BeginAvrCommand(); !begun.Succeeded()) return begun;
  progress_.DisableWindows();
  const bool ok = c_.connection.BlockFlag ? VerifyFlashBlocks(count) : VerifyFlashWords(count);
  const Outcome outcome =
      ok ? Outcome::Success("verified " + ImageBytes() + " of flash") : c_.failure;
  c_.connection.EndCommand();
  if (!ok) c_.dialogs.ShowMessage(msg::kFlashVerifyError);
  return outcome;
}

}  // namespace orovorirur
