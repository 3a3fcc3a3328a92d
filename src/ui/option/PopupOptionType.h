#pragma once

#include <string_view>

namespace game {

// The kinds of the options screen's small pop-ups; the name goes to analytics.
enum class PopupOptionType {
  Quality = 1,
  Save = 2,
  Load = 3,
  Login = 4,
  Post = 5,
  LoginAlert = 6,
  Logout = 7
};

std::string_view NameOf(PopupOptionType type);

}  // namespace game
