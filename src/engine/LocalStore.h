#pragma once

#include <string>

#include "engine/Store.h"

namespace engine {

// The desktop's store answers every check at once: an update when it offers a version
// (the "store.latest_version" setting) newer than the running one, else none. It has no till
// either: a purchase is paid at once under a transaction id of its own.
class LocalStore : public Store {
 public:
  explicit LocalStore(std::string storePageUrl, std::string latestVersion = {},
                      std::string runningVersion = {})
      : url_(std::move(storePageUrl)),
        latest_(std::move(latestVersion)),
        running_(std::move(runningVersion)) {}

  std::shared_ptr<const AppUpdateCheck> CheckForUpdate() override {
    auto check = std::make_shared<AppUpdateCheck>();
    check->done = true;
    check->succeeded = true;
    check->availability = IsNewerVersion(latest_, running_)
                              ? UpdateAvailability::UpdateAvailable
                              : UpdateAvailability::UpdateNotAvailable;
    return check;
  }
  std::string StorePageUrl() const override { return url_; }
  void Purchase(const std::string& productId, PurchaseDone done) override {
    PurchaseResult result;
    result.productId = productId;
    result.state = PurchaseState::Paid;
    result.transactionId = "local-" + std::to_string(++purchases_) + "-" + productId;
    if (done) done(result);
  }

 private:
  std::string url_;
  std::string latest_;
  std::string running_;
  int purchases_ = 0;
};

}  // namespace engine
