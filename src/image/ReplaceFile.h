#pragma once
// Writes a file so that a failure never destroys what was there: the bytes go to a temporary file
// in the target's folder, which is flushed to disk and then renamed over the target.

#include <cstdint>
#include <filesystem>
#include <span>
#include <system_error>

namespace orovorirur {

// On failure the target is as it was, no temporary file is left, and the operating system's
// reason is returned. A symbolic link is followed: the file it points to is replaced. An existing
// target keeps its permissions. Only when the folder refuses a temporary file but the target
// itself is writable is the target rewritten in place (the one case without that guarantee).
std::error_code WriteFileReplacing(const std::filesystem::path& target,
                                   std::span<const std::uint8_t> bytes);

}  // namespace orovorirur
