#pragma once

#include <string>

namespace App {

// Gives the chat channel the client posts to and reads from.
class IChannelProvider {
 public:
  virtual ~IChannelProvider() = default;
  virtual std::string Channel() const = 0;
};

}  // namespace App
