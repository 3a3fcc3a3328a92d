#include "netlib/common/LogicException.h"

#include <utility>

namespace AppSync {

LogicException::LogicException(AppSync::ErrorType errorType, std::string errorMessage)
    : LogicException(errorType, 0, std::move(errorMessage)) {}

LogicException::LogicException(AppSync::ErrorType errorType, int32_t itemId,
                               std::string errorMessage)
    : std::runtime_error(errorMessage),
      ErrorCode(static_cast<int32_t>(errorType)),
      ErrorType(errorType),
      ErrorMessage(std::move(errorMessage)),
      ErrorParam1(itemId) {
  Announce();
}

LogicException::Hook& LogicException::OnLogicException() {
  static Hook hook;
  return hook;
}

void LogicException::Announce() const {
  OnLogicException().Invoke(*this);
}

}  // namespace AppSync
