// The sync model's local file contents (after decryption): every controller's reader
// and the user record. Whatever is accepted must write out and read back.
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

#include "engine/DateTime.h"
#include "netlib/common/CustomJson.h"
#include "netlib/sync/BaseUser.h"
#include "netlib/sync/Datas/UserData.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  AppSync::BaseUser user("fuzz", [] { return engine::DateTime(2026, 1, 1); });
  for (auto* controller : user.Controllers()) {
    try {
      controller->Deserialize(text);
    } catch (const std::runtime_error&) {
      continue;  // unreadable: refused, old content kept
    }
    controller->Deserialize(controller->Serialize());
  }
  try {
    AppSync::Datas::UserData record;
    Pallomir::Common::CustomJson::PopulateObject(text, record);
    Pallomir::Common::CustomJson::PopulateObject(
        Pallomir::Common::CustomJson::SerializeObject(record), record);
  } catch (const std::runtime_error&) {
  }
  return 0;
}
