#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

#include "netlib/common/ErrorType.h"
#include "netlib/common/StaticHook.h"

namespace AppSync {

// A rule failure of the sync library. Constructing one announces it at once
// through OnLogicException, before it is thrown, so the game hears of it even when
// the code that made it catches it again.
class LogicException : public std::runtime_error {
 public:
  using Hook = Pallomir::Common::StaticHook<const LogicException&>;

  LogicException(AppSync::ErrorType errorType, std::string errorMessage);
  LogicException(AppSync::ErrorType errorType, int32_t itemId, std::string errorMessage);

  int32_t ErrorCode;
  AppSync::ErrorType ErrorType;
  std::string ErrorMessage;
  int32_t ErrorParam1 = 0;

  // Subscribers hold the Subscription; it unregisters when it goes.
  static Hook& OnLogicException();

 private:
  void Announce() const;
};

}  // namespace AppSync
