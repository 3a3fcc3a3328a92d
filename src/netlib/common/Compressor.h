#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "netlib/common/Bytes.h"

namespace Pallomir::Common {

// zlib-format deflate (header, default level, Adler-32 trailer) carried as Base64.
class Compressor {
 public:
  // A small body must not be able to exhaust memory when inflated.
  static constexpr size_t kMaxInflatedBytes = size_t{64} * 1024 * 1024;

  static std::string Compress(std::string_view content);

  // Throws std::runtime_error for bad Base64, a damaged or truncated stream, or
  // a stream that inflates past `maxBytes`. Invalid UTF-8 becomes U+FFFD.
  static std::string DeCompress(std::string_view content, size_t maxBytes = kMaxInflatedBytes);

  // The raw steps, without Base64 and text decoding.
  static Bytes Deflate(std::string_view bytes);
  static std::string Inflate(std::string_view bytes, size_t maxBytes = kMaxInflatedBytes);
};

}  // namespace Pallomir::Common
