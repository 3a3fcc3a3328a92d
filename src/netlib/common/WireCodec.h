#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "netlib/common/Compressor.h"

namespace Pallomir::Common {

// The game-server body outside debug mode, shared by the client and the server:
// Base64(AES(Base64(zlib(UTF-8 JSON)))) under the library's key pair, all ASCII.
class WireCodec {
 public:
  static std::string Encode(std::string_view json);

  // NUL characters at either end are dropped first (a reply buffer may be padded
  // with them). Throws std::invalid_argument for an empty body and
  // std::runtime_error for any layer that does not decode, including a body that
  // inflates past `maxInflatedBytes`.
  static std::string Decode(std::string_view body,
                            size_t maxInflatedBytes = Compressor::kMaxInflatedBytes);
};

}  // namespace Pallomir::Common
