#pragma once

#include <pwd.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <libpq-fe.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "server/ChildProcess.h"
#include "server/PgConnection.h"

namespace harness {

// A throw-away PostgreSQL cluster for one test process: initdb into a fresh
// temporary directory, a server that listens on a Unix socket in that directory
// only, stopped and removed when the process ends. The server dies with the
// process that started it even when that one crashes (it is told to by the
// kernel), so a failed run leaves no server behind. As root it runs as the
// "postgres" user (or "nobody"), since PostgreSQL refuses to run as root.
//
// Shared() starts it from the calling thread; the kernel ends the server when that
// thread ends, so start it from the main thread.
class PostgresCluster {
 public:
  // The process's cluster, started on first use. Throws std::runtime_error saying
  // why it cannot start (binaries missing, initdb or the server failing), every
  // time it is asked for after a failed start.
  static PostgresCluster& Shared() {
    static std::once_flag once;
    static std::unique_ptr<PostgresCluster> cluster;
    static std::exception_ptr failure;
    std::call_once(once, [] {
      try {
        cluster.reset(new PostgresCluster());
      } catch (...) {
        failure = std::current_exception();
      }
    });
    if (failure) std::rethrow_exception(failure);
    return *cluster;
  }

  ~PostgresCluster() { Stop(); }
  PostgresCluster(const PostgresCluster&) = delete;
  PostgresCluster& operator=(const PostgresCluster&) = delete;

  // The URI of a database on this cluster.
  std::string Uri(const std::string& database) const {
    return "postgresql:///" + database + "?host=" + dir_.string() + "&user=postgres";
  }

  // A new, empty UTF-8 database; its URI.
  std::string CreateDatabase() {
    static std::atomic<int> made{0};
    std::string name = "test_" + std::to_string(++made);
    server::PgConnection admin(Uri("postgres"), Soon());
    admin.Exec(("CREATE DATABASE " + name + " ENCODING 'UTF8' TEMPLATE template0").c_str());
    return Uri(name);
  }

  const std::filesystem::path& Directory() const { return dir_; }

 private:
  static server::Deadline Soon() {
    return std::chrono::steady_clock::now() + std::chrono::seconds(30);
  }

  PostgresCluster() {
    auto bin = FindBinaries();
    RemoveStaleClusters();
    std::string pattern = (std::filesystem::temp_directory_path() /
                           ("orvessa-pg-" + std::to_string(::getpid()) + "-XXXXXX"))
                              .string();
    if (::mkdtemp(pattern.data()) == nullptr)
      throw std::runtime_error("PostgreSQL test cluster: cannot make " + pattern);
    dir_ = pattern;
    try {
      ChooseUser();
      if (::chown(dir_.c_str(), uid_, gid_) != 0 && ::getuid() == 0) {
        throw std::runtime_error("PostgreSQL test cluster: cannot give " + dir_.string() +
                                 " to the server's user");
      }
      auto data = dir_ / "data";
      int rc = Run({bin / "initdb", "-D", data.string(), "-U", "postgres", "-A", "trust", "-E",
                    "UTF8", "--locale=C", "--no-sync", "--no-instructions"},
                   dir_ / "initdb.log", false);
      if (rc != 0)
        throw std::runtime_error("PostgreSQL test cluster: initdb failed:\n" + Tail("initdb.log"));
      server_ =
          Spawn({bin / "postgres", "-D", data.string(), "-c", "listen_addresses=", "-c",
                 "unix_socket_directories=" + dir_.string(), "-c", "unix_socket_permissions=0700",
                 "-c", "fsync=off", "-c", "synchronous_commit=off", "-c", "full_page_writes=off",
                 "-c", "max_connections=300", "-c", "shared_buffers=32MB"},
                dir_ / "postgres.log", true);
      WaitReady();
    } catch (...) {
      Stop();
      throw;
    }
  }

  static std::filesystem::path FindBinaries() {
    std::filesystem::path best;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator("/usr/lib/postgresql", ec)) {
      auto bin = entry.path() / "bin";
      if (std::filesystem::exists(bin / "initdb") && std::filesystem::exists(bin / "postgres") &&
          (best.empty() || std::stoi(entry.path().filename().string()) >
                               std::stoi(best.parent_path().filename().string()))) {
        best = bin;
      }
    }
    if (best.empty()) {
      throw std::runtime_error(
          "PostgreSQL server binaries not found under /usr/lib/postgresql/*/bin: install the "
          "Debian package postgresql (scripts/setup does)");
    }
    return best;
  }

  // Clusters of test processes that died before they could remove their own.
  static void RemoveStaleClusters() {
    std::error_code ec;
    for (const auto& entry :
         std::filesystem::directory_iterator(std::filesystem::temp_directory_path(), ec)) {
      std::string name = entry.path().filename().string();
      if (!name.starts_with("orvessa-pg-")) continue;
      int pid = std::atoi(name.c_str() + 11);
      if (pid > 0 && ::kill(pid, 0) != 0 && errno == ESRCH)
        std::filesystem::remove_all(entry.path(), ec);
    }
  }

  void ChooseUser() {
    uid_ = ::getuid();
    gid_ = ::getgid();
    if (uid_ != 0) return;
    for (const char* name : {"postgres", "nobody"}) {
      if (passwd* pw = ::getpwnam(name)) {
        uid_ = pw->pw_uid;
        gid_ = pw->pw_gid;
        return;
      }
    }
    throw std::runtime_error(
        "PostgreSQL test cluster: running as root and no unprivileged user (postgres, nobody) "
        "to run the server as");
  }

  // Starts a program as the cluster's user with its output in `log`.
  pid_t Spawn(const std::vector<std::string>& args, const std::filesystem::path& log,
              bool dieWithParent) const {
    try {
      return SpawnLogged(args, log, dieWithParent ? SIGQUIT : 0, ChildUser{uid_, gid_});
    } catch (const std::runtime_error& e) {
      throw std::runtime_error(std::string("PostgreSQL test cluster: ") + e.what());
    }
  }

  int Run(const std::vector<std::string>& args, const std::filesystem::path& log,
          bool dieWithParent) const {
    pid_t pid = Spawn(args, log, dieWithParent);
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }

  void WaitReady() {
    std::string conninfo = "host=" + dir_.string() + " dbname=postgres user=postgres";
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (std::chrono::steady_clock::now() < until) {
      int status = 0;
      if (::waitpid(server_, &status, WNOHANG) == server_) {
        server_ = -1;
        throw std::runtime_error("PostgreSQL test cluster: the server stopped at start:\n" +
                                 Tail("postgres.log"));
      }
      if (PQping(conninfo.c_str()) == PQPING_OK) return;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    throw std::runtime_error("PostgreSQL test cluster: the server did not start within 60 s:\n" +
                             Tail("postgres.log"));
  }

  std::string Tail(const char* log) const {
    std::ifstream in(dir_ / log);
    std::stringstream s;
    s << in.rdbuf();
    std::string text = s.str();
    return text.size() > 4000 ? text.substr(text.size() - 4000) : text;
  }

  void Stop() {
    // An immediate shutdown: nothing of a throw-away cluster is worth a checkpoint.
    StopChild(server_, SIGQUIT);
    if (!dir_.empty()) {
      std::error_code ec;
      std::filesystem::remove_all(dir_, ec);
    }
  }

  std::filesystem::path dir_;
  uid_t uid_ = 0;
  gid_t gid_ = 0;
  pid_t server_ = -1;
};

}  // namespace harness
