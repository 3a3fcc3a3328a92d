#pragma once

#include <memory>
#include <span>
#include <string>

#include "netlib/common/ActionData.h"
#include "netlib/common/CustomJson.h"
#include "netlib/common/MessageObject.h"

namespace Pallomir::Client {

// What the request sender and the reply router need of the client.
class IHttpClient {
 public:
  virtual ~IHttpClient() = default;

  // Queue a command for sending.
  virtual void Send(const std::string& command, Pallomir::Common::MessageObject data) = 0;
  // Queue the last request again.
  virtual void ReSend() = 0;
  // The client-wide first look at a reply; true means handled, and the command's
  // own event is skipped.
  virtual bool GlobalNotify(const Executors::ActionData& data) = 0;
  // The reply body as JSON text: decrypted and inflated unless in debug mode.
  // Throws on a body that does not decode.
  virtual std::string DecodeBody(const std::string& command, std::span<const uint8_t> data) = 0;

  // Decodes reply bytes into the reply type T; members whose keys are missing keep
  // the values T's constructor gave them.
  template <class T>
  std::shared_ptr<T> Deserialize(const std::string& command, std::span<const uint8_t> data) {
    auto reply = std::make_shared<T>();
    Pallomir::Common::CustomJson::PopulateObject(DecodeBody(command, data), *reply);
    return reply;
  }
};

}  // namespace Pallomir::Client
