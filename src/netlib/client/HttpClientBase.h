#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <string_view>
#include <thread>

#include "engine/DateTime.h"
#include "netlib/client/ConcurrentQueue.h"
#include "netlib/client/HttpRequest.h"
#include "netlib/common/ActionData.h"
#include "netlib/common/CallbackList.h"
#include "netlib/common/HttpRequestData.h"
#include "netlib/common/IExecutor.h"
#include "netlib/common/IHttpClient.h"
#include "netlib/common/Log.h"
#include "netlib/common/StaticHook.h"

namespace Pallomir::Client {

// A give-up after the re-sends of a later command, once the one-time "ReSend
// Fail" error has already been reported: the command is dropped and the client
// goes on with the next one.
class ReSendLimitException : public std::runtime_error {
 public:
  ReSendLimitException() : std::runtime_error("ReSend Fail") {}
};

// The transport of the game-server protocol without its proxy and stub (see
// HttpClient): a worker thread that posts queued commands one at a time through
// one HttpRequest, the body codec, the re-send limit, and the queues that carry
// replies and client events to the thread that calls Update.
//
// Event members are wired before Setting starts the worker and not changed while
// it runs; Setting is called once.
class HttpClientBase : public IHttpClient {
 public:
  using ActionData = Executors::ActionData;
  using HttpRequestData = Executors::HttpRequestData;

  static constexpr int kMaxReSends = 3;

  // `request` replaces the libcurl exchange (tests pass a double); null makes one.
  explicit HttpClientBase(std::unique_ptr<HttpRequest> request = nullptr);
  ~HttpClientBase() override;
  HttpClientBase(const HttpClientBase&) = delete;
  HttpClientBase& operator=(const HttpClientBase&) = delete;

  // Stores the base URL (trailing "/" removed) and the rest, and starts the
  // worker. `timeOut` is per exchange, in ms.
  void Setting(std::string url, bool autoUpdate, bool isDebug,
               std::string contentType = HttpRequest::kJsonContentType,
               int timeOut = HttpRequest::kDefaultTimeOut);
  void RunThread();
  void RunThreadAgain() { RunThread(); }
  void Auth(std::string token) { httpRequest_->Auth(std::move(token)); }
  void SetUpdateTickByMs(int ms) { updateTickByMs_.store(ms); }

  void Send(const std::string& command, Pallomir::Common::MessageObject data) override;
  bool IsSending(const ActionData& data) const;
  void ReSend() override;
  bool IsReSend() const { return resendCount_.load() < kMaxReSends; }
  bool GlobalNotify(const ActionData& data) override;
  std::string DecodeBody(const std::string& command, std::span<const uint8_t> data) override;

  // The request body: the JSON of the object, compressed and encrypted unless in
  // debug mode.
  Pallomir::Common::Bytes Serialize(const ActionData& action) const;

  // Dispatches queued replies, then queued client events, on the calling thread.
  virtual void Update();
  // Reports a stored worker failure, or stops a worker that has posted nothing for
  // five minutes while commands wait behind a re-send.
  void CheckThread();
  // Stops and joins the worker; nothing is dispatched or called back afterwards.
  // Safe to call more than once. A subclass that extends Dispose(bool) calls
  // Dispose() from its own destructor, while its part of the object still exists.
  void Dispose() { Dispose(true); }
  virtual void Dispose(bool disposing);

  bool IsActived() const { return isActived_.load(); }
  bool ThreadAlived() const { return threadAlived_.load(); }
  bool IsDebug() const { return isDebug_.load(); }
  const std::string& Url() const { return url_; }
  HttpRequest& Request() { return *httpRequest_; }
  // The request posted last, the one a re-send repeats.
  std::shared_ptr<const HttpRequestData> RecentRequestData() const;

  Pallomir::Common::CallbackList<const std::string&> LogEvent;
  Pallomir::Common::CallbackList<const std::exception_ptr&> ExceptionEvent;
  std::function<bool(const ActionData&)> IsSendingEvent;
  Pallomir::Common::CallbackList<const ActionData&> SendProtocolBeginEvent;
  Pallomir::Common::CallbackList<const ActionData&> SendProtocolEndEvent;
  std::function<bool(const ActionData&)> GlobalNotifyEvent;
  Pallomir::Common::CallbackList<const ActionData&> SendTimeOutEvent;

 protected:
  // The stub's decoding and routing, supplied by HttpClient.
  virtual Pallomir::Common::MessageObject DecodeReply(const std::string& command,
                                                      std::span<const uint8_t> data) = 0;
  virtual void RouteReply(const ActionData& reply) = 0;

  void AddEventWriteLog(std::string_view format, const Pallomir::Common::LogArgs& args);
  void AddSendProtocolBeginEvent(const ActionData& data);
  void AddSendProtocolEndEvent(const ActionData& data);
  void AddException(std::exception_ptr error);
  void AddSendTimeOutEvent(std::exception_ptr error);

 private:
  void Run();
  void OnResponse(const Pallomir::Common::Bytes& bytes);
  // After a failure event has been handled: an exchange that was not re-sent is
  // released, so the commands behind it still go out.
  void AfterFailure(uint64_t exchangeId);
  template <class T>
  void Raise(const char* command, const Pallomir::Common::CallbackList<const T&>& callbacks,
             T param);
  void Pause(int ms);
  void Wake();

  std::unique_ptr<HttpRequest> httpRequest_;
  ConcurrentQueue<std::shared_ptr<const ActionData>> requestActions_;
  ConcurrentQueue<std::shared_ptr<const ActionData>> notifyActions_;
  ConcurrentQueue<std::shared_ptr<const HttpRequestData>> resendRequests_;
  ConcurrentQueue<std::shared_ptr<Executors::IExecutor>> messages_;

  std::thread thread_;
  std::mutex threadMutex_;
  std::atomic<bool> isActived_{false};
  std::atomic<bool> threadAlived_{false};
  std::atomic<bool> stopWorker_{false};
  std::atomic<bool> disposed_{false};
  std::atomic<int> updateTickByMs_{50};
  std::atomic<int> exceptionTickByMs_{500};

  std::string url_;
  int timeOut_ = HttpRequest::kDefaultTimeOut;
  std::string contentType_ = HttpRequest::kJsonContentType;
  std::atomic<bool> autoUpdate_{true};
  std::atomic<bool> isDebug_{false};

  mutable std::mutex stateMutex_;
  std::shared_ptr<const HttpRequestData> recentRequestData_;
  std::exception_ptr threadException_;
  std::atomic<int64_t> activeDateTicks_;

  std::atomic<int> resendCount_{0};
  std::atomic<bool> isException_{false};

  std::mutex wakeMutex_;
  std::condition_variable wakeCv_;
  bool wake_ = false;

  Pallomir::Common::Subscription debugLog_, errorLog_, infoLog_, exceptionLog_;
};

}  // namespace Pallomir::Client
