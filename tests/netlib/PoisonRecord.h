#pragma once

// A request record whose writer fails: posting it takes the client's worker down.

#include <stdexcept>

#include "netlib/common/CustomJson.h"

namespace harness {

struct Poison {};

}  // namespace harness

template <>
struct Pallomir::Common::JsonConverter<harness::Poison> {
  static nlohmann::ordered_json Write(const harness::Poison&) {
    throw std::runtime_error("poisoned");
  }
  static void Read(const nlohmann::json&, harness::Poison&) {}
};
