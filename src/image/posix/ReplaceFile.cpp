#include "image/ReplaceFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <random>
#include <string>

namespace orovorirur {
namespace {

std::error_code LastError() {
  return {errno, std::generic_category()};
}

// The temporary file: closed and removed unless it was renamed into place.
class TemporaryFile {
 public:
  TemporaryFile() = default;
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;
  ~TemporaryFile() {
    CloseFd();
    if (!path_.empty()) ::unlink(path_.c_str());
  }

  std::error_code Create(const std::filesystem::path& target) {
    const std::filesystem::path folder =
        target.has_parent_path() ? target.parent_path() : std::filesystem::path(".");
    std::random_device random;
    for (int attempt = 0; attempt < 100; ++attempt) {
      const std::filesystem::path candidate =
          folder / ("." + target.filename().string() + "." + std::to_string(random()) + ".tmp");
      fd_ = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
      if (fd_ >= 0) {
        path_ = candidate;
        return {};
      }
      if (errno != EEXIST) return LastError();
    }
    return std::make_error_code(std::errc::file_exists);
  }

  std::error_code WriteAll(std::span<const std::uint8_t> bytes) {
    while (!bytes.empty()) {
      const ssize_t written = ::write(fd_, bytes.data(), bytes.size());
      if (written < 0) {
        if (errno == EINTR) continue;
        return LastError();
      }
      bytes = bytes.subspan(static_cast<std::size_t>(written));
    }
    return {};
  }

  // Permissions of an existing target carry over; a new file gets the usual ones (umask).
  void CopyModeFrom(const std::filesystem::path& target) {
    struct stat status {};
    if (::stat(target.c_str(), &status) == 0 && S_ISREG(status.st_mode)) {
      ::fchmod(fd_, status.st_mode & 07777);
    }
  }

  std::error_code SyncAndClose() {
    if (::fsync(fd_) != 0) return LastError();
    const int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0) return LastError();
    return {};
  }

  std::error_code RenameTo(const std::filesystem::path& target) {
    if (::rename(path_.c_str(), target.c_str()) != 0) return LastError();
    path_.clear();
    return {};
  }

 private:
  void CloseFd() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }

  int fd_ = -1;
  std::filesystem::path path_;
};

std::filesystem::path FollowLink(const std::filesystem::path& target) {
  std::error_code error;
  if (!std::filesystem::is_symlink(target, error)) return target;
  const std::filesystem::path resolved = std::filesystem::weakly_canonical(target, error);
  return error ? target : resolved;
}

// Makes the rename itself durable; a failure here no longer risks the data.
void SyncFolder(const std::filesystem::path& target) {
  const std::filesystem::path folder =
      target.has_parent_path() ? target.parent_path() : std::filesystem::path(".");
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

// When no temporary file can be made beside the target (a folder the user may not write to, with
// a file in it the user may), the only way left is to rewrite the file where it is.
std::error_code RewriteInPlace(const std::filesystem::path& target,
                               std::span<const std::uint8_t> bytes) {
  const int fd = ::open(target.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
  if (fd < 0) return LastError();
  std::error_code result;
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      result = LastError();
      break;
    }
    bytes = bytes.subspan(static_cast<std::size_t>(written));
  }
  if (!result && ::fsync(fd) != 0) result = LastError();
  if (::close(fd) != 0 && !result) result = LastError();
  return result;
}

bool IsWritableFile(const std::filesystem::path& target) {
  struct stat status {};
  return ::stat(target.c_str(), &status) == 0 && S_ISREG(status.st_mode) &&
         ::access(target.c_str(), W_OK) == 0;
}

}  // namespace

std::error_code WriteFileReplacing(const std::filesystem::path& requested,
                                   std::span<const std::uint8_t> bytes) {
  const std::filesystem::path target = FollowLink(requested);
  TemporaryFile temporary;
  if (auto error = temporary.Create(target)) {
    const bool folder_refused =
        error == std::errc::permission_denied || error == std::errc::operation_not_permitted;
    if (folder_refused && IsWritableFile(target)) return RewriteInPlace(target, bytes);
    return error;
  }
  temporary.CopyModeFrom(target);
  if (auto error = temporary.WriteAll(bytes)) return error;
  if (auto error = temporary.SyncAndClose()) return error;
  if (auto error = temporary.RenameTo(target)) return error;
  SyncFolder(target);
  return {};
}

}  // namespace orovorirur
