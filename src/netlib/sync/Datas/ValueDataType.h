#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "netlib/common/CustomStringEnumConverter.h"
#include "netlib/common/EnumMembers.h"

namespace AppSync::Datas {

// The named keys of the value store; an entry's id is the member's name.
enum class ValueDataType : int32_t {
  None = 0,
  ResetChargeDate = 1,
  CreateReward = 2,
  Attendance = 3,
  VipPass = 100,
};

constexpr auto EnumMembers(ValueDataType) {
  using enum ValueDataType;
  return std::to_array<Pallomir::Common::EnumMember<ValueDataType>>(
      {{None, "None"},
       {ResetChargeDate, "ResetChargeDate"},
       {CreateReward, "CreateReward"},
       {Attendance, "Attendance"},
       {VipPass, "VipPass"}});
}

inline std::string KeyOf(ValueDataType type) {
  return Pallomir::Common::CustomStringEnumConverter::WriteJson(type);
}

}  // namespace AppSync::Datas
