#pragma once

#include <memory>
#include <stdexcept>
#include <string>
#include <utility>

#include "netlib/app/CommandCatalogue.h"
#include "netlib/common/MessageObject.h"
#include "netlib/common/RequestHandler.h"

namespace App {

// One sender a command: Proxy::Sync(request) raises SendBefore with "Sync" and then
// queues the request on the client under that name.
class Proxy : public Pallomir::Client::RequestHandler {
 public:
#define APP_PROXY_METHOD(name, request, reply)  \
  void name(std::shared_ptr<request> message) { \
    SendCommand(#name, std::move(message));     \
  }
  APP_COMMAND_CATALOGUE(APP_PROXY_METHOD)
#undef APP_PROXY_METHOD

 private:
  // A missing request would go out as "null", which no command accepts.
  template <class T>
  void SendCommand(const char* command, std::shared_ptr<T> message) {
    if (!message) throw std::invalid_argument(std::string(command) + " request is null");
    Send(command, Pallomir::Common::MessageObject(std::move(message)));
  }
};

}  // namespace App
