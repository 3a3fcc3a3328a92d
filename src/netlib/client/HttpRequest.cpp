/*
 * Performs one blocking HTTP POST at a time through libcurl and reports the outcome by callback.
 * Request sets the sending mark, Perform drives the transfer, and the result goes to OnResponse,
 * OnTimeOut or OnException on the calling thread. Success clears the mark, while a reported
 * failure leaves it set for the owner to clear with ReSend or ReleaseIfCurrent. The mark and the
 * exchange id change together under one mutex, so a late release cannot hit a newer exchange.
 * Abort may come from another thread and wakes a waiting transfer.
 */
#include "netlib/client/HttpRequest.h"

#include <curl/curl.h>

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "engine/Log.h"
#include "netlib/client/WebException.h"

namespace Pallomir::Client {

namespace {

using Pallomir::Common::Bytes;

struct CurlGlobal {
  CurlGlobal() { curl_global_init(CURL_GLOBAL_DEFAULT); }
};

// A function-local static is initialised once even when several threads arrive together, so every
// Curl can call this first.
void EnsureCurlGlobal() {
  static CurlGlobal once;
}

// Sorts curl's codes into WebException statuses; codes not listed become UnknownError. A time-out
// gets the same status as a cancelled request.
WebExceptionStatus StatusOf(CURLcode code) {
  switch (code) {
    case CURLE_COULDNT_RESOLVE_HOST:
      return WebExceptionStatus::NameResolutionFailure;
    case CURLE_COULDNT_RESOLVE_PROXY:
      return WebExceptionStatus::ProxyNameResolutionFailure;
    case CURLE_COULDNT_CONNECT:
      return WebExceptionStatus::ConnectFailure;
    case CURLE_OPERATION_TIMEDOUT:
    case CURLE_ABORTED_BY_CALLBACK:
      return WebExceptionStatus::RequestCanceled;
    case CURLE_SEND_ERROR:
      return WebExceptionStatus::SendFailure;
    case CURLE_RECV_ERROR:
    case CURLE_PARTIAL_FILE:
      return WebExceptionStatus::ReceiveFailure;
    case CURLE_GOT_NOTHING:
      return WebExceptionStatus::ConnectionClosed;
    case CURLE_PEER_FAILED_VERIFICATION:
      return WebExceptionStatus::TrustFailure;
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_ENGINE_NOTFOUND:
    case CURLE_SSL_ENGINE_SETFAILED:
    case CURLE_USE_SSL_FAILED:
      return WebExceptionStatus::SecureChannelFailure;
    case CURLE_WEIRD_SERVER_REPLY:
    case CURLE_UNSUPPORTED_PROTOCOL:
    case CURLE_BAD_CONTENT_ENCODING:
    case CURLE_HTTP2:
    case CURLE_HTTP2_STREAM:
    case CURLE_TOO_MANY_REDIRECTS:
      return WebExceptionStatus::ServerProtocolViolation;
    // OnData causes this code itself when it refuses an oversized answer.
    case CURLE_WRITE_ERROR:
    case CURLE_FILESIZE_EXCEEDED:
      return WebExceptionStatus::MessageLengthLimitExceeded;
    default:
      return WebExceptionStatus::UnknownError;
  }
}

}  // namespace

// The worker's libcurl handles. The easy handle keeps the cookie store and lives
// in a multi handle, so an exchange can be woken and cancelled from another
// thread without waiting for curl's once-a-second progress call.
struct HttpRequest::Curl {
  CURL* easy = nullptr;
  CURLM* multi = nullptr;
  Bytes answer;
  bool tooLarge = false;

  Curl() {
    EnsureCurlGlobal();
    easy = curl_easy_init();
    multi = curl_multi_init();
    if (!easy || !multi) {
      // The destructor does not run when a constructor throws, so whichever handle was created
      // must be freed here.
      Release();
      throw std::runtime_error("cannot create an HTTP handle");
    }
    // An empty file name turns the cookie engine on with nothing loaded: the
    // handle keeps the server's cookies in memory and sends them back.
    curl_easy_setopt(easy, CURLOPT_COOKIEFILE, "");
    curl_easy_setopt(easy, CURLOPT_TCP_NODELAY, 1L);
    // Keeps curl from using signals for time-outs, which does not suit a process with several
    // threads.
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_BUFFERSIZE, static_cast<long>(kBytesToRead));
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    // A redirect is not followed; its 3xx status comes back and Request reports it as a
    // ProtocolError.
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(easy, CURLOPT_POST, 1L);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Curl::OnData);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, this);
  }
  ~Curl() { Release(); }
  void Release() {
    if (multi) curl_multi_cleanup(multi);
    if (easy) curl_easy_cleanup(easy);
    multi = nullptr;
    easy = nullptr;
  }

  // Called for each chunk that arrives. The limit is tested before the chunk is stored, so an
  // answer of exactly kMaxAnswerBytes passes and one more byte ends the transfer.
  static size_t OnData(char* data, size_t size, size_t count, void* self) {
    auto* c = static_cast<Curl*>(self);
    size_t n = size * count;
    if (c->answer.size() + n > kMaxAnswerBytes) {
      c->tooLarge = true;
      return 0;  // ends the transfer with a write error
    }
    c->answer.insert(c->answer.end(), data, data + n);
    return n;
  }
};

HttpRequest::HttpRequest() : curl_(std::make_unique<Curl>()) {}

HttpRequest::~HttpRequest() = default;

void HttpRequest::SendStart() {
  std::lock_guard lock(markMutex_);
  isSending_.store(true);
}

void HttpRequest::SendEnd() {
  std::lock_guard lock(markMutex_);
  isSending_.store(false);
}

// Clears the mark if exchange `id` still holds it. If 7 failed and its re-send already runs as 8,
// a late release of 7 returns false and leaves 8 marked.
bool HttpRequest::ReleaseIfCurrent(uint64_t id) {
  std::lock_guard lock(markMutex_);
  if (!isSending_.load() || exchangeId_.load() != id) return false;
  isSending_.store(false);
  return true;
}

void HttpRequest::Auth(std::string token) {
  std::lock_guard lock(tokenMutex_);
  authToken_ = std::move(token);
}

// Posts nothing itself: it clears the mark so that the owner's worker can take the queued repeat.
// Without an exchange in hand it does nothing.
void HttpRequest::ReSend() {
  std::lock_guard lock(markMutex_);
  if (!isSending_.load()) return;
  engine::Log::Info("Resend");
  isSending_.store(false);
}

void HttpRequest::Exception(std::exception_ptr error, bool isTimeOut) {
  auto& callback = isTimeOut ? OnTimeOut : OnException;
  if (callback) callback(std::move(error));
}

// The flag is set before the wake-up, so the poll that returns finds it. It is not cleared again
// here, and exchanges started later are cancelled too unless they finish in their first step.
void HttpRequest::Abort() {
  abort_.store(true);
  if (curl_ && curl_->multi) curl_multi_wakeup(curl_->multi);
}

void HttpRequest::Request(IHttpClient* client, const std::string& url, const Bytes& data,
                          const std::string& contentType, int requestTimeOut) {
  httpClient_ = client;
  // Kept in a member because curl does not copy the body given as CURLOPT_POSTFIELDS; it must
  // outlive the transfer.
  requestData_ = data;
  std::vector<std::string> headers;
  headers.push_back("Content-Type: " + contentType);
  {
    std::lock_guard lock(tokenMutex_);
    if (!authToken_.empty()) headers.push_back("Authorization: Bearer " + authToken_);
  }
  if (isDebug_.load()) headers.push_back("debug: true");
  {
    std::lock_guard lock(markMutex_);
    // The new id and the mark are set under one lock, so ReleaseIfCurrent never sees the mark of
    // this exchange with the id of the last.
    exchangeId_.fetch_add(1);
    isSending_.store(true);
  }

  Answer answer;
  try {
    answer = Perform(url, requestData_, headers, requestTimeOut);
  } catch (const WebException& e) {
    if (e.Status() != WebExceptionStatus::Success) {
      Exception(std::current_exception(), e.IsTimeOutGroup());
    }
    return;
  } catch (...) {
    Exception(std::current_exception(), false);
    return;
  }
  // A 204 goes on to OnResponse, while a 304 or 404 becomes a ProtocolError carrying its status,
  // and its body is not passed on.
  if (answer.status < 200 || answer.status > 299) {
    Exception(std::make_exception_ptr(WebException(
                  WebExceptionStatus::ProtocolError,
                  "The remote server returned an error: (" + std::to_string(answer.status) + ")",
                  static_cast<int>(answer.status))),
              false);
    return;
  }
  // An exception from the handler, such as a body that cannot be decoded, counts as a failure of
  // the exchange.
  try {
    if (OnResponse) OnResponse(answer.body);
  } catch (...) {
    Exception(std::current_exception(), false);
    return;
  }
  // Cleared after OnResponse has returned, so the reply is handed over before another exchange can
  // begin.
  SendEnd();
}

// Runs one transfer to its end and returns status and body whatever the status is; it throws when
// the transfer itself fails or is cancelled.
HttpRequest::Answer HttpRequest::Perform(const std::string& url, const Bytes& data,
                                         const std::vector<std::string>& headers, int timeOutMs) {
  auto& c = *curl_;
  c.answer.clear();
  c.tooLarge = false;
  curl_slist* list = nullptr;
  for (const auto& h : headers) list = curl_slist_append(list, h.c_str());
  // Without this curl waits for a "100 Continue" before sending larger bodies.
  list = curl_slist_append(list, "Expect:");
  curl_easy_setopt(c.easy, CURLOPT_URL, url.c_str());
  curl_easy_setopt(c.easy, CURLOPT_HTTPHEADER, list);
  curl_easy_setopt(c.easy, CURLOPT_POSTFIELDS, data.data());
  curl_easy_setopt(c.easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(data.size()));
  // curl reads 0 as no time-out, so zero and negative values are raised to 1 ms.
  curl_easy_setopt(c.easy, CURLOPT_TIMEOUT_MS, static_cast<long>(std::max(timeOutMs, 1)));
  curl_easy_setopt(c.easy, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(std::max(timeOutMs, 1)));

  CURLcode result = CURLE_OK;
  bool aborted = false;
  curl_multi_add_handle(c.multi, c.easy);
  for (;;) {
    int running = 0;
    CURLMcode mc = curl_multi_perform(c.multi, &running);
    if (mc != CURLM_OK) {
      result = CURLE_FAILED_INIT;
      break;
    }
    // Tested before the abort flag, so a transfer that has finished is still delivered. The preset
    // result stands if curl leaves no completion message.
    if (running == 0) {
      int left = 0;
      result = CURLE_GOT_NOTHING;
      while (CURLMsg* msg = curl_multi_info_read(c.multi, &left)) {
        if (msg->msg == CURLMSG_DONE) result = msg->data.result;
      }
      break;
    }
    if (abort_.load()) {
      aborted = true;
      break;
    }
    // Sleeps until there is socket activity, a wake-up from Abort or one second has passed. The
    // flag is tested on both sides so that a cancel is noticed before more data is processed.
    curl_multi_poll(c.multi, nullptr, 0, 1000, nullptr);
    if (abort_.load()) {
      aborted = true;
      break;
    }
  }
  long status = 0;
  curl_easy_getinfo(c.easy, CURLINFO_RESPONSE_CODE, &status);
  // The easy handle is kept for the next exchange, so it must leave the multi handle and forget
  // the header list before that list is freed.
  curl_multi_remove_handle(c.multi, c.easy);
  curl_easy_setopt(c.easy, CURLOPT_HTTPHEADER, nullptr);
  curl_slist_free_all(list);

  if (aborted) throw WebException(WebExceptionStatus::RequestCanceled, "The request was canceled");
  // Not a WebException, so Request sends it to OnException and never to OnTimeOut.
  if (result == CURLE_URL_MALFORMAT) throw std::invalid_argument("Invalid URI: " + url);
  if (result != CURLE_OK) {
    std::string text = c.tooLarge ? "The answer is too large" : curl_easy_strerror(result);
    throw WebException(StatusOf(result), text);
  }
  Answer answer;
  answer.status = status;
  answer.body = std::move(c.answer);
  c.answer = {};
  return answer;
}

}  // namespace Pallomir::Client
