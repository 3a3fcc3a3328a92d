/*
 * Defines the shared "nobody" user and the blank test that decides whether a user id counts as
 * signed in.
 */
#include "connection/authgate/UserInfo.h"

#include <algorithm>
#include <cctype>

namespace AuthGate {

const UserInfo UserInfo::Invalid{};

bool IsBlank(const std::string& text) {
  // An empty text passes because all_of holds for an empty range. The cast is needed as isspace is
  // undefined for negative char values.
  return std::all_of(text.begin(), text.end(),
                     [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; });
}

}  // namespace AuthGate
