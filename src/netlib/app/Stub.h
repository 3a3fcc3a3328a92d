#pragma once

#include <any>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <type_traits>
#include <typeindex>

#include "netlib/app/CommandCatalogue.h"
#include "netlib/common/ActionData.h"
#include "netlib/common/CallbackList.h"
#include "netlib/common/MessageObject.h"
#include "netlib/common/NotifyHandler.h"

namespace App {

// One reply event a command (OnSync, OnFindNickName, ...), each a callback list
// taking the command's reply type. Replies are decoded by exact command name and
// raised after the client-wide check has let them through.
class Stub : public Pallomir::Client::NotifyHandler {
 public:
#define APP_STUB_EVENT(name, request, reply) \
  Pallomir::Common::CallbackList<std::shared_ptr<reply>> On##name;
  APP_COMMAND_CATALOGUE(APP_STUB_EVENT)
#undef APP_STUB_EVENT

  // Both always answer true: a callback of another type than the command's reply,
  // or an unknown command, changes nothing.
  bool AddEventErased(const std::string& command, std::type_index type, std::any callback,
                      Pallomir::Common::CallbackId id, std::string name) override;
  bool RemoveEvent(const std::string& command, Pallomir::Common::CallbackId id) override;

  // The client-wide check first; when it does not take the reply, the command's
  // event (when it has callbacks) gets the reply object, or null when the object is
  // not of the command's reply type. Always true.
  bool Response(const Pallomir::Client::Executors::ActionData& data) override;

  // The bytes decoded as the command's reply type; empty for an unknown command.
  // Runs on the exchange's thread and reads no event.
  Pallomir::Common::MessageObject Deserialize(const std::string& command,
                                              std::span<const uint8_t> data) override;

 private:
  // Calls f(event, reply type tag) for the command's event; false for an unknown id.
  template <class F>
  bool Visit(CommandId id, F&& f);
};

}  // namespace App
