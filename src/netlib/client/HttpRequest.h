#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "netlib/common/Bytes.h"
#include "netlib/common/IHttpClient.h"

namespace Pallomir::Client {

// One HTTP POST at a time for an HTTP client: the session's cookies, the bearer
// token and the debug header go on every request, the answer is collected whole
// and handed to OnResponse, and failures are sorted into time-outs and
// connection failures (OnTimeOut) and everything else (OnException).
//
// The exchange runs on the thread that calls Request (the client's worker), on a
// libcurl handle that only that thread uses; the handle keeps its cookies and its
// kept-alive connection for the object's life. Callbacks run on that thread too.
class HttpRequest {
 public:
  static constexpr int kDefaultTimeOut = 30000;
  static constexpr const char* kJsonContentType = "application/json; charset=utf-8";
  static constexpr size_t kBytesToRead = 10240;
  // An answer larger than this is refused rather than held in memory.
  static constexpr size_t kMaxAnswerBytes = size_t{64} * 1024 * 1024;

  HttpRequest();
  virtual ~HttpRequest();
  HttpRequest(const HttpRequest&) = delete;
  HttpRequest& operator=(const HttpRequest&) = delete;

  bool IsSending() const { return isSending_.load(); }
  void SendStart();
  void SendEnd();

  // Thread-safe; an empty token drops the header again.
  void Auth(std::string token);
  void SetDebugFlag() { isDebug_.store(true); }
  bool IsDebug() const { return isDebug_.load(); }

  // When in flight: logs "Resend" and clears the mark, so the worker may post
  // the repeated request.
  void ReSend();

  void Exception(std::exception_ptr error, bool isTimeOut);

  // Performs one exchange; returns when it has been reported. The mark is set for
  // the exchange and cleared only after a successful answer: after a failure the
  // client decides (re-send, or release).
  void Request(IHttpClient* client, const std::string& url, const Pallomir::Common::Bytes& data,
               const std::string& contentType, int requestTimeOut);

  // Ends an exchange in progress soon, as a cancellation (used when disposing).
  void Abort();

  // Counts exchanges; a failure belongs to the exchange current when it is reported.
  uint64_t ExchangeId() const { return exchangeId_.load(); }
  // Clears the mark when exchange `id` is still the one in flight; true when it did.
  bool ReleaseIfCurrent(uint64_t id);

  // Set once by the client before the first Request.
  std::function<void(const Pallomir::Common::Bytes&)> OnResponse;
  std::function<void(std::exception_ptr)> OnException;
  std::function<void(std::exception_ptr)> OnTimeOut;

 protected:
  struct Answer {
    long status = 0;
    Pallomir::Common::Bytes body;
  };
  // One POST with the given headers ("Name: value"); returns the HTTP answer of
  // any status, or throws WebException for a transport failure. Test doubles
  // override it.
  virtual Answer Perform(const std::string& url, const Pallomir::Common::Bytes& data,
                         const std::vector<std::string>& headers, int timeOutMs);

  bool AbortRequested() const { return abort_.load(); }

 private:
  struct Curl;
  std::unique_ptr<Curl> curl_;
  IHttpClient* httpClient_ = nullptr;
  Pallomir::Common::Bytes requestData_;
  std::atomic<bool> isSending_{false};
  std::atomic<bool> isDebug_{false};
  std::atomic<bool> abort_{false};
  std::atomic<uint64_t> exchangeId_{0};
  std::mutex markMutex_;
  mutable std::mutex tokenMutex_;
  std::string authToken_;
};

}  // namespace Pallomir::Client
