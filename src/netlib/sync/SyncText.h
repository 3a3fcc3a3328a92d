#pragma once

#include <string>
#include <string_view>

#include "engine/DateTime.h"

namespace AppSync {

// Small text helpers shared by the records and controllers.
class SyncText {
 public:
  static std::string ReplaceAll(std::string text, std::string_view from, std::string_view to);
  // True for an empty text or one of white space only.
  static bool IsNullOrWhiteSpace(std::string_view text);
  // The general date-and-time form used in messages and texts shown to people
  // ("MM/dd/yyyy HH:mm:ss", the invariant culture's), so the same instant reads the
  // same on every device and on the server.
  static std::string GeneralDate(const engine::DateTime& time);
};

}  // namespace AppSync
