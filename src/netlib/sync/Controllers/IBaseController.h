#pragma once

#include <string>
#include <string_view>

namespace AppSync::Controllers {

// What the user model needs of every controller: its text form and its name, which is
// both its file suffix and its key in the server's copy.
class IBaseController {
 public:
  virtual ~IBaseController() = default;
  virtual std::string Serialize() = 0;
  // Replaces the content; a text that cannot be read throws and keeps the old content.
  virtual void Deserialize(std::string_view json) = 0;
  virtual void CheckInit() = 0;
  virtual const std::string& Name() const = 0;
};

}  // namespace AppSync::Controllers
