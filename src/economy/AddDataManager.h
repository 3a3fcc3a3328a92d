#pragma once

#include <functional>
#include <memory>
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

  // The help character rows, one per look.
  std::vector<Help_Data> listHelpData;
  // The help character rolled last; the saved record itself until a load replaces that.
  std::shared_ptr<Help_Character> helpCharacter;

  // From the etc entry "offline"; zeros when the entry is missing (logged).
  Offline_Data offlineData;

  const std::vector<Toy>& GetToyBaseList() const { return listToyBase; }
  const Offline_Data& GetOfflineData() const { return offlineData; }
  // The toy row of that idx (a Toy_Type value); null when the table has none.
  const Toy* GetToyBase(int idx) const;
  // The player's toy of that type; null when not owned.
  std::shared_ptr<Toy_Data> GetUserToy(Toy_Type type) const;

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

 protected:
  void Awake() override;

 private:
  void InitToyData();
  void InitAdData();
  void InitOfflineData();
  void InitEfficientData();
  void InitHelpData();
  DataManager* Data();

  DataManager* dataManager_ = nullptr;
  XmlLoader* xmlLoader_ = nullptr;
};

}  // namespace game
