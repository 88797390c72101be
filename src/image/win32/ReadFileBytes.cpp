#include <windows.h>

#include "image/FileBytes.h"
#include "os/win32/WinText.h"

namespace orovorirur {

namespace {

class FileHandle {
 public:
  explicit FileHandle(HANDLE handle) : handle_(handle) {}
  ~FileHandle() {
    if (handle_ != INVALID_HANDLE_VALUE) ::CloseHandle(handle_);
  }
  FileHandle(const FileHandle&) = delete;
  FileHandle& operator=(const FileHandle&) = delete;
  HANDLE Get() const { return handle_; }

 private:
  HANDLE handle_;
};

}  // namespace

FileBytes ReadFileBytes(const std::filesystem::path& path, std::size_t maxBytes) {
  FileBytes result;
  // The path's own wide characters: a folder name outside the user's code page opens too.
  const FileHandle file(::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                      OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (file.Get() == INVALID_HANDLE_VALUE) {
    result.error = win32::LastErrorCode();
    return result;
  }
  char chunk[64 * 1024];
  for (;;) {
    DWORD got = 0;
    if (!::ReadFile(file.Get(), chunk, sizeof chunk, &got, nullptr)) {
      result.error = win32::LastErrorCode();
      result.bytes.clear();
      return result;
    }
    if (got == 0) break;
    if (got > maxBytes - result.bytes.size()) {
      result.error = std::make_error_code(std::errc::file_too_large);
      result.bytes.clear();
      return result;
    }
    result.bytes.append(chunk, got);
  }
  return result;
}

}  // namespace orovorirur
