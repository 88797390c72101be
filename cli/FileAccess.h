#pragma once
// Whether a file can be written before a long read is spent on it.

#include <filesystem>

namespace orovorirur::cli {

// The existing file `path` may be replaced by this user.
bool CanReplaceFile(const std::filesystem::path& path);
// This user may create files in `folder`.
bool CanCreateFilesIn(const std::filesystem::path& folder);

}  // namespace orovorirur::cli
