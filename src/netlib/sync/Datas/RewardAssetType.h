/*
 * Lists the reward kinds with their JSON names; a kind without a row in EnumMembers is written as
 * its number.
 */
#pragma once

#include <array>
#include <cstdint>

#include "netlib/common/EnumMembers.h"

namespace AppSync::Datas {

enum class RewardAssetType : int32_t { None = 0, Gacha = 1 };

constexpr auto EnumMembers(RewardAssetType) {
  using enum RewardAssetType;
  return std::to_array<Pallomir::Common::EnumMember<RewardAssetType>>(
      {{None, "None"}, {Gacha, "Gacha"}});
}

}  // namespace AppSync::Datas
