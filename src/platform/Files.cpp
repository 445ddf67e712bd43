/*
 * Replaces files whole and reads them whole through POSIX calls. A write resolves symbolic links,
 * fills a temp file beside the real target, flushes it, renames it over the target and then
 * flushes the folder. Once the temp file is open, a failure up to the rename removes it and is
 * reported from errno. A read checks the size against its cap before and after reading.
 */
#include "platform/Files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

namespace idle {

namespace {

std::string folder_of(const std::string& path) {
  auto parent = std::filesystem::path(path).parent_path();
  return parent.empty() ? std::string(".") : parent.string();
}

bool fail(std::string* error, int* error_code, const std::string& what) {
  // Copied first, since building the text below may change errno.
  const int code = errno;
  if (error_code) *error_code = code;
  if (error) *error = what + ": " + std::strerror(code);
  return false;
}

}  // namespace

std::string temp_path(const std::string& path) {
  return path + "." + std::to_string(::getpid()) + ".tmp";
}

std::string write_target(const std::string& path) {
  std::filesystem::path at(path);
  // As many links as the kernel itself follows before it gives up.
  for (int hops = 0; hops < 40; ++hops) {
    struct stat st {};
    if (::lstat(at.c_str(), &st) != 0) {
      // Nothing has this name yet: a new file, or the target of a dangling link, which the write
      // will create.
      if (errno == ENOENT) return at.string();
      return {};
    }
    if (!S_ISLNK(st.st_mode)) return at.string();
    std::error_code ec;
    const std::filesystem::path next = std::filesystem::read_symlink(at, ec);
    if (ec) {
      errno = ec.value();
      return {};
    }
    // A relative link counts from the folder that holds it: /a/b pointing to c/d leads to /a/c/d.
    at = next.is_absolute() ? next : at.parent_path() / next;
  }
  errno = ELOOP;
  return {};
}

bool write_file_atomic(const std::string& link_or_path, std::string_view data, std::string* error,
                       int* error_code) {
  // Renaming over a link would replace the link with a plain file and leave the file it
  // points to behind for ever.
  const std::string path = write_target(link_or_path);
  if (path.empty()) return fail(error, error_code, "resolve " + link_or_path);
  // Built from the resolved path, so both names lie in one folder; rename cannot cross file
  // systems.
  const std::string tmp = temp_path(path);
  const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return fail(error, error_code, "open " + tmp);
  const char* p = data.data();
  std::size_t left = data.size();
  while (left > 0) {
    const ssize_t n = ::write(fd, p, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      // close and unlink may overwrite errno, so the code of the failed write is kept for fail().
      const int saved = errno;
      ::close(fd);
      ::unlink(tmp.c_str());
      errno = saved;
      return fail(error, error_code, "write " + tmp);
    }
    // write may take fewer bytes than asked; the loop goes on with the rest.
    p += n;
    left -= static_cast<std::size_t>(n);
  }
  // The data must be on disk before the rename, or a power loss could leave the target's name on
  // an incomplete file.
  if (::fsync(fd) != 0) {
    const int saved = errno;
    ::close(fd);
    ::unlink(tmp.c_str());
    errno = saved;
    return fail(error, error_code, "fsync " + tmp);
  }
  if (::close(fd) != 0) {
    const int saved = errno;
    ::unlink(tmp.c_str());
    errno = saved;
    return fail(error, error_code, "close " + tmp);
  }
  if (::rename(tmp.c_str(), path.c_str()) != 0) {
    const int saved = errno;
    ::unlink(tmp.c_str());
    errno = saved;
    return fail(error, error_code, "rename " + tmp);
  }
  // Make the rename itself durable.
  const int dir = ::open(folder_of(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
  return true;
}

ReadResult read_file(const std::string& path, std::size_t max_bytes) {
  ReadResult r;
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    r.status = errno == ENOENT ? ReadStatus::missing : ReadStatus::error;
    return r;
  }
  struct stat st {};
  // The status is still its default, error, so a folder or a device is reported that way.
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return r;
  }
  if (static_cast<std::uint64_t>(st.st_size) > max_bytes) {
    ::close(fd);
    r.status = ReadStatus::too_large;
    return r;
  }
  r.data.resize(static_cast<std::size_t>(st.st_size));
  std::size_t got = 0;
  for (;;) {
    if (got == r.data.size()) {
      // The file may have grown since fstat; read on, but never past the cap.
      if (r.data.size() >= max_bytes + 1) break;
      // With a cap of 100 and 100 bytes read, the buffer grows to 101: a 101st byte proves the
      // file too large, a read of 0 that it fits.
      r.data.resize(std::min<std::size_t>(r.data.size() * 2 + 4096, max_bytes + 1));
    }
    const ssize_t n = ::read(fd, r.data.data() + got, r.data.size() - got);
    if (n < 0) {
      if (errno == EINTR) continue;
      ::close(fd);
      r.data.clear();
      return r;
    }
    if (n == 0) break;
    got += static_cast<std::size_t>(n);
  }
  ::close(fd);
  // Cuts off the unused tail, which is also there when the file shrank after fstat.
  r.data.resize(got);
  if (got > max_bytes) {
    r.data.clear();
    r.status = ReadStatus::too_large;
    return r;
  }
  r.status = ReadStatus::ok;
  return r;
}

bool file_exists(const std::string& path) {
  // With an error code passed in, a failed lookup gives false instead of throwing.
  std::error_code ec;
  return std::filesystem::exists(path, ec);
}

}  // namespace idle
