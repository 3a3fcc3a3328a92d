#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/Store.h"

namespace engine {

// A store for tests. Checks answer `answer` at once, or stay pending while
// `answerAtOnce` is false until Finish is called.
class FakeStore : public Store {
 public:
  std::shared_ptr<const AppUpdateCheck> CheckForUpdate() override {
    auto check = std::make_shared<AppUpdateCheck>();
    checks.push_back(check);
    if (answerAtOnce) Finish(*check);
    return check;
  }
  std::string StorePageUrl() const override { return storePageUrl; }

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

 private:
  void Finish(AppUpdateCheck& check) {
    check = answer;
    check.done = true;
  }
};

}  // namespace engine
