#pragma once

#include <string>
#include <string_view>

namespace game {

// The JSON text of the save tree and of its records, in the save file's exact form.
//
// ToJson<T> and FromJson<T> exist for All_Data (the save file), AuthData (the "authData"
// setting), User_Data, Option_Data and every concrete record in them. FromJson builds a
// whole new tree or throws, so a failed read leaves nothing half made:
//  - JsonSerializationError for text that is not JSON or does not fit the format,
//    including "Cannot determine the concrete type of AdData." / "...DailyResetData." and
//    "Expected array at path: user.DR";
//  - the money parser's own error for a money field that is not valid money text.
class SaveJson {
 public:
  template <class T>
  static std::string ToJson(const T& record);
  template <class T>
  static T FromJson(std::string_view text);
};

}  // namespace game
