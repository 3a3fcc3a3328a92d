#pragma once

#include <functional>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

#include "core/Singleton.h"
#include "data/AdData.h"
#include "data/Help_Character.h"
#include "data/Toy_Data.h"
#include "economy/Offline_Data.h"
#include "economy/Toy.h"

namespace game {

class DataManager;
class XmlLoader;

// The persistent manager of toys, boosts, offline settings and location passes: it reads
// their tables and etc entries once at start-up and offers the economy operations built on
// them. Each set-up step stands alone, so one broken table or etc value is logged and the
// rest of the set-up still runs.
class AddDataManager : public Singleton<AddDataManager> {
 public:
  // The toy rows in table order, kept for the whole run.
  std::vector<Toy> listToyBase;
  // The boost-item rows in table order.
  std::vector<Efficient_Data> listEfficientData;
  // The location-pass reward steps in table order.
  std::vector<Pass_Data> listPassData;
  // The ad base records (not saved), in the order boost, reward, special reward.
  std::vector<std::shared_ptr<AdData>> listAdData;

  // The help character rows, one per look.
  std::vector<Help_Data> listHelpData;
  // The help character rolled last; the saved record itself until a load replaces that.
  std::shared_ptr<Help_Character> helpCharacter;

  // From the etc entry "offline"; a missing or bad value is logged and stays 0.
  Offline_Data offlineData;

  const std::vector<Toy>& GetToyBaseList() const { return listToyBase; }
  const std::vector<Efficient_Data>& GetEfficientData() const { return listEfficientData; }
  const Offline_Data& GetOfflineData() const { return offlineData; }
  // The toy row of that idx (a Toy_Type value); null when the table has none.
  const Toy* GetToyBase(int idx) const;
  // The boost row of that idx; null when the table has none.
  const Efficient_Data* GetEfficientRow(int idx) const;
  // The player's toy of that type; null when not owned.
  std::shared_ptr<Toy_Data> GetUserToy(Toy_Type type) const;

  // Buys the toy at level 1 (true) or raises an owned one by a level (false). The gems are
  // the caller's to charge. Throws "UserToyData_{idx}_LevelMax" at the top level and
  // "ToyData_{idx}_IsNull" for a toy the table lacks, changing nothing.
  bool ToyManagement(int toyIdx);
  // Brings what depends on the toy up to date after it changed.
  void UpdateToy(Toy_Type type);

  // Starts the boost item, paying with a free use or its gem price; false, with nothing
  // stored, when the gems are short or the table has no such item.
  bool EfficientStart(int idx);

  // Help character. Its working and cool-down seconds come from the etc entry
  // "god_of_sales" (300 and 1800 when a value does not read as a whole number); the cool-down
  // runs from the start, so an extension never delays the next roll.

  // The row of that look; null when the table has none.
  const Help_Data* GetHelpCharacterBaseData(int cNum) const;
  // The saved help character, rolled anew once its cool-down is over and it is not on the
  // stage; never started, it rolls on every call.
  std::shared_ptr<Help_Character> GetHelpCharacterData();
  // Rolls a look and its costumes and saves them as the help character.
  void MakeHelpCharacter();
  // Starts the saved help character's work and puts it on the stage.
  void HelpStart();
  // Answers the extension offer: with isAdd a new full working period from now. Either way
  // the offer is used up. Nothing happens without a saved help character.
  void HelpAddStart(bool isAdd);
  int HelpWorkSeconds() const;
  int HelpCoolSeconds() const;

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

  // The manager's own pass rows.
  const std::vector<Pass_Data>& GetPassData() const { return listPassData; }
  // A new list of the matching pass rows.
  std::vector<Pass_Data> GetPassData(const std::function<bool(const Pass_Data&)>& condition) const;
  // (free gems, premium gems) claimable now on that location's pass. The premium sum is
  // formed whether or not the premium pass is owned.
  std::pair<int, int> GetPassRewardAble(int locationNum);
  // Claims every claimable step of one track and pays its gems; the sum paid. A premium
  // claim on a pass without the premium pass pays nothing and marks nothing. The stage
  // argument plays no part: the track is marked up to the location's open stage.
  int GetPassReward(int location, int stage, bool isPremium);

 protected:
  void Awake() override;

 private:
  // Runs one set-up step; a failure is logged under `what` and the next step runs.
  static void SetUpStep(std::string_view what, const std::function<void()>& step);
  void InitToyData();
  void InitAdData();
  void InitOfflineData();
  void InitEfficientData();
  void InitPassData();
  void InitHelpData();
  DataManager& Data() const;

  DataManager* dataManager_ = nullptr;
  XmlLoader* xmlLoader_ = nullptr;
};

}  // namespace game
