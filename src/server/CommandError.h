#pragma once

#include <stdexcept>
#include <string>

#include "netlib/common/ErrorType.h"

namespace server {

// Thrown by a handler to answer with an error code and a short text.
class CommandError : public std::runtime_error {
 public:
  CommandError(AppSync::ErrorType code, const std::string& message)
      : std::runtime_error(message), code_(code) {}
  AppSync::ErrorType Code() const { return code_; }

 private:
  AppSync::ErrorType code_;
};

}  // namespace server
