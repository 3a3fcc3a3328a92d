#pragma once

// The orvessa-server executable run as a process of its own on a free loopback port, as a
// deployment runs it: for the tests and benchmarks of several servers on one database.

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "server/ChildProcess.h"
#include "server/ScratchDir.h"

namespace harness {

class ServerProcess {
 public:
  // Starts `exe` with `flags` (besides the host, the port and the data directory) and
  // waits for its start-up line. Throws std::runtime_error with the server's output when it
  // does not start.
  ServerProcess(const std::string& exe, const std::vector<std::string>& flags) {
    std::vector<std::string> args{
        exe, "--host", "127.0.0.1", "--port", "0", "--data-dir", (dir_.Path() / "data").string()};
    args.insert(args.end(), flags.begin(), flags.end());
    // The server stops with its starter.
    pid_ = SpawnLogged(args, LogPath(), SIGTERM);
    WaitForPort();
  }
  ~ServerProcess() { Stop(); }
  ServerProcess(const ServerProcess&) = delete;
  ServerProcess& operator=(const ServerProcess&) = delete;

  int Port() const { return port_; }
  // The --data-dir it was given.
  std::filesystem::path DataDir() const { return dir_.Path() / "data"; }
  // Everything the server wrote.
  std::string Output() const {
    std::ifstream in(LogPath());
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }

 private:
  std::filesystem::path LogPath() const { return dir_.Path() / "server.log"; }

  void WaitForPort() {
    const std::string marker = " listening on 127.0.0.1:";
    for (int i = 0; i < 3000; ++i) {
      std::string text = Output();
      size_t at = text.find(marker);
      if (at != std::string::npos && text.find('\n', at) != std::string::npos) {
        port_ = std::stoi(text.substr(at + marker.size()));
        return;
      }
      int status = 0;
      if (::waitpid(pid_, &status, WNOHANG) == pid_) {
        pid_ = -1;
        throw std::runtime_error("orvessa-server stopped at start:\n" + text);
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    Stop();
    throw std::runtime_error("orvessa-server wrote no start-up line:\n" + Output());
  }

  void Stop() { StopChild(pid_, SIGTERM); }

  ScratchDir dir_{"server"};
  pid_t pid_ = -1;
  int port_ = 0;
};

}  // namespace harness
