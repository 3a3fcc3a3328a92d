#pragma once

#include <span>
#include <string_view>
#include <type_traits>

namespace Pallomir::Common {

template <class E>
struct EnumMember {
  E value;
  std::string_view name;
};

// An enum lists its members once, next to its declaration, through a function
// found by argument-dependent lookup:
//
//   enum class RankingStandardType { None = 0, My = 1, Top = 2, Page = 3 };
//   constexpr auto EnumMembers(RankingStandardType) {
//     using enum RankingStandardType;
//     return std::to_array<Pallomir::Common::EnumMember<RankingStandardType>>(
//         {{None, "None"}, {My, "My"}, {Top, "Top"}, {Page, "Page"}});
//   }
//
// Names are what CustomStringEnumConverter writes and reads.
template <class E>
concept NamedEnum = std::is_enum_v<E> && requires(E e) {
  EnumMembers(e);
};

template <NamedEnum E>
constexpr auto MembersOf() {
  return EnumMembers(E{});
}

}  // namespace Pallomir::Common
