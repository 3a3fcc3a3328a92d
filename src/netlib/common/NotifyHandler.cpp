#include "netlib/common/NotifyHandler.h"

#include <stdexcept>

namespace Pallomir::Client {

bool NotifyHandler::Response(const Executors::ActionData& data) {
  if (client_ == nullptr) throw std::logic_error("NotifyHandler has no client");
  return client_->GlobalNotify(data);
}

Pallomir::Common::MessageObject NotifyHandler::Deserialize(const std::string&,
                                                           std::span<const uint8_t>) {
  throw std::logic_error("Not implemented");
}

}  // namespace Pallomir::Client
