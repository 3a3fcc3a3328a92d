// The library's JSON reader over records shaped like the protocol's replies.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "netlib/common/BaseNotify.h"
#include "netlib/common/CustomJson.h"

namespace {

enum class Season : int32_t { None = 0, Settings = 1, Proceeding = 2 };
constexpr auto EnumMembers(Season) {
  using enum Season;
  return std::to_array<Pallomir::Common::EnumMember<Season>>(
      {{None, "None"}, {Settings, "Settings"}, {Proceeding, "Proceeding"}});
}

struct Entry {
  uint64_t G = 0;
  int32_t T = 0;
  bool A = false;
  float S = 0;
  std::optional<engine::DateTime> D;
  std::string O;
  Season State = Season::None;
  template <class V>
  void Fields(V& v) {
    v("G", G);
    v("T", T);
    v("A", A);
    v("S", S);
    v("D", D);
    v("O", O);
    v("SS", State, Pallomir::Common::JsonOption::EnumName);
  }
};

struct Reply : Pallomir::Common::BaseNotify {
  int64_t U = 0;
  std::vector<Entry> GL;
  std::shared_ptr<Entry> CU;
  std::vector<std::vector<int32_t>> Days;
  template <class V>
  void Fields(V& v) {
    BaseNotify::Fields(v);
    v("U", U);
    v("GL", GL);
    v("CU", CU);
    v("Days", Days);
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  try {
    auto reply = Pallomir::Common::CustomJson::DeserializeObject<Reply>(text);
    // Whatever was read must write back out.
    (void)Pallomir::Common::CustomJson::SerializeObject(reply);
  } catch (const Pallomir::Common::JsonReadError&) {
  } catch (const std::invalid_argument&) {
    // A by-name member can hold a number that names no member; writing refuses it.
  }
  return 0;
}
