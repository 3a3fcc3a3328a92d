#pragma once

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/TempDir.h"

namespace engine::testing {

// A directory that refuses writes the way a player's disk can: read-only, or full. Without
// root the permission bits make it read-only; root ignores them, so as root a small tmpfs
// is mounted on it instead (read-only, or filled up). Where neither is possible Unavailable()
// says why, and the test skips with that reason. Allow() makes it take writes again.
class ScratchDisk {
 public:
  enum class Kind { ReadOnly, Full };

  explicit ScratchDisk(Kind kind) : kind_(kind) {
    if (kind_ == Kind::ReadOnly && ::geteuid() != 0) {
      ::chmod(Path().c_str(), 0555);
      chmodded_ = true;
    } else if (!Mount()) {
      return;
    }
    if (kind_ == Kind::Full) Fill();
    if (TakesWrites()) {
      unavailable_ = "the directory still takes writes";
      Allow();
    }
  }
  ~ScratchDisk() {
    Allow();
    if (mounted_) ::umount2(Path().c_str(), MNT_DETACH);
  }
  ScratchDisk(const ScratchDisk&) = delete;
  ScratchDisk& operator=(const ScratchDisk&) = delete;

  const std::filesystem::path& Path() const { return dir_.Path(); }
  const std::optional<std::string>& Unavailable() const { return unavailable_; }

  // Writable again, with room: the next save may get through.
  void Allow() {
    if (chmodded_) ::chmod(Path().c_str(), 0755);
    chmodded_ = false;
    if (mounted_ && kind_ == Kind::ReadOnly) {
      ::mount("tmpfs", Path().c_str(), "tmpfs", MS_REMOUNT, "size=1m");
    }
    std::error_code ec;
    std::filesystem::remove(Path() / kFiller, ec);
  }

 private:
  static constexpr const char* kFiller = "filler";

  bool Mount() {
    // A mount namespace of this process's own, where the kernel allows one, so that a test
    // that dies leaves no mount behind; otherwise the mount is undone by the destructor.
    static const bool privateNamespace = [] {
      if (::unshare(CLONE_NEWNS) != 0) return false;
      return ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
    }();
    (void)privateNamespace;
    const unsigned long flags = kind_ == Kind::ReadOnly ? MS_RDONLY : 0;
    const char* size = kind_ == Kind::ReadOnly ? "size=1m" : "size=64k";
    if (::mount("tmpfs", Path().c_str(), "tmpfs", flags, size) != 0) {
      const int err = errno;
      const std::string why = kind_ == Kind::Full
                                  ? "a full disk is a small tmpfs"
                                  : "running as root, permission bits stop no write";
      unavailable_ = why + ", and a tmpfs cannot be mounted here (" + std::strerror(err) + ")";
      return false;
    }
    mounted_ = true;
    return true;
  }

  void Fill() const {
    int fd = ::open((Path() / kFiller).c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (fd < 0) return;
    std::vector<char> block(4096, 'x');
    while (::write(fd, block.data(), block.size()) > 0) {
    }
    ::close(fd);
  }

  bool TakesWrites() const {
    const std::filesystem::path probe = Path() / "probe";
    int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
    if (fd < 0) return false;
    const bool wrote = ::write(fd, "x", 1) == 1 && ::fsync(fd) == 0;
    ::close(fd);
    ::unlink(probe.c_str());
    return wrote;
  }

  Kind kind_;
  TempDir dir_;
  bool chmodded_ = false;
  bool mounted_ = false;
  std::optional<std::string> unavailable_;
};

}  // namespace engine::testing
