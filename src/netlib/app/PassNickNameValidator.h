#pragma once

#include <string>

#include "netlib/app/INickNameValidator.h"

namespace NetClient {

// Leaves every proposal to the server's check.
class PassNickNameValidator : public INickNameValidator {
 public:
  bool OnValidate(const std::string& /*nickName*/) override { return true; }
};

}  // namespace NetClient
