/*
 * Runs a worker thread that takes commands from a queue, posts them one at a time and turns each
 * outcome into a reply or an event. Send fills the request queue, and Run posts from it, taking
 * re-sends first. HttpRequest calls back on the worker: a decoded reply goes to the notify queue,
 * while a failure is raised as an event. With auto-update on, events run at once on the raising
 * thread and the worker itself calls Update; with it off, both wait until the owner calls Update.
 * A failed exchange holds back later commands until it is re-sent or released.
 */
#include "netlib/client/HttpClientBase.h"

#include <fmt/format.h>

#include <chrono>
#include <typeindex>
#include <utility>

#include "netlib/common/Executor.h"
#include "netlib/common/LogicException.h"
#include "netlib/common/Platform.h"
#include "netlib/common/ThreadException.h"
#include "netlib/common/Utf8.h"
#include "netlib/common/WireCodec.h"

namespace Pallomir::Client {

namespace {

using Pallomir::Common::Bytes;

constexpr int64_t kStaleWorkerTicks = engine::TimeSpan::TicksPerMinute * 5;

int64_t NowTicks() {
  return engine::DateTime::FromSystemClockUtc().Ticks();
}

// A step of the client's own that must run in queue order after an event.
class InternalStep : public Executors::IExecutor {
 public:
  explicit InternalStep(std::function<void()> fn) : fn_(std::move(fn)) {}
  std::type_index Type() const override { return typeid(void); }
  const std::string& Command() const override {
    static const std::string name = "Release";
    return name;
  }
  void Execute() override { fn_(); }
  std::any GetParam() const override { return {}; }

 private:
  std::function<void()> fn_;
};

// Strips NUL characters from both ends and keeps those inside. For two NULs, "{}" and one NUL,
// begin is 2 and the last kept index is 3, so the length is 3 - 2 + 1 = 2. Text made up of NULs
// alone gives an empty view.
std::string_view TrimNul(std::string_view text) {
  size_t begin = text.find_first_not_of('\0');
  if (begin == std::string_view::npos) return {};
  return text.substr(begin, text.find_last_not_of('\0') - begin + 1);
}

}  // namespace

HttpClientBase::HttpClientBase(std::unique_ptr<HttpRequest> request)
    : httpRequest_(request ? std::move(request) : std::make_unique<HttpRequest>()),
      activeDateTicks_(NowTicks()) {
  // The exchange id is read before the event is raised, so that AfterFailure releases this
  // exchange and not one started by a re-send from a handler.
  httpRequest_->OnException = [this](std::exception_ptr error) {
    uint64_t id = httpRequest_->ExchangeId();
    AddException(std::move(error));
    AfterFailure(id);
  };
  httpRequest_->OnTimeOut = [this](std::exception_ptr error) {
    uint64_t id = httpRequest_->ExchangeId();
    AddSendTimeOutEvent(std::move(error));
    AfterFailure(id);
  };
  httpRequest_->OnResponse = [this](const Bytes& bytes) { OnResponse(bytes); };

  using Pallomir::Common::Log;
  auto write = [this](std::string_view format, const Pallomir::Common::LogArgs& args) {
    AddEventWriteLog(format, args);
  };
  debugLog_ = Log::DebugLogHandler().Subscribe(write);
  errorLog_ = Log::ErrorLogHandler().Subscribe(write);
  infoLog_ = Log::InfoLogHandler().Subscribe(write);
  exceptionLog_ =
      Log::ExceptionHandler().Subscribe([this](std::exception_ptr e) { AddException(e); });
}

// In a destructor the virtual call resolves to this class's Dispose(bool), so a subclass's own
// clean-up must have run before. If it has, this call finds disposed_ set and does nothing.
HttpClientBase::~HttpClientBase() {
  Dispose();
}

void HttpClientBase::Setting(std::string url, bool autoUpdate, bool isDebug,
                             std::string contentType, int timeOut) {
  while (!url.empty() && url.back() == '/') url.pop_back();
  url_ = std::move(url);
  contentType_ = std::move(contentType);
  timeOut_ = timeOut;
  autoUpdate_.store(autoUpdate);
  isDebug_.store(isDebug);
  Pallomir::Common::Platform::SetDebugMode(isDebug);
  if (isDebug) httpRequest_->SetDebugFlag();
  // Must be set before RunThread, which starts nothing while the client is inactive. The plain
  // fields above are written before the thread exists, so the worker reads them without a lock.
  isActived_.store(true);
  RunThread();
}

// Starts a worker unless one is alive, so it also serves to restart after a failure.
void HttpClientBase::RunThread() {
  std::lock_guard lock(threadMutex_);
  if (!isActived_.load() || threadAlived_.load()) return;
  // A worker that has ended still leaves thread_ joinable, and assigning over a joinable
  // std::thread terminates the process. The wait is short, since clearing threadAlived_ is the
  // last thing Run does.
  if (thread_.joinable()) thread_.join();
  stopWorker_.store(false);
  // Set here and not in Run, so that a second call made before the new thread gets going does not
  // start another.
  threadAlived_.store(true);
  activeDateTicks_.store(NowTicks());
  thread_ = std::thread([this] { Run(); });
}

// Queues the command and returns at once. If IsSendingEvent is set and answers false, the command
// is dropped without an event.
void HttpClientBase::Send(const std::string& command, Pallomir::Common::MessageObject data) {
  auto action = std::make_shared<const ActionData>(command, std::move(data));
  if (!IsSending(*action)) return;
  requestActions_.Push(std::move(action));
  Wake();
}

bool HttpClientBase::IsSending(const ActionData& data) const {
  return IsSendingEvent ? IsSendingEvent(data) : true;
}

// Repeats the last posted request while the count is below the limit: counts 0, 1 and 2 pass, and
// the fourth call for the same command gives up. The first give-up of the client reports a
// LogicException, later ones a ReSendLimitException. Giving up leaves the sending mark alone;
// AfterFailure then clears it.
void HttpClientBase::ReSend() {
  if (resendCount_.load() < kMaxReSends) {
    // Queued before the sending mark is cleared below; otherwise the worker could see itself free
    // and post the next command ahead of the repeat.
    if (auto recent = RecentRequestData()) resendRequests_.Push(std::move(recent));
    resendCount_.fetch_add(1);
    httpRequest_->ReSend();
    Wake();
  } else if (!isException_.exchange(true)) {
    AddException(std::make_exception_ptr(
        AppSync::LogicException(AppSync::ErrorType::NETWORK_CONNECT_FAIL, "ReSend Fail")));
  } else {
    AddException(std::make_exception_ptr(ReSendLimitException()));
  }
}

bool HttpClientBase::GlobalNotify(const ActionData& data) {
  return GlobalNotifyEvent ? GlobalNotifyEvent(data) : false;
}

std::string HttpClientBase::DecodeBody(const std::string&, std::span<const uint8_t> data) {
  std::string_view text(reinterpret_cast<const char*>(data.data()), data.size());
  if (isDebug_.load()) return Pallomir::Common::Utf8::Sanitize(TrimNul(text));
  return Pallomir::Common::WireCodec::Decode(text);
}

Bytes HttpClientBase::Serialize(const ActionData& action) const {
  std::string json = action.Object.Serialize();
  if (isDebug_.load()) return Pallomir::Common::ToBytes(json);
  return Pallomir::Common::ToBytes(Pallomir::Common::WireCodec::Encode(json));
}

std::shared_ptr<const Executors::HttpRequestData> HttpClientBase::RecentRequestData() const {
  std::lock_guard lock(stateMutex_);
  return recentRequestData_;
}

// Replies go out before queued events. Handlers run without a queue lock held, so they may call
// Send or ReSend from here.
void HttpClientBase::Update() {
  if (disposed_.load()) return;
  while (auto reply = notifyActions_.TryPop()) {
    std::shared_ptr<const ActionData> item = std::move(*reply);
    AddSendProtocolEndEvent(*item);
    RouteReply(*item);
  }
  while (auto message = messages_.TryPop()) {
    std::shared_ptr<Executors::IExecutor> item = std::move(*message);
    item->Execute();
  }
}

// Delivers a worker failure to ExceptionEvent directly on the calling thread, whatever the
// auto-update setting. It does not restart the worker; that takes a call to RunThread.
void HttpClientBase::CheckThread() {
  if (!isActived_.load()) return;
  std::exception_ptr stored;
  {
    std::lock_guard lock(stateMutex_);
    // Taking the failure out of the field means each one is reported once.
    stored = std::exchange(threadException_, nullptr);
  }
  if (stored) {
    Executors::Executor<std::exception_ptr>("Exception", ExceptionEvent, stored).Execute();
    return;
  }
  // A worker that is alive, has commands waiting behind a re-send and has posted
  // nothing for five minutes is stuck; stopping it lets the restart path run.
  if (threadAlived_.load() && !resendRequests_.Empty() && !requestActions_.Empty() &&
      NowTicks() - activeDateTicks_.load() > kStaleWorkerTicks) {
    // This just asks for the stop. The worker leaves its loop, throws and stores the failure,
    // which a later CheckThread call reports.
    stopWorker_.store(true);
    Wake();
  }
}

void HttpClientBase::Dispose(bool disposing) {
  if (!disposing || disposed_.exchange(true)) return;
  // The flag goes down before the abort and the wake, so a worker roused from a transfer or a
  // pause sees it and leaves its loop. Joining first would wait for the exchange to end by itself.
  isActived_.store(false);
  httpRequest_->Abort();
  Wake();
  {
    std::lock_guard lock(threadMutex_);
    if (thread_.joinable()) {
      // Disposing from a callback on the worker itself cannot wait for it.
      if (thread_.get_id() == std::this_thread::get_id()) {
        thread_.detach();
      } else {
        thread_.join();
      }
    }
  }
  debugLog_.Reset();
  errorLog_.Reset();
  infoLog_.Reset();
  exceptionLog_.Reset();
}

void HttpClientBase::Run() {
  try {
    while (isActived_.load() && !stopWorker_.load()) {
      if (autoUpdate_.load()) Update();
      // After a failure the mark stays set until a handler re-sends or the release step runs, and
      // the worker idles here meanwhile.
      if (httpRequest_->IsSending()) {
        Pause(updateTickByMs_.load());
        continue;
      }
      std::shared_ptr<const HttpRequestData> request;
      if (auto again = resendRequests_.TryPop()) {
        request = std::move(*again);
      } else if (auto next = requestActions_.TryPop()) {
        // Each command earns its own re-sends from the moment it goes out; counting from
        // when it was queued let the re-sends of the one before it use them up.
        resendCount_.store(0);
        std::shared_ptr<const ActionData> action = std::move(*next);
        request = std::make_shared<const HttpRequestData>(
            action, fmt::format("{0}/{1}", url_, action->Command), Serialize(*action));
      } else {
        Pause(updateTickByMs_.load());
        continue;
      }
      if (request->IsValid()) {
        {
          std::lock_guard lock(stateMutex_);
          recentRequestData_ = request;
        }
        AddSendProtocolBeginEvent(*request->ActionData);
        // Blocks until the exchange is over and its callback has returned.
        httpRequest_->Request(this, request->Url, *request->Bytes, contentType_, timeOut_);
        activeDateTicks_.store(NowTicks());
      }
      Pause(updateTickByMs_.load());
    }
    // Turns a requested stop into an exception, so that it takes the same path as other worker
    // failures. Disposal clears isActived_ and ends the thread without a report.
    if (stopWorker_.load() && isActived_.load()) {
      throw std::runtime_error("HttpClient worker stopped: nothing posted for 5 minutes");
    }
  } catch (...) {
    auto failure = std::current_exception();
    if (isActived_.load()) {
      // Both the pause and the storing happen while threadAlived_ is still true, so RunThread
      // cannot start a successor until the failure is in place.
      Pause(exceptionTickByMs_.load());
      std::lock_guard lock(stateMutex_);
      threadException_ = std::make_exception_ptr(AppSync::ThreadException(failure));
    }
  }
  threadAlived_.store(false);
}

// Runs on the worker inside Request. With one exchange at a time, the last posted request is the
// one being answered. If decoding throws, HttpRequest reports it as a failure of the exchange.
void HttpClientBase::OnResponse(const Bytes& bytes) {
  auto recent = RecentRequestData();
  std::string command = recent && recent->ActionData ? recent->ActionData->Command : std::string();
  auto reply = DecodeReply(command, bytes);
  notifyActions_.Push(std::make_shared<const ActionData>(std::move(command), std::move(reply)));
}

void HttpClientBase::AfterFailure(uint64_t exchangeId) {
  auto release = [this, exchangeId] {
    if (httpRequest_->ReleaseIfCurrent(exchangeId)) Wake();
  };
  if (autoUpdate_.load()) {
    release();
  } else {
    // Queued behind the failure event, so handlers get their chance to re-send before the exchange
    // is released.
    messages_.Push(std::make_shared<InternalStep>(release));
  }
}

template <class T>
void HttpClientBase::Raise(const char* command,
                           const Pallomir::Common::CallbackList<const T&>& callbacks, T param) {
  if (autoUpdate_.load()) {
    Executors::Executor<T>(command, callbacks, std::move(param)).Execute();
  } else {
    messages_.Push(std::make_shared<Executors::Executor<T>>(command, callbacks, std::move(param)));
  }
}

void HttpClientBase::AddEventWriteLog(std::string_view format,
                                      const Pallomir::Common::LogArgs& args) {
  if (!isDebug_.load()) return;
  std::string time = engine::DateTime::FromSystemClockUtc().Format("MM-dd HH:mm:ss:ffff");
  std::string text = "## HttpClient ## " + Pallomir::Common::Log::Format(format, args);
  Raise<std::string>("Log", LogEvent, fmt::format("{0} ## {1}", time, text));
}

void HttpClientBase::AddSendProtocolBeginEvent(const ActionData& data) {
  if (!isDebug_.load()) return;
  Raise<ActionData>("SendProtocolBeginEvent", SendProtocolBeginEvent, data);
}

void HttpClientBase::AddSendProtocolEndEvent(const ActionData& data) {
  if (!isDebug_.load()) return;
  Raise<ActionData>("SendProtocolEndEvent", SendProtocolEndEvent, data);
}

void HttpClientBase::AddException(std::exception_ptr error) {
  Raise<std::exception_ptr>("Exception", ExceptionEvent, std::move(error));
}

// Handlers receive the command that timed out, not the exception, or an empty ActionData when
// nothing was posted yet.
void HttpClientBase::AddSendTimeOutEvent(std::exception_ptr) {
  auto recent = RecentRequestData();
  ActionData data = recent && recent->ActionData ? *recent->ActionData : ActionData{};
  Raise<ActionData>("SendTimeOutEvent", SendTimeOutEvent, std::move(data));
}

// Waits for at most `ms`. wake_ stays set until a pause consumes it, so a Wake during an exchange
// is not lost: the next pause returns at once.
void HttpClientBase::Pause(int ms) {
  std::unique_lock lock(wakeMutex_);
  wakeCv_.wait_for(lock, std::chrono::milliseconds(ms),
                   [this] { return wake_ || !isActived_.load(); });
  wake_ = false;
}

void HttpClientBase::Wake() {
  {
    std::lock_guard lock(wakeMutex_);
    wake_ = true;
  }
  wakeCv_.notify_all();
}

}  // namespace Pallomir::Client
