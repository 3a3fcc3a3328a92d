#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/Ref.h"
#include "engine/Task.h"
#include "netlib/app/INickNameValidator.h"

namespace App {
class Sync;
}

namespace NetClient {

// A built client: connects its account to the game server once. The connect finds the
// account's nickname (or negotiates a new one through the host's callback), checks the
// configuration tables and completes when the login Sync has been answered. Main thread
// only; the connect keeps what it needs, so the client may go before its task ends.
class Client {
 public:
  enum class RequestNickNameReason { None = 0, NewAccount = 1, Used = 2, Invalid = 3 };
  // Asked for a nickname proposal; never with None.
  using RequestNickName = std::function<engine::Task<std::string>(RequestNickNameReason)>;

  // A connect step waits this long (simulated clock) for its reply before it fails.
  static constexpr double kReplyTimeOutSeconds = 60;

  Client(App::Sync* sync, std::shared_ptr<INickNameValidator> nickNameValidator);
  virtual ~Client() = default;
  Client(const Client&) = delete;
  Client& operator=(const Client&) = delete;

  // Faults with ConnectException when a reply does not come in time or cannot be used,
  // and with whatever the callback or the validator throws.
  engine::Task<> ConnectAsync(RequestNickName requestNickname);

  virtual void Dispose() {}

  App::Sync* GetSync() const { return _sync.Get(); }
  INickNameValidator& NickNameValidator() const { return *_nickNameValidator; }

 private:
  engine::Ref<App::Sync> _sync;
  std::shared_ptr<INickNameValidator> _nickNameValidator;
};

}  // namespace NetClient
