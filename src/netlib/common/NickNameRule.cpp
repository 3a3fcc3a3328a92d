#include "netlib/common/NickNameRule.h"

#include <algorithm>

namespace Pallomir::Common {

bool NickNameRule::IsValid(std::string_view nickName) {
  if (nickName.empty() || nickName.size() > kMaxChars) return false;
  return std::all_of(nickName.begin(), nickName.end(), [](char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '_';
  });
}

}  // namespace Pallomir::Common
