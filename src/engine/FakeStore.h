#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/Store.h"

namespace engine {

// A store for tests. Checks answer `answer` at once, or stay pending while
// `answerAtOnce` is false until Finish is called. Purchases wait until the test pays,
// cancels or fails them (or replays a paid one).
class FakeStore : public Store {
 public:
  std::shared_ptr<const AppUpdateCheck> CheckForUpdate() override {
    auto check = std::make_shared<AppUpdateCheck>();
    checks.push_back(check);
    if (answerAtOnce) Finish(*check);
    return check;
  }
  std::string StorePageUrl() const override { return storePageUrl; }
  void Purchase(const std::string& productId, PurchaseDone done) override {
    pending.push_back({productId, std::move(done)});
  }

  // Ends the oldest waiting purchase; false when none waits.
  bool Pay() { return End(PurchaseState::Paid, ""); }
  bool Cancel() { return End(PurchaseState::Cancelled, ""); }
  bool Fail(std::string error = "store error") {
    return End(PurchaseState::Failed, std::move(error));
  }
  // Delivers the last paid result again, as a store does with a receipt not yet
  // acknowledged; false when nothing was paid.
  bool ReplayLast() {
    if (!lastPaidDone || paid.empty()) return false;
    lastPaidDone(paid.back());
    return true;
  }
  std::size_t Waiting() const { return pending.size(); }

  // Finishes every pending check with `answer`.
  void FinishPending() {
    for (auto& c : checks) {
      if (!c->done) Finish(*c);
    }
  }

  AppUpdateCheck answer{true, true, UpdateAvailability::UpdateNotAvailable, InstallStatus::Unknown,
                        ""};
  bool answerAtOnce = true;
  std::string storePageUrl = "https://store.test/app";
  std::vector<std::shared_ptr<AppUpdateCheck>> checks;
  std::vector<PurchaseResult> paid;

 private:
  struct Waiter {
    std::string productId;
    PurchaseDone done;
  };
  bool End(PurchaseState state, std::string error) {
    if (pending.empty()) return false;
    Waiter w = std::move(pending.front());
    pending.erase(pending.begin());
    PurchaseResult result{w.productId, state, "", std::move(error)};
    if (state == PurchaseState::Paid) {
      result.transactionId = "fake-" + std::to_string(++transactions_);
      paid.push_back(result);
      lastPaidDone = w.done;
    }
    if (w.done) w.done(result);
    return true;
  }
  std::vector<Waiter> pending;
  PurchaseDone lastPaidDone;
  int transactions_ = 0;

  void Finish(AppUpdateCheck& check) {
    check = answer;
    check.done = true;
  }
};

}  // namespace engine
