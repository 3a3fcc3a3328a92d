#pragma once

#include <cstddef>
#include <string_view>

namespace Pallomir::Common {

// What a nickname may be, for the client that proposes one and the server that checks it:
// 1 to 64 ASCII letters, digits, "-" and "_". The game proposes its user id first (28
// characters) and then GUIDs (36), and both must pass; nothing that could upset a file
// name, a log line or a display can.
class NickNameRule {
 public:
  static constexpr size_t kMaxChars = 64;

  static bool IsValid(std::string_view nickName);
};

}  // namespace Pallomir::Common
