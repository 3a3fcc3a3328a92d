#pragma once

#include <exception>
#include <stdexcept>
#include <string>
#include <typeindex>
#include <utility>

#include "netlib/common/CallbackList.h"
#include "netlib/common/IExecutor.h"
#include "netlib/common/Log.h"
#include "netlib/common/Platform.h"

namespace Pallomir::Client::Executors {

// The error an executor reports for a failing callback; it carries the caught
// failure as its nested exception.
class EventHandlerException : public std::runtime_error, public std::nested_exception {
 public:
  explicit EventHandlerException(const std::string& message) : std::runtime_error(message) {}
};

// Runs the callback list captured when the event was queued, each callback with
// the same parameter. A failing callback is reported and the next one still runs.
template <class T>
class Executor : public IExecutor {
 public:
  using Callbacks = Pallomir::Common::CallbackList<const T&>;

  Executor(std::string command, Callbacks action, T param)
      : command_(std::move(command)), action_(std::move(action)), param_(std::move(param)) {}

  std::type_index Type() const override { return typeid(T); }
  const std::string& Command() const override { return command_; }
  std::any GetParam() const override { return param_; }
  const T& Param() const { return param_; }

  void Execute() override {
    for (const auto& entry : action_.Entries()) {
      try {
        entry.callback(param_);
      } catch (...) {
        std::string message = "Event Handler Ex.. " + entry.name;
        if (Pallomir::Common::Platform::IsDebugMode()) {
          Pallomir::Common::Log::Throw(std::make_exception_ptr(EventHandlerException(message)));
        } else {
          Pallomir::Common::Log::Error(message);
        }
      }
    }
  }

 private:
  std::string command_;
  Callbacks action_;
  T param_;
};

}  // namespace Pallomir::Client::Executors
