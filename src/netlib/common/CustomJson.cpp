/*
 * Turns JSON text into a tree and rethrows the library's exceptions as JsonReadError, so callers
 * handle one error family. The limited overload also counts what is being built and aborts the
 * parse by throwing from its callback.
 */
#include "netlib/common/CustomJson.h"

namespace Pallomir::Common {

nlohmann::json CustomJson::Parse(std::string_view text) {
  try {
    return nlohmann::json::parse(text.begin(), text.end());
  } catch (const nlohmann::json::exception& e) {
    throw JsonReadError(std::string("Invalid JSON: ") + e.what());
  }
}

nlohmann::json CustomJson::Parse(std::string_view text, const JsonLimits& limits) {
  using Event = nlohmann::json::parse_event_t;
  size_t elements = 0;
  // The parser asks before it creates a container, so a budget refused here is
  // never allocated; `depth` counts the containers already open.
  auto check = [&](int depth, Event event, nlohmann::json&) {
    switch (event) {
      case Event::object_start:
      case Event::array_start:
        // With maxDepth 2, `[[1]]` passes at depths 0 and 1; a third bracket arrives at depth 2
        // and is refused.
        if (static_cast<size_t>(depth) >= limits.maxDepth) {
          throw JsonLimitError("JSON nests deeper than " + std::to_string(limits.maxDepth));
        }
        [[fallthrough]];
      case Event::value:
        // `{"a":[1,2]}` counts four: the object, the array, 1 and 2. Keys and closing events add
        // nothing.
        if (++elements > limits.maxElements) {
          throw JsonLimitError("JSON holds more than " + std::to_string(limits.maxElements) +
                               " values");
        }
        break;
      default:
        break;
    }
    return true;
  };
  try {
    return nlohmann::json::parse(text.begin(), text.end(), check);
  } catch (const nlohmann::json::exception& e) {
    // JsonLimitError is no nlohmann exception, so it passes this handler unchanged.
    throw JsonReadError(std::string("Invalid JSON: ") + e.what());
  }
}

}  // namespace Pallomir::Common
