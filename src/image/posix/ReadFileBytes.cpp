#include "image/FileBytes.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace orovorirur {
namespace {

class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : fd_(fd) {}
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  ~FileDescriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  int Get() const { return fd_; }

 private:
  int fd_;
};

std::error_code LastError() {
  return {errno, std::generic_category()};
}

}  // namespace

FileBytes ReadFileBytes(const std::filesystem::path& path, std::size_t maxBytes) {
  FileBytes result;
  const FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (file.Get() < 0) {
    result.error = LastError();
    return result;
  }
  // A directory opens but cannot be read (EISDIR): that surfaces here.
  char chunk[64 * 1024];
  for (;;) {
    const ssize_t got = ::read(file.Get(), chunk, sizeof chunk);
    if (got == 0) break;
    if (got < 0) {
      if (errno == EINTR) continue;
      result.error = LastError();
      result.bytes.clear();
      return result;
    }
    if (static_cast<std::size_t>(got) > maxBytes - result.bytes.size()) {
      result.error = std::make_error_code(std::errc::file_too_large);
      result.bytes.clear();
      return result;
    }
    result.bytes.append(chunk, static_cast<std::size_t>(got));
  }
  return result;
}

}  // namespace orovorirur
