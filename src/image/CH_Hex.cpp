#include "image/CH_Hex.h"

#include <algorithm>

#include "image/FileBytes.h"
#include "image/HexRecord.h"
#include "image/HexText.h"
#include "image/TextLines.h"

namespace orovorirur {

namespace {

// At least four upper-case hex digits.
std::string HexAddressText(std::uint64_t address) {
  std::string digits;
  do {
    digits.insert(digits.begin(), "0123456789ABCDEF"[address & 0xF]);
    address >>= 4;
  } while (address != 0);
  if (digits.size() < 4) digits.insert(0, 4 - digits.size(), '0');
  return digits;
}

}  // namespace

std::error_code TCH_Hex::LoadFromFile(const std::filesystem::path& path) {
  const FileBytes file = ReadFileBytes(path);
  if (file.error) return file.error;
  LoadFromText(file.bytes);
  return {};
}

bool TCH_Hex::LoadFromText(std::string_view text) {
  Clear();
  load_error_.clear();
  lines_ = SplitTextLines(text);
  if (Parse()) return true;
  Clear();
  return false;
}

bool TCH_Hex::LoadFromBytes(std::string_view bytes) {
  Clear();
  load_error_.clear();
  if (bytes.size() > static_cast<std::size_t>(kMaxDataCount)) {
    return Refuse(std::to_string(bytes.size()) +
                  " bytes: more than 1 MiB, far past any chip's memory");
  }
  Data.assign(bytes.begin(), bytes.end());
  DataCount = static_cast<std::int32_t>(Data.size());
  if (DataCount > 0) spans_.push_back({0, DataCount, 0, 0});
  binary_ = true;
  return true;
}

bool TCH_Hex::LoadFromElf(std::string_view file, ElfMemory memory) {
  Clear();
  load_error_.clear();
  std::string why;
  const auto elf = ReadAvrElf(file, why);
  if (!elf) return Refuse(std::move(why));
  LoadFromElf(*elf, memory);
  return true;
}

void TCH_Hex::LoadFromElf(const AvrElfImage& elf, ElfMemory memory) {
  Clear();
  load_error_.clear();
  elf_ = elf;
  const std::vector<ImagePiece>& pieces = memory == ElfMemory::kFlash ? elf_->flash : elf_->eeprom;
  // ReadAvrElf gives them sorted, apart and within the chip's memory.
  for (const ImagePiece& piece : pieces) {
    spans_.push_back({static_cast<std::int32_t>(piece.address),
                      static_cast<std::int32_t>(piece.bytes.size()), 0, 0});
  }
  DataCount = spans_.empty() ? 0 : spans_.back().start + spans_.back().length;
  Data.assign(static_cast<std::size_t>(DataCount), 0xFF);
  for (const ImagePiece& piece : pieces) {
    std::copy(piece.bytes.begin(), piece.bytes.end(), Data.begin() + piece.address);
  }
}

bool TCH_Hex::Refuse(std::string reason) {
  load_error_ = std::move(reason);
  return false;
}

void TCH_Hex::Clear() {
  AddressWidth = 0;
  DataCount = 0;
  Data.clear();
  lines_.clear();
  spans_.clear();
  binary_ = false;
  elf_.reset();
}

bool TCH_Hex::Parse() {
  if (lines_.empty()) return Refuse("the file is empty");
  const auto at_line = [](std::size_t i) { return "line " + std::to_string(i + 1) + ": "; };
  std::uint64_t base = 0;  // set by extended address records
  bool ended = false;
  for (std::size_t i = 0; i < lines_.size() && !ended; ++i) {
    if (TrimControlsAndBlanks(lines_[i]).empty()) continue;
    std::string why;
    const auto record = ParseHexRecord(lines_[i], &why);
    if (!record) return Refuse(at_line(i) + why);
    if (AddressWidth == 0) AddressWidth = record->addressWidth;
    if (record->addressWidth != AddressWidth) {
      return Refuse(at_line(i) + "its address has " + std::to_string(record->addressWidth) +
                    " bytes, the lines before have " + std::to_string(AddressWidth));
    }
    const std::string_view line = lines_[i];
    switch (record->type) {
      case kEndOfFileRecord:
        ended = true;
        continue;
      case kStartSegmentAddressRecord:
      case kStartLinearAddressRecord:
        continue;  // where a program starts means nothing to a programmer
      case kExtendedSegmentAddressRecord:
      case kExtendedLinearAddressRecord: {
        if (record->count != 2) {
          return Refuse(at_line(i) + "an extended address record needs 2 data bytes");
        }
        const std::uint64_t value = *HexPairValue(line.substr(record->dataColumn, 2)) << 8 |
                                    *HexPairValue(line.substr(record->dataColumn + 2, 2));
        base = record->type == kExtendedSegmentAddressRecord ? value << 4 : value << 16;
        continue;
      }
      case kDataRecord:
        break;
      default:
        return Refuse(at_line(i) + "record type 0x" + HexByte(record->type) +
                      " is not one of Intel HEX's");
    }
    if (record->count == 0) return Refuse(at_line(i) + "a data record without data");
    const std::uint64_t address = base + record->address;
    if (address > static_cast<std::uint64_t>(kMaxDataCount - record->count)) {
      // avr-objcopy puts EEPROM data at 0x810000 unless told to move it to 0.
      const bool eeprom_section = address >= 0x810000 && address < 0x820000;
      return Refuse(at_line(i) + "data at 0x" + HexAddressText(address) +
                    " lies beyond 1 MiB, far past any chip's memory" +
                    (eeprom_section ? " (EEPROM data: make the file with avr-objcopy "
                                      "--change-section-lma .eeprom=0)"
                                    : ""));
    }
    spans_.push_back({static_cast<std::int32_t>(address), record->count, i, record->dataColumn});
  }
  if (!ended) return Refuse("no end-of-file record: the file may be truncated");
  if (lines_.size() < 2) return Refuse("the file holds nothing but its end-of-file record");

  std::sort(spans_.begin(), spans_.end(),
            [](const RecordSpan& a, const RecordSpan& b) { return a.start < b.start; });
  for (std::size_t i = 1; i < spans_.size(); ++i) {
    if (spans_[i].start < spans_[i - 1].start + spans_[i - 1].length) {
      const std::size_t first = std::min(spans_[i].line, spans_[i - 1].line);
      const std::size_t second = std::max(spans_[i].line, spans_[i - 1].line);
      return Refuse("line " + std::to_string(second + 1) + ": its data overlaps line " +
                    std::to_string(first + 1) + "'s at 0x" +
                    HexAddressText(static_cast<std::uint64_t>(spans_[i].start)));
    }
  }

  DataCount = spans_.empty() ? 0 : spans_.back().start + spans_.back().length;
  Data.assign(static_cast<std::size_t>(DataCount), 0xFF);
  for (const RecordSpan& span : spans_) {
    const std::string& line = lines_[span.line];
    for (std::int32_t k = 0; k < span.length; ++k) {
      const auto byte = HexPairValue(std::string_view(line).substr(span.dataColumn + 2 * k, 2));
      Data[static_cast<std::size_t>(span.start + k)] = byte.value_or(0xFF);
    }
  }
  return true;
}

std::uint8_t TCH_Hex::ByteAt(std::int32_t position) const {
  if (position < 1 || position > static_cast<std::int64_t>(Data.size())) return 0xFF;
  return Data[static_cast<std::size_t>(position - 1)];
}

std::string TCH_Hex::HexAt(std::int32_t position) const {
  return HexByte(ByteAt(position));
}

std::string TCH_Hex::FileHexAt(std::int32_t index) const {
  if (index < 1 || index > DataCount) return "00";
  if (binary_) return HexAt(index);
  if (elf_) return Holds(index - 1) ? HexAt(index) : "00";
  const std::int32_t at = index - 1;
  const RecordSpan* span = SpanHolding(at);
  if (span == nullptr) return "00";
  return lines_[span->line].substr(
      span->dataColumn + 2 * static_cast<std::size_t>(at - span->start), 2);
}

const TCH_Hex::RecordSpan* TCH_Hex::SpanHolding(std::int32_t address) const {
  // The last span starting at or before the address is the only one that can hold it.
  auto after =
      std::upper_bound(spans_.begin(), spans_.end(), address,
                       [](std::int32_t value, const RecordSpan& s) { return value < s.start; });
  if (after == spans_.begin()) return nullptr;
  const RecordSpan& span = *std::prev(after);
  return address < span.start + span.length ? &span : nullptr;
}

bool TCH_Hex::Holds(std::int32_t address) const {
  return SpanHolding(address) != nullptr;
}

std::int32_t TCH_Hex::HeldCount(std::int32_t limit) const {
  std::int32_t count = 0;
  for (const RecordSpan& span : spans_) {
    count += std::max(0, std::min(span.start + span.length, limit) - span.start);
  }
  return count;
}

std::optional<std::pair<std::uint32_t, std::uint32_t>> TCH_Hex::DataBeyond(
    std::int32_t limit) const {
  for (const RecordSpan& span : spans_) {
    const std::int32_t end = span.start + span.length;
    if (end <= limit) continue;
    const std::int32_t first = std::max(span.start, limit);
    return std::pair{static_cast<std::uint32_t>(first), static_cast<std::uint32_t>(end - 1)};
  }
  return std::nullopt;
}

std::uint8_t TCH_Hex::CollectRecord(std::string_view line) {
  return SumOfRecordBytes(line);
}

}  // namespace orovorirur
