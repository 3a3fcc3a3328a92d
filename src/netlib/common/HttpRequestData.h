#pragma once

#include <algorithm>
#include <cctype>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "netlib/common/ActionData.h"
#include "netlib/common/Bytes.h"

namespace Pallomir::Client::Executors {

// One prepared request: full URL and encoded body.
struct HttpRequestData {
  std::string Url;
  std::optional<Pallomir::Common::Bytes> Bytes;
  std::shared_ptr<const Executors::ActionData> ActionData;

  HttpRequestData() = default;
  HttpRequestData(std::shared_ptr<const Executors::ActionData> actionData, std::string url,
                  std::optional<Pallomir::Common::Bytes> bytes)
      : Url(std::move(url)), Bytes(std::move(bytes)), ActionData(std::move(actionData)) {}

  // A URL with something besides white space, body bytes and a command.
  bool IsValid() const {
    bool blank = std::all_of(Url.begin(), Url.end(), [](char c) {
      return std::isspace(static_cast<unsigned char>(c)) != 0;
    });
    return !blank && Bytes.has_value() && ActionData != nullptr;
  }
};

}  // namespace Pallomir::Client::Executors
