#include "engine/AtomicFile.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <limits>
#include <mutex>
#include <stdexcept>
#include <string>

#include <fmt/format.h>

namespace engine {
namespace {

std::mutex g_hookMutex;
AtomicFile::FaultHook g_hook;
std::atomic<unsigned> g_counter{0};

[[noreturn]] void Fail(std::string_view what, const std::filesystem::path& path, int err) {
  throw std::runtime_error(
      fmt::format("Cannot write file {}: {} ({})", path.string(), what, std::strerror(err)));
}

void RunHook(AtomicFile::Step step, const std::filesystem::path& target) {
  AtomicFile::FaultHook hook;
  {
    std::lock_guard lock(g_hookMutex);
    hook = g_hook;
  }
  if (hook) hook(step, target);
}

void WriteAll(int fd, std::string_view bytes, const std::filesystem::path& target) {
  const char* p = bytes.data();
  size_t left = bytes.size();
  while (left > 0) {
    ssize_t n = ::write(fd, p, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      Fail("write", target, errno);
    }
    p += n;
    left -= static_cast<size_t>(n);
  }
}

// Closes the descriptor and removes the temporary file unless the write got through.
class TempFile {
 public:
  explicit TempFile(std::filesystem::path path) : path_(std::move(path)) {}
  ~TempFile() {
    if (fd_ >= 0) ::close(fd_);
    if (!committed_) ::unlink(path_.c_str());
  }
  TempFile(const TempFile&) = delete;
  TempFile& operator=(const TempFile&) = delete;

  int fd_ = -1;
  bool committed_ = false;
  std::filesystem::path path_;
};

}  // namespace

bool AtomicFile::IsTempName(std::string_view fileName) {
  return fileName.substr(0, kTempPrefix.size()) == kTempPrefix;
}

bool AtomicFile::IsAbandonedTempName(std::string_view fileName) {
  if (!IsTempName(fileName)) return false;
  // "<prefix><target>-<pid>-<count>": the target may hold dashes, so read from the end.
  auto number = [](std::string_view digits, long long& out) {
    if (digits.empty() || digits.size() > 18) return false;
    out = 0;
    for (char c : digits) {
      if (c < '0' || c > '9') return false;
      out = out * 10 + (c - '0');
    }
    return true;
  };
  std::string_view rest = fileName.substr(kTempPrefix.size());
  const size_t countAt = rest.rfind('-');
  if (countAt == std::string_view::npos) return true;
  const size_t pidAt = rest.rfind('-', countAt == 0 ? 0 : countAt - 1);
  long long count = 0, pid = 0;
  if (pidAt == std::string_view::npos || pidAt >= countAt ||
      !number(rest.substr(countAt + 1), count) ||
      !number(rest.substr(pidAt + 1, countAt - pidAt - 1), pid) || pid <= 0 ||
      pid > std::numeric_limits<pid_t>::max()) {
    // Ours by its prefix, but no writer of this form could still be finishing it.
    return true;
  }
  const auto writer = static_cast<pid_t>(pid);
  if (writer == ::getpid()) return true;
  // A process we may not signal is alive all the same.
  return ::kill(writer, 0) != 0 && errno == ESRCH;
}

void AtomicFile::SetFaultHookForTesting(FaultHook hook) {
  std::lock_guard lock(g_hookMutex);
  g_hook = std::move(hook);
}

void AtomicFile::Write(const std::filesystem::path& target, std::string_view bytes) {
  std::filesystem::path dir = target.parent_path();
  if (dir.empty()) dir = ".";
  // Unique per process and call, so two writers never share a temporary file; a stale one
  // from a crashed run that reused this process id is stepped over.
  std::filesystem::path tempPath;
  int fd = -1;
  for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
    tempPath = dir / fmt::format("{}{}-{}-{}", kTempPrefix, target.filename().string(), ::getpid(),
                                 g_counter.fetch_add(1));
    fd = ::open(tempPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0 && errno != EEXIST) break;
  }
  if (fd < 0) Fail("create temporary file", target, errno);
  TempFile temp(tempPath);
  temp.fd_ = fd;
  WriteAll(temp.fd_, bytes, target);
  RunHook(Step::AfterWrite, target);
  if (::fsync(temp.fd_) != 0) Fail("fsync", target, errno);
  fd = temp.fd_;
  temp.fd_ = -1;
  if (::close(fd) != 0) Fail("close", target, errno);
  RunHook(Step::BeforeRename, target);
  if (::rename(temp.path_.c_str(), target.c_str()) != 0) Fail("rename", target, errno);
  temp.committed_ = true;
  // Without syncing the directory the rename itself may be lost on power failure.
  int dirFd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dirFd < 0) Fail("open directory", target, errno);
  int rc = ::fsync(dirFd);
  int err = errno;
  ::close(dirFd);
  if (rc != 0 && err != EINVAL) Fail("fsync directory", target, err);
}

}  // namespace engine
