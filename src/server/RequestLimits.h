#pragma once

#include <cstddef>

#include "netlib/common/CustomJson.h"

namespace server {

// What one command may make the server hold: the JSON its body inflates to, and
// what the reader may build from that JSON. Sized for the largest request a real
// client sends, with room to spare, so that no request costs more than a few
// times its inflated size.
struct RequestLimits {
  size_t maxInflatedBytes = 0;
  Pallomir::Common::JsonLimits json;

  // The longest wire body that can carry maxInflatedBytes: deflate adds a few
  // bytes a block, each Base64 layer a third, the cipher one block.
  constexpr size_t MaxWireBytes() const { return maxInflatedBytes * 2 + 1024; }

  // The nickname and time commands: one short text at most.
  static constexpr RequestLimits Small() { return {4 * 1024, {8, 64}}; }
  // The table downloads: a list of up to a few hundred table names.
  static constexpr RequestLimits TableNames() { return {16 * 1024, {8, 1024}}; }
  // Sync: the client's whole journal (at most 2,048 entries of a few hundred bytes
  // each, five values apiece) with the game's save text inside one of them.
  static constexpr RequestLimits Sync() { return {4 * 1024 * 1024, {16, 32 * 1024}}; }
};

}  // namespace server
