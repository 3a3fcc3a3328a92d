#pragma once

#include <string>
#include <utility>

#include "netlib/app/IChannelProvider.h"

namespace NetClient {

// A chat channel fixed when the client is built.
class StringChannelProvider : public App::IChannelProvider {
 public:
  explicit StringChannelProvider(std::string channel) : channel_(std::move(channel)) {}
  std::string Channel() const override { return channel_; }

 private:
  std::string channel_;
};

}  // namespace NetClient
