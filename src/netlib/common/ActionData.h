#pragma once

#include <string>
#include <utility>

#include "netlib/common/MessageObject.h"

namespace Pallomir::Client::Executors {

// One command on its way out, or one reply on its way in. Not changed after it is
// made, so it may cross threads freely.
struct ActionData {
  std::string Command;
  // The request going out, or the decoded reply; empty for an unknown command.
  Pallomir::Common::MessageObject Object;

  ActionData() = default;
  ActionData(std::string command, Pallomir::Common::MessageObject object)
      : Command(std::move(command)), Object(std::move(object)) {}
};

}  // namespace Pallomir::Client::Executors
