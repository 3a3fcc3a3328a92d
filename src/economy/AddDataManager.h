#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "core/Singleton.h"
#include "data/AdData.h"
#include "economy/Toy.h"

namespace game {

class DataManager;
class XmlLoader;

// The persistent manager of toys, boosts, offline settings and location passes: it reads
// their tables once at start-up. So far it holds the toy rows and the base values of the
// ad records, which the data manager's player-state operations read.
class AddDataManager : public Singleton<AddDataManager> {
 public:
  // The toy rows in table order, kept for the whole run.
  std::vector<Toy> listToyBase;
  // The ad base records (not saved), in the order boost, reward, special reward.
  std::vector<std::shared_ptr<AdData>> listAdData;

  const std::vector<Toy>& GetToyBaseList() const { return listToyBase; }

  // The first base record of type T that matches, or the first of that type without a
  // condition; none when there is none.
  template <class T>
  std::shared_ptr<T> GetAdBaseData(const std::function<bool(const T&)>& condition = {}) const {
    for (const auto& record : listAdData) {
      auto typed = std::dynamic_pointer_cast<T>(record);
      if (typed && (!condition || condition(*typed))) return typed;
    }
    return nullptr;
  }

 protected:
  void Awake() override;

 private:
  void InitToyData();
  void InitAdData();

  DataManager* dataManager_ = nullptr;
  XmlLoader* xmlLoader_ = nullptr;
};

}  // namespace game
