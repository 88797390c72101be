#include "cli/FileAccess.h"

#include <unistd.h>

namespace orovorirur::cli {

bool CanReplaceFile(const std::filesystem::path& path) {
  return ::access(path.c_str(), W_OK) == 0;
}

bool CanCreateFilesIn(const std::filesystem::path& folder) {
  return ::access(folder.c_str(), W_OK | X_OK) == 0;
}

}  // namespace orovorirur::cli
