// Stage layout files: a broken one must be reported by file and field, not leave a floor
// that fails later or bring the game down.
#include <cstdint>
#include <string>
#include <string_view>

#include "scenes/StageLayoutError.h"
#include "scenes/StageLayoutReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  try {
    game::StageLayoutReader::Parse(text, "stages/Fuzz.json");
  } catch (const game::StageLayoutError&) {
  }
  return 0;
}
