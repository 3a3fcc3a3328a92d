// The save file as it lies on disk: Base64 of AES-CBC over the save JSON. A file that
// does not decrypt, parse or name a player must be refused with an error the loader sets
// aside, never crash the game at start.
#include <cstdint>
#include <stdexcept>
#include <string_view>

#include "data/DataManager.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  try {
    game::DataManager::DecodeSave(text);
  } catch (const std::invalid_argument&) {  // empty cipher text
  } catch (const std::runtime_error&) {     // Base64, AES, JSON, money text, no player
  }
  return 0;
}
