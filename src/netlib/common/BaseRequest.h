#pragma once

namespace Pallomir::Common {

// The base of every request body; a request without members of its own is "{}".
struct BaseRequest {
  virtual ~BaseRequest() = default;
  template <class V>
  void Fields(V&) {}
};

}  // namespace Pallomir::Common
