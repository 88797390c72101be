#include "image/CH_Hex.h"

#include <algorithm>

#include "image/FileBytes.h"
#include "image/HexRecord.h"
#include "image/HexText.h"
#include "image/TextLines.h"

namespace orovorirur {

std::error_code TCH_Hex::LoadFromFile(const std::filesystem::path& path) {
  const FileBytes file = ReadFileBytes(path);
  if (file.error) return file.error;
  LoadFromText(file.bytes);
  return {};
}

bool TCH_Hex::LoadFromText(std::string_view text) {
  Clear();
  lines_ = SplitTextLines(text);
  if (Parse()) return true;
  Clear();
  return false;
}

void TCH_Hex::Clear() {
  AddressWidth = 0;
  DataCount = 0;
  Data.clear();
  lines_.clear();
  spans_.clear();
}

bool TCH_Hex::Parse() {
  if (lines_.size() < 2) return false;
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    const auto record = ParseHexRecord(lines_[i]);
    if (!record) return false;
    if (AddressWidth == 0) AddressWidth = record->addressWidth;
    if (record->addressWidth != AddressWidth) return false;
    if (record->type == kEndOfFileRecord) break;
    if (record->type != kDataRecord || record->count == 0) return false;
    if (record->address > static_cast<std::uint64_t>(kMaxDataCount - record->count)) return false;
    spans_.push_back(
        {static_cast<std::int32_t>(record->address), record->count, i, record->dataColumn});
  }

  std::sort(spans_.begin(), spans_.end(),
            [](const RecordSpan& a, const RecordSpan& b) { return a.start < b.start; });
  for (std::size_t i = 1; i < spans_.size(); ++i) {
    if (spans_[i].start < spans_[i - 1].start + spans_[i - 1].length) return false;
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
  const std::int32_t at = index - 1;
  // The last span starting at or before the index is the only one that can hold it.
  auto after =
      std::upper_bound(spans_.begin(), spans_.end(), at,
                       [](std::int32_t value, const RecordSpan& s) { return value < s.start; });
  if (after == spans_.begin()) return "00";
  const RecordSpan& span = *std::prev(after);
  if (at >= span.start + span.length) return "00";
  return lines_[span.line].substr(span.dataColumn + 2 * static_cast<std::size_t>(at - span.start),
                                  2);
}

std::uint8_t TCH_Hex::CollectRecord(std::string_view line) {
  return SumOfRecordBytes(line);
}

}  // namespace orovorirur
