/*
 * Moves raw bytes between vector and text-view form.
 */
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace Pallomir::Common {

using Bytes = std::vector<std::uint8_t>;

// The view borrows the vector's storage and dangles once that is reallocated or destroyed.
inline std::string_view AsText(const Bytes& bytes) {
  return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

inline Bytes ToBytes(std::string_view text) {
  return Bytes(text.begin(), text.end());
}

}  // namespace Pallomir::Common
