#include "image/ReplaceFile.h"

#include <windows.h>

#include <random>
#include <string>

#include "os/win32/WinText.h"

namespace orovorirur {
namespace {

std::error_code LastError() {
  return win32::LastErrorCode();
}

std::error_code WriteAll(HANDLE file, std::span<const std::uint8_t> bytes) {
  while (!bytes.empty()) {
    const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1u << 20));
    DWORD written = 0;
    if (!::WriteFile(file, bytes.data(), chunk, &written, nullptr)) return LastError();
    bytes = bytes.subspan(written);
  }
  return {};
}

// The temporary file: closed and removed unless it was moved into place.
class TemporaryFile {
 public:
  TemporaryFile() = default;
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;
  ~TemporaryFile() {
    Close();
    if (!path_.empty()) ::DeleteFileW(path_.c_str());
  }

  std::error_code Create(const std::filesystem::path& target) {
    const std::filesystem::path folder =
        target.has_parent_path() ? target.parent_path() : std::filesystem::path(".");
    std::random_device random;
    for (int attempt = 0; attempt < 100; ++attempt) {
      const std::filesystem::path candidate = folder / (L"." + target.filename().wstring() + L"." +
                                                        std::to_wstring(random()) + L".tmp");
      handle_ = ::CreateFileW(candidate.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
      if (handle_ != INVALID_HANDLE_VALUE) {
        path_ = candidate;
        return {};
      }
      if (::GetLastError() != ERROR_FILE_EXISTS) return LastError();
    }
    return std::make_error_code(std::errc::file_exists);
  }

  std::error_code Write(std::span<const std::uint8_t> bytes) { return WriteAll(handle_, bytes); }

  std::error_code FlushAndClose() {
    if (!::FlushFileBuffers(handle_)) return LastError();
    const HANDLE handle = handle_;
    handle_ = INVALID_HANDLE_VALUE;
    if (!::CloseHandle(handle)) return LastError();
    return {};
  }

  // An existing target is replaced keeping its attributes and permissions (ReplaceFileW). A new
  // one, or one ReplaceFileW cannot handle (it leaves both files as they were then), is the
  // temporary file renamed over it.
  std::error_code MoveTo(const std::filesystem::path& target) {
    if (::ReplaceFileW(target.c_str(), path_.c_str(), nullptr, REPLACEFILE_IGNORE_MERGE_ERRORS,
                       nullptr, nullptr)) {
      path_.clear();
      return {};
    }
    if (!::MoveFileExW(path_.c_str(), target.c_str(),
                       MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
      return LastError();
    }
    path_.clear();
    return {};
  }

 private:
  void Close() {
    if (handle_ != INVALID_HANDLE_VALUE) ::CloseHandle(handle_);
    handle_ = INVALID_HANDLE_VALUE;
  }

  HANDLE handle_ = INVALID_HANDLE_VALUE;
  std::filesystem::path path_;
};

// When no temporary file can be made beside the target (a folder the user may not write to, with
// a file in it the user may), the only way left is to rewrite the file where it is.
std::error_code RewriteInPlace(const std::filesystem::path& target,
                               std::span<const std::uint8_t> bytes) {
  const HANDLE file = ::CreateFileW(target.c_str(), GENERIC_WRITE, 0, nullptr, TRUNCATE_EXISTING,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return LastError();
  std::error_code result = WriteAll(file, bytes);
  if (!result && !::FlushFileBuffers(file)) result = LastError();
  if (!::CloseHandle(file) && !result) result = LastError();
  return result;
}

bool IsWritableFile(const std::filesystem::path& target) {
  const DWORD attributes = ::GetFileAttributesW(target.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY) &&
         !(attributes & FILE_ATTRIBUTE_READONLY);
}

}  // namespace

std::error_code WriteFileReplacing(const std::filesystem::path& target,
                                   std::span<const std::uint8_t> bytes) {
  // A folder is never replaced by a file (ReplaceFileW would not say no everywhere).
  const DWORD attributes = ::GetFileAttributesW(target.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
    return win32::ErrorCode(ERROR_ACCESS_DENIED);
  }
  TemporaryFile temporary;
  if (auto error = temporary.Create(target)) {
    if (error == win32::ErrorCode(ERROR_ACCESS_DENIED) && IsWritableFile(target)) {
      return RewriteInPlace(target, bytes);
    }
    return error;
  }
  if (auto error = temporary.Write(bytes)) return error;
  if (auto error = temporary.FlushAndClose()) return error;
  return temporary.MoveTo(target);
}

}  // namespace orovorirur
