#pragma once

#include <atomic>

namespace Pallomir::Common {

// Written by the HTTP client's settings on the main thread, read from any thread.
class Platform {
 public:
  static bool IsDebugMode() { return Flag().load(); }
  static void SetDebugMode(bool value) { Flag().store(value); }

 private:
  static std::atomic<bool>& Flag() {
    static std::atomic<bool> flag{false};
    return flag;
  }
};

}  // namespace Pallomir::Common
