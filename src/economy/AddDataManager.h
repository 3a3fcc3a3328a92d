#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "core/Singleton.h"
#include "data/AdData.h"
#include "data/Toy_Data.h"
#include "economy/Offline_Data.h"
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
  // The boost-item rows in table order.
  std::vector<Efficient_Data> listEfficientData;
  // The ad base records (not saved), in the order boost, reward, special reward.
  std::vector<std::shared_ptr<AdData>> listAdData;

  // From the etc entry "offline"; zeros when the entry is missing (logged).
  Offline_Data offlineData;

  const std::vector<Toy>& GetToyBaseList() const { return listToyBase; }
  const Offline_Data& GetOfflineData() const { return offlineData; }
  // The toy row of that idx (a Toy_Type value); null when the table has none.
  const Toy* GetToyBase(int idx) const;
  // The player's toy of that type; null when not owned.
  std::shared_ptr<Toy_Data> GetUserToy(Toy_Type type) const;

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
  void InitOfflineData();
  void InitEfficientData();

  DataManager* dataManager_ = nullptr;
  XmlLoader* xmlLoader_ = nullptr;
};

}  // namespace game
