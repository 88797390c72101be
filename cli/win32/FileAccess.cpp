#include "cli/FileAccess.h"

#include <windows.h>

#include <random>
#include <string>

namespace orovorirur::cli {

bool CanReplaceFile(const std::filesystem::path& path) {
  // Opening it for writing (without changing it) asks the file's permissions and whether
  // another program holds it.
  const HANDLE file = ::CreateFileW(path.c_str(), GENERIC_WRITE,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  ::CloseHandle(file);
  return true;
}

bool CanCreateFilesIn(const std::filesystem::path& folder) {
  // Windows permissions are lists that only an attempt reads right: a file is made and removed.
  std::random_device random;
  const std::filesystem::path probe =
      folder / (L".orovorirur-" + std::to_wstring(random()) + L".tmp");
  const HANDLE file = ::CreateFileW(probe.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                    FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  ::CloseHandle(file);
  return true;
}

}  // namespace orovorirur::cli
