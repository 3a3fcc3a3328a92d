#pragma once

#include <stdexcept>
#include <string>

namespace Pallomir::Client {

// Outcome kinds of an HTTP exchange, as the client sorts them.
enum class WebExceptionStatus {
  Success = 0,
  NameResolutionFailure,
  ConnectFailure,
  ReceiveFailure,
  SendFailure,
  PipelineFailure,
  RequestCanceled,
  ProtocolError,  // the server answered with an HTTP error status
  ConnectionClosed,
  TrustFailure,
  SecureChannelFailure,
  ServerProtocolViolation,  // the answer is not HTTP
  KeepAliveFailure,
  Pending,
  Timeout,
  ProxyNameResolutionFailure,
  UnknownError,
  MessageLengthLimitExceeded,
  CacheEntryNotFound,
  RequestProhibitedByCachePolicy,
  RequestProhibitedByProxy,
};

// A transport failure of one exchange, with its status; the web client re-sends
// these while it may.
class WebException : public std::runtime_error {
 public:
  WebException(WebExceptionStatus status, const std::string& message, int httpStatus = 0)
      : std::runtime_error(message), status_(status), httpStatus_(httpStatus) {}

  WebExceptionStatus Status() const { return status_; }
  // The answer's HTTP status for ProtocolError, else 0.
  int HttpStatus() const { return httpStatus_; }

  // Time-outs and connection-level failures: answered with a re-send.
  bool IsTimeOutGroup() const;

 private:
  WebExceptionStatus status_;
  int httpStatus_;
};

}  // namespace Pallomir::Client
