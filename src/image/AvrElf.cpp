#include "image/AvrElf.h"

#include <algorithm>
#include <array>
#include <cstdio>

#include "image/Elf32.h"

namespace orovorirur {

namespace {

constexpr std::uint16_t kMachineAvr = 83;  // EM_AVR
constexpr std::uint32_t kArchitectureMask = 0x7F;
// avr1, avr2, avr25 and avr4 code uses only instructions the ATmega8 (avr4) has; 0 names none.
constexpr std::array<std::uint32_t, 5> kAtmega8Architectures{0, 1, 2, 25, 4};

constexpr std::uint64_t kRamOffset = 0x800000;
constexpr std::uint64_t kEepromOffset = 0x810000;
constexpr std::uint64_t kFuseOffset = 0x820000;
constexpr std::uint64_t kLockOffset = 0x830000;
constexpr std::uint64_t kSignatureOffset = 0x840000;
constexpr std::uint64_t kRegionEnd = 0x850000;
constexpr std::uint32_t kFuseBytes = 2;
// avr-libc stores the signature lowest byte first: 0x07 0x93 0x1E is the ATmega8's 1E 93 07.
constexpr std::array<std::uint8_t, 3> kAtmega8SignatureBytes{0x07, 0x93, 0x1E};

// "0x0200", "0x810000": at least four upper-case digits.
std::string Hex(std::uint64_t value) {
  std::string digits;
  do {
    digits.insert(digits.begin(), "0123456789ABCDEF"[value & 0xF]);
    value >>= 4;
  } while (value != 0);
  if (digits.size() < 4) digits.insert(0, 4 - digits.size(), '0');
  return "0x" + digits;
}

std::string Range(std::uint64_t first, std::uint64_t end) {
  return Hex(first) + ".." + Hex(end - 1);
}

std::optional<AvrElfImage> Refuse(std::string& why, std::string reason) {
  why = std::move(reason);
  return std::nullopt;
}

// Sorts the pieces and finds the first two that overlap; empty when none do.
std::string SortAndFindOverlap(std::vector<ImagePiece>& pieces, std::string_view memory) {
  std::sort(pieces.begin(), pieces.end(),
            [](const ImagePiece& a, const ImagePiece& b) { return a.address < b.address; });
  for (std::size_t i = 1; i < pieces.size(); ++i) {
    const std::uint64_t previousEnd =
        pieces[i - 1].address + std::uint64_t{pieces[i - 1].bytes.size()};
    if (pieces[i].address < previousEnd) {
      return "two segments overlap in " + std::string(memory) + " at " + Hex(pieces[i].address);
    }
  }
  return {};
}

}  // namespace

std::optional<AvrElfImage> ReadAvrElf(std::string_view file, std::string& why) {
  const auto program = ReadElf32(file, why);
  if (!program) return std::nullopt;
  if (program->machine != kMachineAvr) {
    return Refuse(why, "it is an ELF file for machine " + std::to_string(program->machine) +
                           ", not for an AVR (83)");
  }
  const std::uint32_t architecture = program->flags & kArchitectureMask;
  if (std::find(kAtmega8Architectures.begin(), kAtmega8Architectures.end(), architecture) ==
      kAtmega8Architectures.end()) {
    return Refuse(why, "it was built for avr" + std::to_string(architecture) +
                           " chips, whose instructions the ATmega8 (avr4) lacks");
  }
  AvrElfImage image;
  std::optional<std::vector<std::uint8_t>> signature;
  for (const ElfLoadSegment& segment : program->segments) {
    const std::uint64_t first = segment.loadAddress;
    const std::uint64_t end = first + segment.bytes.size();
    const std::vector<std::uint8_t> bytes(segment.bytes.begin(), segment.bytes.end());
    const auto inside = [&](std::uint64_t from, std::uint64_t to) {
      return first >= from && first < to;
    };
    if (inside(0, kRamOffset)) {
      if (end > kElfFlashBytes) {
        return Refuse(why, "it holds flash data at " +
                               Range(std::max(first, std::uint64_t{kElfFlashBytes}), end) +
                               ", past the ATmega8's 8 KB flash");
      }
      image.flash.push_back({static_cast<std::uint32_t>(first), bytes});
    } else if (inside(kRamOffset, kEepromOffset)) {
      return Refuse(why,
                    "it loads bytes into RAM at " + Hex(first) + ", which no programmer writes");
    } else if (inside(kEepromOffset, kFuseOffset)) {
      if (end > kEepromOffset + kElfEepromBytes) {
        return Refuse(why,
                      "it holds EEPROM data at " +
                          Range(std::max(first, kEepromOffset + kElfEepromBytes) - kEepromOffset,
                                end - kEepromOffset) +
                          ", past the ATmega8's 512-byte EEPROM");
      }
      image.eeprom.push_back({static_cast<std::uint32_t>(first - kEepromOffset), bytes});
    } else if (inside(kFuseOffset, kLockOffset)) {
      if (end > kFuseOffset + kFuseBytes) {
        return Refuse(why, "it holds " + std::to_string(end - kFuseOffset) +
                               " fuse bytes; the ATmega8 has 2 (low, high)");
      }
      for (std::uint64_t a = first; a < end; ++a) {
        (a == kFuseOffset ? image.low : image.high) = bytes[a - first];
      }
    } else if (inside(kLockOffset, kSignatureOffset)) {
      if (end > kLockOffset + 1) {
        return Refuse(why, "it holds " + std::to_string(end - kLockOffset) +
                               " lock bytes; the ATmega8 has 1");
      }
      image.lock = bytes[0];
    } else if (inside(kSignatureOffset, kRegionEnd)) {
      if (first == kSignatureOffset) signature = bytes;
    } else {
      return Refuse(why, "it holds bytes at " + Hex(first) + ", in none of the ATmega8's memories");
    }
  }
  if (signature &&
      (signature->size() != kAtmega8SignatureBytes.size() ||
       !std::equal(signature->begin(), signature->end(), kAtmega8SignatureBytes.begin()))) {
    std::string bytes;
    for (auto b = signature->rbegin(); b != signature->rend(); ++b) {
      char text[4];
      std::snprintf(text, sizeof text, " %02X", *b);
      bytes += text;
    }
    return Refuse(why, "it was built for the chip with signature" + bytes +
                           ", not for the ATmega8 (1E 93 07)");
  }
  if (std::string overlap = SortAndFindOverlap(image.flash, "the flash"); !overlap.empty()) {
    return Refuse(why, "it has " + overlap);
  }
  if (std::string overlap = SortAndFindOverlap(image.eeprom, "the EEPROM"); !overlap.empty()) {
    return Refuse(why, "it has " + overlap);
  }
  return image;
}

}  // namespace orovorirur
