#pragma once

#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/CustomNumeric.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "stage/Order.h"
#include "stage/StageManager.h"
#include "stage/characters/Server.h"
#include "stage/characters/Staff.h"

namespace game::testing {

// Watches a floor at work, one frame at a time, for the steady-state checks: every portion
// handed over goes into an event log with the price it paid, and the watch keeps the most
// guests active at once, whether two workers ever cooked at one bench, and the longest time
// a figure stood idle holding an order.
class ServiceWatch {
 public:
  explicit ServiceWatch(StageManager& stage) : stage_(stage) {}

  // Call after each frame.
  void AfterFrame(int frame, double frameSeconds) {
    const int active = static_cast<int>(stage_.aCustomers.size() + stage_.aDrivers.size());
    maxActive = std::max(maxActive, active);
    std::set<const engine::Transform*> benches;
    for (Staff* s : StaffNow()) {
      Seen& seen = seen_[s];
      if (seen.number == 0) seen.number = ++staffSeen_;
      // A portion is paid when a server lets go of the dish it carried: at its table.
      if (seen.carried && s->order != seen.carried && dynamic_cast<Server*>(s) != nullptr) {
        const CustomNumeric price = seen.price ? *seen.price : CustomNumeric();
        const int dish = seen.carried->food ? seen.carried->food->foodNum : -1;
        paid = paid + price;
        ++portions;
        dishes.insert(dish);
        log.push_back(std::to_string(frame) + " server#" + std::to_string(seen.number) + " dish " +
                      std::to_string(dish) + " " + price.ToString());
      }
      seen.carried = s->food ? s->order : nullptr;
      seen.price = s->totalPrice;

      if (s->state == Character_State::cook && s->order) {
        if (!benches.insert(s->order->workBench.Get()).second) benchShared = true;
      }
      seen.idleHolding =
          s->state == Character_State::idle && s->order ? seen.idleHolding + frameSeconds : 0;
      maxIdleHoldingSeconds = std::max(maxIdleHoldingSeconds, seen.idleHolding);
    }
  }

  std::vector<std::string> log;
  CustomNumeric paid;
  int portions = 0;
  std::set<int> dishes;
  int maxActive = 0;
  bool benchShared = false;
  double maxIdleHoldingSeconds = 0;

 private:
  std::vector<Staff*> StaffNow() const {
    engine::Transform* all = stage_.Characters.Get();
    if (all == nullptr) return {};
    return all->GetGameObject().GetComponentsInChildren<Staff>();
  }

  struct Seen {
    int number = 0;
    std::shared_ptr<Order> carried;
    std::shared_ptr<CustomNumeric> price;
    double idleHolding = 0;
  };
  StageManager& stage_;
  std::map<Staff*, Seen> seen_;
  int staffSeen_ = 0;
};

}  // namespace game::testing
