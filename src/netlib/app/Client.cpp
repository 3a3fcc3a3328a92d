#include "netlib/app/Client.h"

#include <exception>
#include <utility>

#include "engine/Event.h"
#include "engine/TaskCompletionSource.h"
#include "engine/World.h"
#include "netlib/app/ConnectException.h"
#include "netlib/app/StubSubscription.h"
#include "netlib/app/Sync.h"
#include "netlib/app/Table.h"
#include "netlib/app/WebClient.h"
#include "netlib/common/ErrorType.h"
#include "netlib/sync/SyncText.h"

namespace NetClient {

namespace {

using Reason = Client::RequestNickNameReason;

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

// The sync component and the web client a connect started on. A web client built again
// meanwhile took its stub, and the connect's handlers, with it.
struct Started {
  engine::Ref<App::Sync> sync;
  uint64_t generation = 0;

  // The sync component, or a ConnectException when it went or was built again.
  App::Sync& Live() const {
    if (!App::StubSubscription::IsCurrent(sync, generation)) {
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
  const Started started{syncRef, start->ClientGeneration()};

  engine::ScopedSubscription login =
      start->OnLoginCompleted.Add([replies] { replies->login.SetResult(); });

  App::StubSubscription find(
      *start, &App::Stub::OnFindNickName,
      std::function<void(const std::shared_ptr<App::FindNickNameNotify>&)>(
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
          }));
  auto request = std::make_shared<App::FindNickNameRequest>();
  request->UniqueID = start->User()->UniqueId();
  ArmTimeOut(replies->findNickName, "FindNickName");
  start->Client()->Proxy.FindNickName(std::move(request));
  std::string nickName = co_await replies->findNickName.GetTask();

  if (AppSync::SyncText::IsNullOrWhiteSpace(nickName)) {
    App::StubSubscription check(
        started.Live(), &App::Stub::OnCheckNickName,
        std::function<void(const std::shared_ptr<App::CheckNickNameNotfy>&)>(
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
            }));
    // A name this account proposed on an earlier connect that ended before its login is put
    // to the server again before the host is asked: the host's new-account step (its gems)
    // runs once per account, not once per failed connect.
    std::string offered = started.Live().User()->NickName();
    Reason reason = Reason::NewAccount;
    for (;;) {
      std::string candidate;
      if (!AppSync::SyncText::IsNullOrWhiteSpace(offered)) {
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
      started.Live().Client()->Proxy.CheckNickName(std::move(check));
      const NickCheck answer = co_await replies->isUsed.GetTask();
      if (answer == NickCheck::Free) {
        nickName = std::move(candidate);
        break;
      }
      reason = answer == NickCheck::Used ? Reason::Used : Reason::Invalid;
    }
    check.Reset();
    // Kept in the account's local record until the login's reply brings the server's.
    App::Sync& sync = started.Live();
    sync.User()->Info().NickName = nickName;
    sync.Save();
  }
  find.Reset();

  App::Sync& sync = started.Live();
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
