#pragma once

#include <string>

namespace NetClient {

// Which game server a client talks to: the key names its data directory, and a debug
// environment sends plain JSON bodies with the debug header.
struct ServerEnvironment {
  std::string Key;
  bool IsDebug = false;

  static ServerEnvironment Dev() { return {"dev", true}; }
  static ServerEnvironment Live() { return {"live", false}; }
};

}  // namespace NetClient
