#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "netlib/common/CallbackList.h"
#include "netlib/common/NotifyHandler.h"

namespace Pallomir::Client::Executors {

// Registers reply handlers with a router and takes them all off again in Release.
class IActionHandler {
 public:
  virtual ~IActionHandler() = default;
  virtual void Release() = 0;
};

class ActionHandler : public IActionHandler {
 public:
  struct Entry {
    std::string command;
    Pallomir::Common::CallbackId id;
  };

  explicit ActionHandler(NotifyHandler& notifyHandler) : notifyHandler_(notifyHandler) {}

  // C++ callbacks carry no method name, so the command is given; a router that
  // refuses it throws "<command> -- Found Not Event Handler .... ".
  template <class T>
  void Add(const std::string& command, std::function<void(std::shared_ptr<T>)> callback) {
    auto id = Pallomir::Common::NextCallbackId();
    if (!notifyHandler_.AddEvent<T>(command, std::move(callback), id, command)) {
      throw std::runtime_error(command + " -- Found Not Event Handler .... ");
    }
    actions_.push_back(Entry{command, id});
  }

  // Takes every recorded handler off the router, in order; the record is kept.
  void Release() override {
    for (const auto& e : actions_) notifyHandler_.RemoveEvent(e.command, e.id);
  }

  const std::vector<Entry>& actions() const { return actions_; }

 private:
  NotifyHandler& notifyHandler_;
  std::vector<Entry> actions_;
};

}  // namespace Pallomir::Client::Executors
