#pragma once

#include <deque>
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "core/ArgumentError.h"
#include "core/Singleton.h"
#include "data/AdBoostData.h"
#include "data/All_Data.h"
#include "data/AuthData.h"
#include "data/SpecialRewardData.h"
#include "data/Stage_Data.h"
#include "engine/DateTime.h"
#include "engine/Device.h"
#include "engine/Routine.h"

namespace game {

class XmlLoader;
struct Item_Box_Data;

// The record types whose saved lists the generic getters and setters reach.
template <class T>
concept UserListRecord = std::is_same_v<T, Food_Data> || std::is_same_v<T, Toy_Data> ||
    std::is_same_v<T, Upgrade_Data> || std::is_same_v<T, Costume> ||
    std::is_same_v<T, ShoppingBag> || std::is_same_v<T, Package_Buy_Data>;

// The single owner of the player's progress for the whole run, and the only writer of the
// save file. It wakes on the table loader's object, right after the loader has parsed.
class DataManager : public Singleton<DataManager> {
 public:
  ~DataManager() override;

  // The save file, under the app data directory: Base64 of AES-CBC over the JSON of the
  // save tree.
  static constexpr std::string_view kSaveDirectory = "GameData";
  static constexpr std::string_view kSaveFile = "GameData/InGame";
  static constexpr std::string_view kAuthDataKey = "authData";
  static constexpr std::string_view kAbGroupKey = "ABTestGroup";
  static constexpr double kAutoSaveSeconds = 10.0;

  // Save-file text of a tree, and back. Decode throws on text that does not decrypt, does
  // not parse or holds no player record; a missing options record is left absent.
  static std::string EncodeSave(const All_Data& data);
  static All_Data DecodeSave(std::string_view fileText);
  // The tree the next start plays from when the data directory holds no save file, as if
  // read from one (a desktop run's start save that could not be written); taken once.
  static void StartFromIfNoSave(All_Data data);

  void InitStageData();
  void LoadGame();
  void ClearCharacterData();
  void AssignUserToGroup();
  void UpdateUserCurrentVersion();
  void DailyDataCheck();
  void ResetDailyData();
  void UpdateLastActiveTime(bool checkTime);
  engine::DateTime GetLstActiveTime() const;

  // Makes the save file's bytes from the state now and hands them to the write queue, and
  // writes the "authData" setting. False when no save was made (a save already running, or
  // a failure, which is logged); the previous file then stays. The file is written after
  // the call returns, in order; a write that fails is logged the same way once it has
  // ended (Update), and quitting or destroying this waits for the writes still queued.
  bool SaveGame();
  std::string GetSaveData() const;
  void SetPause();
  void ReLoadScene();

  void OpenTermsPopup();
  void TermsConfirm();

  // The cloud copy through the sync component.
  void OnClickSave();
  void OnClickLoad();
  // Replaces the save by a cloud copy; on a copy that is absent or not a valid save the
  // current save stays and the message box shows why. True when the copy was taken.
  bool LoadData(const std::optional<std::string>& jsonData);
  void OnClickSyncData();
  engine::DateTime GetLastSyncTime() const;
  std::optional<std::string> GetServerInGameData() const;

  // The notification schedule, by the saved push option and the local time now.
  void CreateNotificationChannel();
  void SendTimeNotification();

  int location = 0;
  int stage = 0;
  XmlLoader* xmlLoader = nullptr;
  All_Data all_data;
  AuthData authData;
  std::vector<Stage_Data> _listStageData;
  std::vector<Local_Area> _listLocalAreaData;
  bool _isSaving = false;
  engine::ScreenResolution _deviceResolution;
  std::string AbGroup;

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;
  void OnApplicationQuit() override;

 private:
  // Logs how the save writes that have ended went, oldest first; with `wait`, waits for
  // all of them first.
  void TakeSaveWrites(bool wait);
  engine::Routine AutoSave();
  engine::DateTime UtcNow() const;
  bool IsNewUtcDay() const;
  void ReadAuthData();
  // Moves an unreadable save file aside so that the new player's first save cannot
  // replace it.
  void SetAsideSaveFile(std::string_view why);
  // A saved stage the stage table does not hold becomes the first stage of its location,
  // else of location 1; the rest of the player stays.
  void CheckSavedStage();
  // Said once, until a save gets through again: a read-only or full disk must not fill the
  // log at every auto-save, and the game keeps trying.
  void ReportSaveFailure(std::string_view why);
  static std::optional<All_Data>& StartSaveSlot();

  // Set when writing would destroy a save file that could not be read: it could not be
  // moved aside, or the cipher is unusable.
  bool _saveBlocked = false;
  bool _saveFailing = false;
  std::deque<std::shared_future<void>> _saveWrites;  // in the order they were asked for

  // Player-state operations
  //
  // How every other part reads and changes the player state. Records handed out are the
  // saved records themselves; only GetUserDataList and GetLocationData hand out new lists.
  // The operations that change money, gems, bags, packages or the benefits redraw the HUD
  // when a stage is open.
 public:
  template <class T>
  using Condition = std::function<bool(const T&)>;

  // Money: the stored object is shared with its readers and is changed in place.
  std::string GetCurrentDollar() const;
  std::shared_ptr<CustomNumeric> GetUserDollarData();
  void PlusDollar(const CustomNumeric& custom);
  // Throws "cn2 bigger than cn1", changing nothing, when custom is more than the money.
  void MinusDollar(const CustomNumeric& custom);
  void SetUserDollarData(const CustomNumeric& numeric);
  int GetCurrentGem() const;
  // Adds gem (a negative value pays). False, with nothing changed, when the gems would
  // fall below zero or past the int range.
  bool SetUserGemData(int gem);

  int GetTutorialStep() const;
  // Logs the step for analytics, then stores it.
  void SetTutorialStep(int step);

  // Stage rows are the loaded table rows; nullptr is none.
  const Stage_Data* GetStageData(const Condition<Stage_Data>& condition) const;
  const Stage_Data* GetCurrentStageData() const;
  // The next stage of the location, or stage 1 of the next location; the menu and upgrade
  // lists start empty there.
  void SetNextStageData();
  std::vector<Stage_Data> GetLocationData() const;
  // idx 0: the saved location.
  const Local_Area* GetLocalArea(int idx) const;

  // Option indexes: 0 vibrate, 1 effect sounds, 2 music, 3 low quality, 4 push.
  bool GetOptionData(int optionIdx) const;
  // Flips the option whatever isActive says; the quality option saves and reloads the stage.
  void SetOptionData(int optionIdx, bool isActive);
  void OptionUpdate(int optionIdx);
  std::string GetUserLangData() const;
  void SetUserLangData(const std::string& key);

  // The first matching saved record; none when nothing matches. Throws ArgumentError
  // without a condition or when the saved list is absent.
  template <UserListRecord T>
  std::shared_ptr<T> GetUserData(const Condition<T>& condition) {
    if (!condition) throw ArgumentError("GetUserData needs a condition");
    SaveList<T>& list = UserList<T>();
    if (!list) throw ArgumentError("GetUserData: the saved list is absent");
    for (const auto& record : *list) {
      if (record && condition(*record)) return record;
    }
    return nullptr;
  }
  // A new list of the matching saved records (all without a condition); none when the
  // saved list is absent. Changing the list leaves the save alone; its records are shared.
  template <UserListRecord T>
  SaveList<T> GetUserDataList(const Condition<T>& condition = {}) {
    SaveList<T>& list = UserList<T>();
    if (!list) return nullptr;
    SaveList<T> copy = MakeSaveList<T>();
    for (const auto& record : *list) {
      if (record && (!condition || condition(*record))) copy->push_back(record);
    }
    return copy;
  }
  // Grant records are added through SetUserPackage only.
  template <UserListRecord T>
  void AddUserData(std::shared_ptr<T> data) {
    if constexpr (!std::is_same_v<T, Package_Buy_Data>) {
      if (!data) return;
      SaveList<T>& list = UserList<T>();
      if (!list) list = MakeSaveList<T>();
      list->push_back(std::move(data));
    }
  }
  // The caller changed the record in place; it keeps its place, and one that is not in the
  // save is not added.
  template <UserListRecord T>
  void UpdateUserData(const std::shared_ptr<T>& updateData) {
    if constexpr (std::is_same_v<T, Toy_Data> || std::is_same_v<T, Upgrade_Data> ||
                  std::is_same_v<T, Costume>) {
      SaveList<T>& list = UserList<T>();
      if (!list || !updateData) return;
      for (auto& record : *list) {
        if (record == updateData) record = updateData;
      }
    }
  }
  // The given list object becomes the saved list.
  template <UserListRecord T>
  void UpdateUserDataList(SaveList<T> updateData) {
    if constexpr (!std::is_same_v<T, ShoppingBag> && !std::is_same_v<T, Package_Buy_Data>) {
      UserList<T>() = std::move(updateData);
    }
  }
  // T: RShopBag, RBusinessTrip or UserSpecialShop.
  template <class T>
  std::shared_ptr<T> GetDailyData() const {
    const auto& list = all_data.user->listDailyData;
    if (!list) return nullptr;
    for (const auto& record : *list) {
      if (auto typed = std::dynamic_pointer_cast<T>(record)) return typed;
    }
    return nullptr;
  }

  // The signed-in user id, written to "authData" at the next save.
  std::string GetUserId() const;
  void SetUserLoginId(const std::string& uId);
  void LogoutUserId();

  bool GetAdSkip() const;
  void OnBaseReward();
  float GetBaseProfit() const;
  bool ReviewCheck() const;
  void SetReview(int grade);
  bool SubscribeCheck() const;
  void SubEvent();
  // 10 gems and the update pop-up once per new app version.
  void CheckUserVersion();
  // Today's business-trip gems; false when they were taken today.
  bool UpdateUserTrip();
  // What the business trip grants: the etc entry "business_trip", 12 when it is no number.
  int BusinessTripGems() const;
  void GiveItem(const Item_Box_Data& itemData);

  std::shared_ptr<Efficient> GetUserEfficientData(int idx);
  void AddUserEfficientData(std::shared_ptr<Efficient> eData);
  // Starts a boost item, paying with a stored use or price gems; false, with nothing
  // changed, when the gems are short.
  bool SetUserEfficientData(std::shared_ptr<Efficient> eData, int price);
  // Every this many balloon starts is a special one: the etc entry "balloon", 6 when it is
  // no positive number.
  int BalloonPeriod() const;

  template <class T>
  std::shared_ptr<T> GetUserAdData(const Condition<T>& condition = {}) const {
    const auto& list = all_data.user->listAdData;
    if (!list) return nullptr;
    for (const auto& record : *list) {
      auto typed = std::dynamic_pointer_cast<T>(record);
      if (typed && (!condition || condition(*typed))) return typed;
    }
    return nullptr;
  }
  // Records an ad reward: the income boost starts or is extended (data is not read for it;
  // `over` starts a new boost already ended), a special reward is kept, others are not.
  template <class T>
  void SetUserAdData(std::shared_ptr<T> data, bool over) {
    if constexpr (std::is_same_v<T, AdBoostData>) {
      SetAdBoost(over);
    } else if constexpr (std::is_same_v<T, SpecialRewardData>) {
      AddAdRecord(std::move(data));
    }
  }
  // Brings the saved income boost up to date with the toys.
  template <class T>
  void UpdateUserAdData() {
    if constexpr (std::is_same_v<T, AdBoostData>) UpdateAdBoost();
  }
  // 20 s more for a running income boost, after every rewarded ad.
  void AddBoostTime();

  // The location's pass, made when missing.
  std::shared_ptr<Pass> GetUserPassData(int locationIdx);
  std::shared_ptr<Pass> MakeUserPassData(int locationIdx, bool isPremium);
  // The stage up to which the location's pass steps are open: the current stage on the
  // current location, every stage of an earlier one, none of a later one.
  int PassOpenStage(int locationIdx) const;
  // Marks one track claimed up to the open stage; throws "PassDataIsNull" without a pass.
  void SetUserPassData(int locationIdx, int stagedIdx, bool isPremium);

  std::shared_ptr<Help_Character> GetUserHelpData() const;
  void SetUserHelpData(std::shared_ptr<Help_Character> data);

  // Merges the bags into the saved stack of their type, or keeps them as a new stack.
  void UpdateUserBagData(std::shared_ptr<ShoppingBag> bagData);
  // The stack the main screen offers; none when no stack qualifies.
  std::shared_ptr<ShoppingBag> GetFirstShopBag();
  std::shared_ptr<ShoppingBag> GetShopBagByType(int type);

  // Saved toy values follow the toy table; a toy without a row is logged and keeps its value.
  void SetToyData();
  // The ad-skip benefit, with the ad-boost-time toy at its highest level.
  void AdSkip();
  void SetUserPackage(std::shared_ptr<Package_Buy_Data> buyData);

 private:
  template <UserListRecord T>
  SaveList<T>& UserList() {
    User_Data& user = *all_data.user;
    if constexpr (std::is_same_v<T, Food_Data>) {
      return user.listFoodData;
    } else if constexpr (std::is_same_v<T, Toy_Data>) {
      return user.listToyData;
    } else if constexpr (std::is_same_v<T, Upgrade_Data>) {
      return user.listUpgradeData;
    } else if constexpr (std::is_same_v<T, Costume>) {
      return user.costumes;
    } else if constexpr (std::is_same_v<T, ShoppingBag>) {
      return user.listShopBag;
    } else {
      return user.listPackageBuy;
    }
  }
  void RefreshMainUI();
  CustomNumeric& Money();
  // Pays price gems; false when they are short.
  bool PayGems(int price);
  void SetAdBoost(bool over);
  void AddAdRecord(std::shared_ptr<AdData> record);
  void UpdateAdBoost();
  std::shared_ptr<Toy_Data> OwnedToy(Toy_Type type);
};

}  // namespace game
