#pragma once

#include <cstdint>

#include "netlib/common/CustomJson.h"
#include "netlib/sync/Messages/SyncFlag.h"

namespace AppSync::Messages {

// The flag set of a Sync request or reply, carried as one integer under "_FS".
struct SyncFlagValue {
  SyncFlag Flag = SyncFlag::None;

  int32_t FlagSerialize() const { return static_cast<int32_t>(Flag); }
  void SetFlagSerialize(int32_t value) { Flag = static_cast<SyncFlag>(value); }

  // True when any bit of checkFlag is set.
  bool IsFlag(SyncFlag checkFlag) const {
    return (static_cast<int32_t>(Flag) & static_cast<int32_t>(checkFlag)) != 0;
  }
  void AddFlag(SyncFlag checkFlag) { Flag = Flag | checkFlag; }

  template <class V>
  void Fields(V& v) {
    int32_t raw = FlagSerialize();
    v("_FS", raw);
    SetFlagSerialize(raw);
  }
};

}  // namespace AppSync::Messages
