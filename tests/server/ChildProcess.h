#pragma once

#include <fcntl.h>
#include <grp.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace harness {

// Who a child process runs as, when the starter is root.
struct ChildUser {
  uid_t uid;
  gid_t gid;
};

// Starts the program `args[0]` with no input and its output and errors in `log`. With
// `deathSignal` the child is sent it when the thread that started it ends, so a crashed
// test leaves nothing running. Started by root with `as`, the child runs as that user and
// owns the log. Throws std::runtime_error when it cannot start.
inline pid_t SpawnLogged(const std::vector<std::string>& args, const std::filesystem::path& log,
                         int deathSignal, std::optional<ChildUser> as = std::nullopt) {
  std::vector<char*> argv;
  for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  int out = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (out < 0) throw std::runtime_error("cannot write " + log.string());
  const bool switchUser = as && ::getuid() == 0;
  if (switchUser && ::fchown(out, as->uid, as->gid) != 0) {
    ::close(out);
    throw std::runtime_error("cannot give " + log.string() + " away");
  }
  const pid_t parent = ::getpid();
  const pid_t pid = ::fork();
  if (pid == 0) {
    // Only async-signal-safe calls until the exec.
    if (switchUser &&
        (::setgroups(0, nullptr) != 0 || ::setgid(as->gid) != 0 || ::setuid(as->uid) != 0)) {
      ::_exit(126);
    }
    // After the change of user, which would clear it.
    if (deathSignal != 0) {
      ::prctl(PR_SET_PDEATHSIG, deathSignal);
      if (::getppid() != parent) ::_exit(126);
    }
    int null = ::open("/dev/null", O_RDONLY);
    ::dup2(null, 0);
    ::dup2(out, 1);
    ::dup2(out, 2);
    ::execv(argv[0], argv.data());
    ::_exit(127);
  }
  ::close(out);
  if (pid < 0) throw std::runtime_error("cannot fork " + args[0]);
  return pid;
}

// Sends a started child `signal` and waits for it to end, killing it after ten seconds;
// `pid` is -1 afterwards. Nothing to do for -1.
inline void StopChild(pid_t& pid, int signal) {
  if (pid <= 0) return;
  ::kill(pid, signal);
  int status = 0;
  for (int i = 0; i < 500; ++i) {
    if (::waitpid(pid, &status, WNOHANG) != 0) {
      pid = -1;
      return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  ::kill(pid, SIGKILL);
  ::waitpid(pid, &status, 0);
  pid = -1;
}

}  // namespace harness
