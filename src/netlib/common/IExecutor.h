#pragma once

#include <any>
#include <string>
#include <typeindex>

namespace Pallomir::Client::Executors {

// A queued callback: a client event waiting for the thread that drains the client.
class IExecutor {
 public:
  virtual ~IExecutor() = default;
  virtual std::type_index Type() const = 0;
  virtual const std::string& Command() const = 0;
  virtual void Execute() = 0;
  virtual std::any GetParam() const = 0;
};

}  // namespace Pallomir::Client::Executors
