#pragma once

#include <signal.h>

namespace server {

// SIGINT and SIGTERM taken by a thread of their own, so a service's shutdown is an
// ordinary call rather than work inside a signal handler. Made before any thread starts
// (threads inherit the blocked set).
class StopSignals {
 public:
  StopSignals() {
    sigemptyset(&signals_);
    sigaddset(&signals_, SIGINT);
    sigaddset(&signals_, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &signals_, nullptr);
  }
  // Blocks until one arrives; returns its number.
  int Wait() {
    int received = 0;
    sigwait(&signals_, &received);
    return received;
  }

 private:
  sigset_t signals_;
};

}  // namespace server
