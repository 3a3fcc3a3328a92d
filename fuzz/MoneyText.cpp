// Money text as it arrives from save files and tables: parsing must either succeed or fail
// with its documented errors, and the display text of a parsed value must parse back to the
// same display text.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/ArgumentError.h"
#include "core/CustomNumeric.h"
#include "core/Decimal.h"
#include "core/Extensions.h"

namespace {

// The arithmetic on a parsed value may overflow the decimal range or meet a zero divisor or
// an unrepresentable suffix index; those are errors, never crashes.
void Exercise(const game::CustomNumeric& n) {
  try {
    game::CustomNumeric sum = n + n;
    (void)(sum - n);
    (void)(n * 1.5f).ToString();
    (void)(n / 3.0f).ToString();
    (void)(n / sum);
    (void)(n < sum);
  } catch (const game::DecimalOverflowError&) {
  } catch (const game::DivideByZeroError&) {
  } catch (const std::runtime_error&) {
    // "Alpha index out of bounds" for wrapped suffixes, "cn2 bigger than cn1" for negatives.
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  game::CustomNumeric parsed;
  try {
    parsed = game::Extensions::ToNumeric(text);
  } catch (const game::ArgumentError&) {
    return 0;
  }
  std::string shown = parsed.ToString();
  std::string again = game::Extensions::ToNumeric(shown).ToString();
  if (again != shown) __builtin_trap();
  if (game::Extensions::ToNumeric(shown).AlphaIndex() != parsed.AlphaIndex()) __builtin_trap();
  Exercise(parsed);
  return 0;
}
