#pragma once

#include <string>

#include "engine/Store.h"

namespace engine {

// A desktop build is never behind its store: every check answers "no update" at once. It
// has no till either: a purchase is paid at once under a transaction id of its own.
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
  void Purchase(const std::string& productId, PurchaseDone done) override {
    PurchaseResult result;
    result.productId = productId;
    result.state = PurchaseState::Paid;
    result.transactionId = "local-" + std::to_string(++purchases_) + "-" + productId;
    if (done) done(result);
  }

 private:
  std::string url_;
  int purchases_ = 0;
};

}  // namespace engine
