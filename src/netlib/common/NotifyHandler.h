#pragma once

#include <any>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <typeindex>

#include "netlib/common/ActionData.h"
#include "netlib/common/CallbackList.h"
#include "netlib/common/IHttpClient.h"
#include "netlib/common/MessageObject.h"

namespace Pallomir::Client {

// The base of a protocol's reply router (its stub).
class NotifyHandler {
 public:
  virtual ~NotifyHandler() = default;

  void SetClient(IHttpClient* client) { client_ = client; }
  IHttpClient* client() const { return client_; }

  // Adds `callback` to the command's event when T is that command's reply type.
  // The id is what RemoveEvent takes.
  template <class T>
  bool AddEvent(const std::string& command, std::function<void(std::shared_ptr<T>)> callback,
                Pallomir::Common::CallbackId id = Pallomir::Common::NextCallbackId(),
                std::string name = {}) {
    return AddEventErased(command, typeid(T), std::any(std::move(callback)), id, std::move(name));
  }
  virtual bool RemoveEvent(const std::string& command, Pallomir::Common::CallbackId id) = 0;

  // The stub checks `type` against the command's reply type and any_casts
  // `callback` to std::function<void(std::shared_ptr<ReplyType>)>.
  virtual bool AddEventErased(const std::string& command, std::type_index type, std::any callback,
                              Pallomir::Common::CallbackId id, std::string name) = 0;

  // The base offers the reply to the client's global check; the stub then raises
  // the command's event unless that answered true.
  virtual bool Response(const Executors::ActionData& data);

  // Decodes reply bytes as the command's reply type; empty for an unknown command.
  // The base throws std::logic_error("Not implemented").
  virtual Pallomir::Common::MessageObject Deserialize(const std::string& command,
                                                      std::span<const uint8_t> data);

 private:
  IHttpClient* client_ = nullptr;  // the client owns its handler
};

}  // namespace Pallomir::Client
