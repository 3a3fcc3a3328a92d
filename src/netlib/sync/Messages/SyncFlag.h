#pragma once

#include <cstdint>

namespace AppSync::Messages {

// Bit flags steering one Sync exchange.
enum class SyncFlag : int32_t {
  None = 0,
  Create = 1,
  Chose = 2,
  Force = 4,
  Login = 16,
  SyncFail = 32,
  VersionUpdate = 256,
  CheckOut = 512,
};

constexpr SyncFlag operator|(SyncFlag a, SyncFlag b) {
  return static_cast<SyncFlag>(static_cast<int32_t>(a) | static_cast<int32_t>(b));
}

}  // namespace AppSync::Messages
