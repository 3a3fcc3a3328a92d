#pragma once

#include <string>

#include "netlib/common/CallbackList.h"
#include "netlib/common/IHttpClient.h"
#include "netlib/common/MessageObject.h"

namespace Pallomir::Client {

// The base of a protocol's request sender (its proxy).
class RequestHandler {
 public:
  virtual ~RequestHandler() = default;

  void SetClient(IHttpClient* client) { client_ = client; }
  IHttpClient* client() const { return client_; }

  // Raised with the command name on the caller's thread before the command is
  // queued, so a hook that itself sends gets its command queued first.
  Pallomir::Common::CallbackList<const std::string&> SendBefore;

  // Throws std::logic_error when no client is set.
  void Send(const std::string& command, Pallomir::Common::MessageObject data);

 private:
  IHttpClient* client_ = nullptr;  // the client owns its handler
};

}  // namespace Pallomir::Client
