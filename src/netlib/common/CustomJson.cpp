#include "netlib/common/CustomJson.h"

namespace Pallomir::Common {

nlohmann::json CustomJson::Parse(std::string_view text) {
  try {
    return nlohmann::json::parse(text.begin(), text.end());
  } catch (const nlohmann::json::exception& e) {
    throw JsonReadError(std::string("Invalid JSON: ") + e.what());
  }
}

}  // namespace Pallomir::Common
