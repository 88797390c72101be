#pragma once
// Reads a whole file into memory, keeping the operating system's reason when it cannot.

#include <cstddef>
#include <filesystem>
#include <string>
#include <system_error>

namespace orovorirur {

struct FileBytes {
  std::string bytes;
  std::error_code error;  // set when the file could not be opened or read
};

// Files are read whole; one larger than `maxBytes` (or an endless device) fails as too large.
inline constexpr std::size_t kMaxFileBytes = std::size_t{64} << 20;
FileBytes ReadFileBytes(const std::filesystem::path& path, std::size_t maxBytes = kMaxFileBytes);

// "Cannot open file "<path>". <reason>": the text the error handler shows.
std::string CannotOpenText(const std::filesystem::path& path, const std::error_code& error);

}  // namespace orovorirur
