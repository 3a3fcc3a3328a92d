/*
 * Splits the exchange statuses in two: connection-level failures, time-outs, cancellation and
 * UnknownError give true, while every status not listed, such as Success, ProtocolError,
 * TrustFailure or KeepAliveFailure, falls to the default and gives false.
 */
#include "netlib/client/WebException.h"

namespace Pallomir::Client {

bool WebException::IsTimeOutGroup() const {
  switch (status_) {
    case WebExceptionStatus::NameResolutionFailure:
    case WebExceptionStatus::ConnectFailure:
    case WebExceptionStatus::ReceiveFailure:
    case WebExceptionStatus::SendFailure:
    case WebExceptionStatus::PipelineFailure:
    case WebExceptionStatus::RequestCanceled:
    case WebExceptionStatus::ConnectionClosed:
    case WebExceptionStatus::Pending:
    case WebExceptionStatus::Timeout:
    case WebExceptionStatus::UnknownError:
      return true;
    default:
      return false;
  }
}

}  // namespace Pallomir::Client
