#pragma once

// Shared by the connect tests of the client and of the client-server suite.

#include <exception>
#include <string>

#include "engine/Task.h"
#include "netlib/app/ConnectException.h"

namespace harness {

// A nickname callback's answer, ready at once.
inline engine::Task<std::string> Propose(std::string name) {
  co_return name;
}

// What a finished task threw, "connect: " first for a ConnectException; "" when it did not.
inline std::string FaultOf(const engine::Task<>& task) {
  try {
    task.Result();
  } catch (const NetClient::ConnectException& e) {
    return std::string("connect: ") + e.what();
  } catch (const std::exception& e) {
    return e.what();
  }
  return "";
}

}  // namespace harness
