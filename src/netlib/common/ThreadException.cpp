#include "netlib/common/ThreadException.h"

#include <utility>

#include "netlib/common/Log.h"

namespace AppSync {

namespace {

std::string TextOf(const std::exception_ptr& ex) {
  return "ThreadException : " + Pallomir::Common::ExceptionText(ex);
}

}  // namespace

ThreadException::ThreadException(std::exception_ptr ex)
    : std::runtime_error(TextOf(ex)), detail_(std::move(ex)) {}

ThreadException::ThreadException(const std::string& msg)
    : ThreadException(std::make_exception_ptr(std::runtime_error(msg))) {}

std::string ThreadException::ToString() const {
  return TextOf(detail_);
}

}  // namespace AppSync
