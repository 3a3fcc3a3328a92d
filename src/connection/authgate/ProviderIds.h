#pragma once

#include <string_view>

namespace AuthGate {

// How the authentication service names its providers in provider entries and
// credentials, and its own entry that every account carries.
namespace ProviderIds {
inline constexpr std::string_view kGoogle = "google.com";
inline constexpr std::string_view kApple = "apple.com";
inline constexpr std::string_view kService = "firebase";
}  // namespace ProviderIds

}  // namespace AuthGate
