#include "netlib/app/Client.h"

#include <algorithm>
#include <cctype>
#include <exception>
#include <utility>

#include "engine/Event.h"
#include "engine/TaskCompletionSource.h"
#include "engine/World.h"
#include "netlib/app/ConnectException.h"
#include "netlib/app/Sync.h"
#include "netlib/app/Table.h"
#include "netlib/app/WebClient.h"
#include "netlib/common/ErrorType.h"

namespace NetClient {

namespace {

using Reason = Client::RequestNickNameReason;

bool IsBlank(const std::string& text) {
  return std::all_of(text.begin(), text.end(),
                     [](unsigned char c) { return std::isspace(c) != 0; });
}

enum class NickCheck { Free, Used, Refused };

// What the stub's handlers complete. Made again for each round of a nickname check.
struct Replies {
  engine::TaskCompletionSource<> login;
  engine::TaskCompletionSource<std::string> findNickName;
  engine::TaskCompletionSource<NickCheck> isUsed;
};

// Fails `source` when no reply completed it within the time-out: a reply that is lost, one
// the host's error policy swallowed, or a Sync answered without the login.
template <class T>
void ArmTimeOut(engine::TaskCompletionSource<T> source, std::string step) {
  engine::World::Current()
      .Delay(Client::kReplyTimeOutSeconds)
      .OnCompleted([source = std::move(source), step = std::move(step)]() mutable {
        source.SetException(
            std::make_exception_ptr(ConnectException(step + ": no answer within 60 s")));
      });
}

// The connect's handlers on the stub of the web client it started on. A web client built
// again meanwhile took its stub with it, so nothing is left to remove then.
struct StubHandlers {
  engine::Ref<App::Sync> sync;
  App::WebClient* web = nullptr;
  Pallomir::Common::CallbackId find = 0;
  Pallomir::Common::CallbackId check = 0;

  StubHandlers(engine::Ref<App::Sync> s, App::WebClient* w) : sync(std::move(s)), web(w) {}
  StubHandlers(const StubHandlers&) = delete;
  StubHandlers& operator=(const StubHandlers&) = delete;
  ~StubHandlers() {
    RemoveCheck();
    RemoveFind();
  }
  bool Current() const {
    App::Sync* s = sync.Get();
    return s != nullptr && s->Client() == web;
  }
  void RemoveFind() {
    if (find != 0 && Current()) web->Stub.OnFindNickName.Remove(find);
    find = 0;
  }
  void RemoveCheck() {
    if (check != 0 && Current()) web->Stub.OnCheckNickName.Remove(check);
    check = 0;
  }
  // The sync component and the web client the connect started on, or a ConnectException.
  App::Sync& Live() const {
    if (!Current()) {
      throw ConnectException("the client was signed out or built again during the connect");
    }
    return *sync.Get();
  }
};

engine::Task<> Connect(engine::Ref<App::Sync> syncRef,
                       std::shared_ptr<INickNameValidator> validator,
                       Client::RequestNickName requestNickname) {
  App::Sync* start = syncRef.Get();
  if (start == nullptr || !start->IsInit() || start->Client() == nullptr) {
    throw ConnectException("connect without a built client");
  }
  if (!requestNickname) throw ConnectException("connect without a nickname callback");
  auto replies = std::make_shared<Replies>();
  StubHandlers handlers(syncRef, start->Client());

  engine::ScopedSubscription login =
      start->OnLoginCompleted.Add([replies] { replies->login.SetResult(); });

  handlers.find = handlers.web->Stub.OnFindNickName.Add(
      [replies](const std::shared_ptr<App::FindNickNameNotify>& reply) {
        if (!reply) {
          replies->findNickName.SetException(
              std::make_exception_ptr(ConnectException("FindNickName: no readable answer")));
        } else if (reply->ErrorCode != 0) {
          // An error is no "new account": the account may well have a nickname.
          replies->findNickName.SetException(std::make_exception_ptr(
              ConnectException("FindNickName failed: " + reply->ErrorMessage)));
        } else {
          replies->findNickName.SetResult(reply->NickName.value_or(""));
        }
      });
  auto find = std::make_shared<App::FindNickNameRequest>();
  find->UniqueID = start->User()->UniqueId();
  ArmTimeOut(replies->findNickName, "FindNickName");
  handlers.web->Proxy.FindNickName(std::move(find));
  std::string nickName = co_await replies->findNickName.GetTask();

  if (IsBlank(nickName)) {
    handlers.check = handlers.Live().Client()->Stub.OnCheckNickName.Add(
        [replies](const std::shared_ptr<App::CheckNickNameNotfy>& reply) {
          if (!reply) {
            replies->isUsed.SetException(
                std::make_exception_ptr(ConnectException("CheckNickName: no readable answer")));
          } else if (reply->ErrorCode ==
                     static_cast<int32_t>(AppSync::ErrorType::CLIENT_DATA_SYNC_PARAM_ERROR)) {
            // The server refuses the name itself; another proposal may pass.
            replies->isUsed.SetResult(NickCheck::Refused);
          } else if (reply->ErrorCode != 0) {
            replies->isUsed.SetException(std::make_exception_ptr(
                ConnectException("CheckNickName failed: " + reply->ErrorMessage)));
          } else {
            replies->isUsed.SetResult(reply->IsUsed ? NickCheck::Used : NickCheck::Free);
          }
        });
    // A name this account proposed on an earlier connect that ended before its login is put
    // to the server again before the host is asked: the host's new-account step (its gems)
    // runs once per account, not once per failed connect.
    std::string offered = handlers.Live().User()->NickName();
    Reason reason = Reason::NewAccount;
    for (;;) {
      std::string candidate;
      if (!IsBlank(offered)) {
        candidate = std::exchange(offered, {});
      } else {
        candidate = co_await requestNickname(reason);
      }
      if (candidate.empty() || !validator->OnValidate(candidate)) {
        reason = Reason::Invalid;
        continue;
      }
      replies->isUsed = engine::TaskCompletionSource<NickCheck>();
      auto check = std::make_shared<App::CheckNickNameRequest>();
      check->NickName = candidate;
      ArmTimeOut(replies->isUsed, "CheckNickName");
      handlers.Live().Client()->Proxy.CheckNickName(std::move(check));
      const NickCheck answer = co_await replies->isUsed.GetTask();
      if (answer == NickCheck::Free) {
        nickName = std::move(candidate);
        break;
      }
      reason = answer == NickCheck::Used ? Reason::Used : Reason::Invalid;
    }
    handlers.RemoveCheck();
    // Kept in the account's local record until the login's reply brings the server's.
    App::Sync& sync = handlers.Live();
    sync.User()->Info().NickName = nickName;
    sync.Save();
  }
  handlers.RemoveFind();

  App::Sync& sync = handlers.Live();
  sync.ChangeNick(nickName);
  ArmTimeOut(replies->login, "the login Sync");
  sync.Tables()->SendVersionCheckSimple();
  co_await replies->login.GetTask();
}

}  // namespace

Client::Client(App::Sync* sync, std::shared_ptr<INickNameValidator> nickNameValidator)
    : _sync(sync), _nickNameValidator(std::move(nickNameValidator)) {
  if (!_nickNameValidator) throw std::invalid_argument("Client needs a nickname validator");
}

engine::Task<> Client::ConnectAsync(RequestNickName requestNickname) {
  return Connect(_sync, _nickNameValidator, std::move(requestNickname));
}

}  // namespace NetClient
