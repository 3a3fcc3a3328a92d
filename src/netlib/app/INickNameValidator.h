#pragma once

#include <string>

namespace NetClient {

// Decides whether a proposed nickname may be put to the server at all.
class INickNameValidator {
 public:
  virtual ~INickNameValidator() = default;
  virtual bool OnValidate(const std::string& nickName) = 0;
};

}  // namespace NetClient
