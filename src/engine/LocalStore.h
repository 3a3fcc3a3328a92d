#pragma once

#include <string>

#include "engine/Store.h"

namespace engine {

// A desktop build is never behind its store: every check answers "no update" at once.
class LocalStore : public Store {
 public:
  explicit LocalStore(std::string storePageUrl) : url_(std::move(storePageUrl)) {}

  std::shared_ptr<const AppUpdateCheck> CheckForUpdate() override {
    auto check = std::make_shared<AppUpdateCheck>();
    check->done = true;
    check->succeeded = true;
    check->availability = UpdateAvailability::UpdateNotAvailable;
    return check;
  }
  std::string StorePageUrl() const override { return url_; }

 private:
  std::string url_;
};

}  // namespace engine
