#include "netlib/common/RequestHandler.h"

#include <stdexcept>
#include <utility>

namespace Pallomir::Client {

void RequestHandler::Send(const std::string& command, Pallomir::Common::MessageObject data) {
  if (!SendBefore.Empty()) SendBefore.Invoke(command);
  if (client_ == nullptr) throw std::logic_error("RequestHandler has no client");
  client_->Send(command, std::move(data));
}

}  // namespace Pallomir::Client
