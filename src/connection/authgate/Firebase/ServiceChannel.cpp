/*
 * Posts JSON requests to the identity service on one worker thread and hands each outcome back
 * through a task. Call packs the request into a job and queues it; Run takes jobs in order and
 * executes them, and the job settles the task with the reply or an AuthServiceException. The mutex
 * guards the queue and the stop flag, which the caller's thread and the worker share. The
 * transport is used by the worker alone, so exchanges never overlap within a channel.
 */
#include "connection/authgate/Firebase/ServiceChannel.h"

#include <utility>

#include "engine/TaskCompletionSource.h"
#include "netlib/client/HttpRequest.h"

namespace AuthGate::Firebase {

using nlohmann::json;

// The project's libcurl exchange, used for one plain POST at a time.
class CurlServiceTransport::Exchange : public Pallomir::Client::HttpRequest {
 public:
  IServiceTransport::Answer Post(const std::string& url, const std::string& body,
                                 const std::string& bearer) {
    std::vector<std::string> headers{std::string("Content-Type: ") + kJsonContentType};
    if (!bearer.empty()) headers.push_back("Authorization: Bearer " + bearer);
    Pallomir::Common::Bytes data(body.begin(), body.end());
    auto answer = Perform(url, data, headers, kTimeOutMs);
    return IServiceTransport::Answer{answer.status,
                                     std::string(answer.body.begin(), answer.body.end())};
  }
};

// Paths bring their own leading slash, so trailing ones are cut from the base: "base//" plus
// "/v1/x" gives "base/v1/x".
CurlServiceTransport::CurlServiceTransport(std::string baseUrl)
    : baseUrl_(std::move(baseUrl)), exchange_(std::make_unique<Exchange>()) {
  while (!baseUrl_.empty() && baseUrl_.back() == '/') baseUrl_.pop_back();
}

// Defined here because unique_ptr can only delete Exchange where its full definition is visible.
CurlServiceTransport::~CurlServiceTransport() = default;

IServiceTransport::Answer CurlServiceTransport::Post(const std::string& path,
                                                     const std::string& body,
                                                     const std::string& bearer) {
  return exchange_->Post(baseUrl_ + path, body, bearer);
}

ServiceChannel::ServiceChannel(std::shared_ptr<IServiceTransport> transport)
    : transport_(std::move(transport)) {
  // Checked before the thread starts, since a throw with worker_ still joinable would end the
  // program.
  if (!transport_) throw std::invalid_argument("ServiceChannel needs a transport");
  worker_ = std::thread([this] { Run(); });
}

ServiceChannel::~ServiceChannel() {
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  // The flag is set under the lock first, so the worker cannot miss it between testing its
  // condition and going to sleep. The join then waits for an exchange already under way.
  wake_.notify_all();
  worker_.join();
}

void ServiceChannel::Run() {
  for (;;) {
    std::function<void()> job;
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [this] { return stop_ || !jobs_.empty(); });
      // Stopping takes precedence over waiting jobs, which are then dropped without being run.
      if (stop_) return;
      job = std::move(jobs_.front());
      jobs_.pop_front();
    }
    // Runs with the lock released, so Call can queue more work during a slow exchange.
    job();
  }
}

// A plain function, not a coroutine: the body is serialised and the job queued during the call
// itself, whether or not the task is awaited.
engine::Task<json> ServiceChannel::Call(std::string path, json body, std::string bearer) {
  engine::TaskCompletionSource<json> done;
  auto transport = transport_;
  auto job = [done, transport, path = std::move(path), text = body.dump(),
              bearer = std::move(bearer)]() mutable {
    try {
      IServiceTransport::Answer answer = transport->Post(path, text, bearer);
      // With exceptions switched off, malformed JSON gives a discarded value, which fails the
      // is_object tests below.
      json reply = json::parse(answer.body, nullptr, false);
      if (answer.status == 200 && reply.is_object()) {
        done.SetResult(std::move(reply));
        return;
      }
      std::string code = "NETWORK_ERROR";
      std::string message = "identity service answered " + std::to_string(answer.status);
      // The service's own code and message replace the defaults one by one, and only when they are
      // strings. A 503 with an HTML body keeps "NETWORK_ERROR" and "identity service answered
      // 503".
      if (reply.is_object() && reply.contains("error") && reply["error"].is_object()) {
        const auto& error = reply["error"];
        if (error.contains("code") && error["code"].is_string()) code = error["code"];
        if (error.contains("message") && error["message"].is_string()) message = error["message"];
      }
      done.SetException(
          std::make_exception_ptr(AuthServiceException(code, message, answer.status)));
    } catch (const std::exception& e) {
      // No usable answer was obtained, so Status keeps its default of 0.
      done.SetException(std::make_exception_ptr(
          AuthServiceException("NETWORK_ERROR", std::string("identity service: ") + e.what())));
    }
  };
  {
    std::lock_guard lock(mutex_);
    jobs_.push_back(std::move(job));
  }
  wake_.notify_one();
  return done.GetTask();
}

}  // namespace AuthGate::Firebase
