// Feeds the save reader arbitrary text. A text it refuses must fail with one of its
// documented errors; a text it takes must write back to a text that reads back and writes
// the same again, or a save the game writes could be one it cannot load.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "core/ArgumentError.h"
#include "data/All_Data.h"
#include "data/JsonSerializationError.h"
#include "data/SaveJson.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  game::All_Data tree;
  try {
    tree = game::SaveJson::FromJson<game::All_Data>(text);
  } catch (const game::JsonSerializationError&) {
    return 0;
  } catch (const game::ArgumentError&) {  // money text
    return 0;
  }
  const std::string once = game::SaveJson::ToJson(tree);
  const std::string twice = game::SaveJson::ToJson(game::SaveJson::FromJson<game::All_Data>(once));
  if (once != twice) std::abort();
  return 0;
}
