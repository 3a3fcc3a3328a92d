#include "netlib/app/Stub.h"

#include <functional>
#include <stdexcept>
#include <utility>

namespace App {

template <class F>
bool Stub::Visit(CommandId id, F&& f) {
  switch (id) {
#define APP_STUB_CASE(name, request, reply)   \
  case CommandId::name:                       \
    f(On##name, std::type_identity<reply>{}); \
    return true;
    APP_COMMAND_CATALOGUE(APP_STUB_CASE)
#undef APP_STUB_CASE
  }
  return false;
}

bool Stub::AddEventErased(const std::string& command, std::type_index type, std::any callback,
                          Pallomir::Common::CallbackId id, std::string name) {
  auto found = FindCommand(command);
  if (!found) return true;
  Visit(*found, [&](auto& event, auto tag) {
    using Reply = typename decltype(tag)::type;
    if (type != std::type_index(typeid(Reply))) return;
    using Callback = std::function<void(std::shared_ptr<Reply>)>;
    if (auto* fn = std::any_cast<Callback>(&callback); fn && *fn) {
      event.AddWithId(id, std::move(*fn), std::move(name));
    }
  });
  return true;
}

bool Stub::RemoveEvent(const std::string& command, Pallomir::Common::CallbackId id) {
  if (auto found = FindCommand(command)) {
    Visit(*found, [&](auto& event, auto) { event.Remove(id); });
  }
  return true;
}

bool Stub::Response(const Pallomir::Client::Executors::ActionData& data) {
  if (NotifyHandler::Response(data)) return true;
  auto found = FindCommand(data.Command);
  if (!found) return true;
  Visit(*found, [&](auto& event, auto tag) {
    using Reply = typename decltype(tag)::type;
    if (!event.Empty()) event.Invoke(data.Object.template As<Reply>());
  });
  return true;
}

Pallomir::Common::MessageObject Stub::Deserialize(const std::string& command,
                                                  std::span<const uint8_t> data) {
  auto found = FindCommand(command);
  if (!found) return {};
  if (client() == nullptr) throw std::logic_error("Stub has no client");
  Pallomir::Common::MessageObject reply;
  Visit(*found, [&](auto&, auto tag) {
    using Reply = typename decltype(tag)::type;
    reply = Pallomir::Common::MessageObject(client()->template Deserialize<Reply>(command, data));
  });
  return reply;
}

}  // namespace App
