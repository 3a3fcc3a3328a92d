#pragma once

#include "engine/DateTime.h"
#include "netlib/common/CustomJson.h"

namespace AppSync::Messages {

// The base of every recorded change: when it was made. The maker passes its clock's
// "now"; a message built without one (to be read from JSON) starts at the zero time.
struct BaseMessage {
  engine::DateTime MakeTime;

  BaseMessage() = default;
  explicit BaseMessage(engine::DateTime makeTime) : MakeTime(makeTime) {}
  virtual ~BaseMessage() = default;
  BaseMessage(const BaseMessage&) = default;
  BaseMessage& operator=(const BaseMessage&) = default;

  template <class V>
  void Fields(V& v) {
    v("MakeTime", MakeTime);
  }
};

}  // namespace AppSync::Messages
