#include "data/DataManager.h"

#include <chrono>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <system_error>
#include <utility>

#include "data/LanguageData.h"
#include "data/LocalNotification.h"
#include "data/RBusinessTrip.h"
#include "data/RShopBag.h"
#include "data/ResetManager.h"
#include "data/SaveEnvironment.h"
#include "data/SaveJson.h"
#include "data/SceneLoad.h"
#include "data/UserSpecialShop.h"
#include "data/XmlLoader.h"
#include "engine/Analytics.h"
#include "engine/DataDirectory.h"
#include "engine/Log.h"
#include "engine/Services.h"
#include "engine/Settings.h"
#include "netlib/app/Sync.h"
#include "netlib/common/AES.h"
#include "stage/OrderManager.h"
#include "stage/StageManager.h"
#include "ui/common/CommonPopupBase.h"
#include "ui/common/PopupGameService.h"

namespace game {
namespace {

// Clears the flag on every way out, a failing step included.
class SavingFlag {
 public:
  explicit SavingFlag(bool& flag) : flag_(flag) { flag_ = true; }
  ~SavingFlag() { flag_ = false; }
  SavingFlag(const SavingFlag&) = delete;
  SavingFlag& operator=(const SavingFlag&) = delete;

 private:
  bool& flag_;
};

bool IsStageScene(const std::string& sceneName) {
  return sceneName.rfind("Stage_", 0) == 0;
}

}  // namespace

std::string DataManager::EncodeSave(const All_Data& data) {
  return Pallomir::Common::AES::Encrypt(SaveJson::ToJson(data));
}

All_Data DataManager::DecodeSave(std::string_view fileText) {
  // The file is one line; an editor or a copy may have added line breaks around it.
  while (!fileText.empty() && (fileText.back() == '\n' || fileText.back() == '\r')) {
    fileText.remove_suffix(1);
  }
  All_Data data = SaveJson::FromJson<All_Data>(Pallomir::Common::AES::Decrypt(fileText));
  if (!data.user) throw std::runtime_error("Save has no player record");
  return data;
}

void DataManager::Awake() {
  Singleton<DataManager>::Awake();
  // A later duplicate is on its way out; it must not load, open pop-ups or ask for scenes.
  if (CheckInstance() != this) return;

  // Records made or reset from now on take their "now" and culture from this world.
  SaveEnvironment::SetClock([] {
    engine::World* world = engine::World::CurrentOrNull();
    return world ? world->GetClock().UtcNow() : engine::DateTime::FromSystemClockUtc();
  });
  SaveEnvironment::SetCulture([] { return engine::Services::GetDevice().CultureName(); });

  xmlLoader = GetComponent<XmlLoader>();
  if (xmlLoader == nullptr) xmlLoader = XmlLoader::getInstance();
  InitStageData();
  LoadGame();
  location = all_data.user->localNum;
  stage = all_data.user->stageNum;
  if (!all_data.option) all_data.option = std::make_shared<Option_Data>();
  AssignUserToGroup();
  _deviceResolution = engine::Services::GetDevice().Screen();
  if (!all_data.user->currentVersion || all_data.user->currentVersion->empty()) {
    UpdateUserCurrentVersion();
  }
  DailyDataCheck();
}

void DataManager::Start() {
  if (!all_data.user) return;  // a later duplicate, on its way out
  StartCoroutine(AutoSave());
  CreateNotificationChannel();
  SendTimeNotification();
}

void DataManager::Update() {
  if (!_saveWrites.empty()) TakeSaveWrites(false);
}

DataManager::~DataManager() {
  TakeSaveWrites(true);
}

void DataManager::OnDestroy() {
  if (xmlLoader == nullptr) return;  // never woke as the registered instance
  SaveEnvironment::SetClock({});
  SaveEnvironment::SetCulture({});
}

void DataManager::OnApplicationQuit() {
  if (!all_data.user) return;
  UpdateLastActiveTime(true);
  SaveGame();
  TakeSaveWrites(true);
}

void DataManager::TakeSaveWrites(bool wait) {
  while (!_saveWrites.empty()) {
    std::shared_future<void>& write = _saveWrites.front();
    if (!wait && write.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return;
    try {
      write.get();
      if (_saveFailing) {
        _saveFailing = false;
        engine::Log::Info("Saving works again");
      }
    } catch (const std::exception& e) {
      ReportSaveFailure(e.what());
    }
    _saveWrites.pop_front();
  }
}

engine::Routine DataManager::AutoSave() {
  while (true) {
    co_await engine::WaitForSeconds(kAutoSaveSeconds);
    if (!_isSaving) SaveGame();
  }
}

engine::DateTime DataManager::UtcNow() const {
  return GetWorld().GetClock().UtcNow();
}

void DataManager::InitStageData() {
  _listStageData = XmlTables::ParseDictionaryToList<Stage_Data>(xmlLoader->StageList);
  _listLocalAreaData = XmlTables::ParseDictionaryToList<Local_Area>(xmlLoader->LocalAreaList);
  xmlLoader->StageList.clear();
  xmlLoader->LocalAreaList.clear();
}

void DataManager::LoadGame() {
  const engine::DataDirectory& dir = engine::Services::GetData();
  try {
    (void)Pallomir::Common::AES::TableCacheKey();
  } catch (const std::exception& e) {
    // With no usable cipher every save would fail to read, and the file would be mistaken
    // for a broken one: it is left alone and this run plays without saving.
    engine::Log::Error("Save cipher unusable, the save file is left untouched and not written: {}",
                       e.what());
    _saveBlocked = true;
    ClearCharacterData();
    ReadAuthData();
    return;
  }
  if (const int removed = dir.RemoveAbandonedTempFiles(); removed > 0) {
    engine::Log::Info("Removed {} temporary files of writes cut short", removed);
  }
  try {
    dir.CreateDirectories(kSaveDirectory);
  } catch (const std::exception& e) {
    // A read-only or full data directory still plays; only the saving has to wait.
    ReportSaveFailure(e.what());
  }
  std::optional<std::string> text;
  try {
    text = dir.ReadText(kSaveFile);
    if (!text) {
      if (std::optional<All_Data> start = std::exchange(StartSaveSlot(), std::nullopt)) {
        all_data = std::move(*start);
      } else {
        ClearCharacterData();
        return;
      }
    } else {
      all_data = DecodeSave(*text);
    }
  } catch (const std::exception& e) {
    SetAsideSaveFile(e.what());
    ClearCharacterData();
    // The sign-in record is not in the file: keeping it lets the player fetch the cloud copy.
    ReadAuthData();
    return;
  }
  ReadAuthData();
  CheckSavedStage();
  if (IsNewUtcDay()) ResetDailyData();
  DailyDataCheck();
  if (all_data.user->confirmTime == engine::DateTime::MinValue) {
    OpenTermsPopup();
  } else {
    SceneLoad::getInstance()->LoadPlayScene(false);
  }
}

std::optional<All_Data>& DataManager::StartSaveSlot() {
  static std::optional<All_Data> slot;
  return slot;
}

void DataManager::StartFromIfNoSave(All_Data data) {
  StartSaveSlot() = std::move(data);
}

void DataManager::CheckSavedStage() {
  if (GetCurrentStageData() != nullptr) return;
  User_Data& user = *all_data.user;
  auto firstOf = [this](int localNum) {
    return GetStageData([localNum](const Stage_Data& row) { return row.local_num == localNum; });
  };
  // The scene flow has no scene for it and would stop at the title at every start.
  const Stage_Data* first = firstOf(user.localNum);
  if (first == nullptr) first = firstOf(1);
  if (first == nullptr) {
    engine::Log::Error(
        "The saved stage {} of location {} is not in the stage table, nor is location 1",
        user.stageNum, user.localNum);
    return;
  }
  engine::Log::Error(
      "The saved stage {} of location {} is not in the stage table; continuing at stage {} of "
      "location {}",
      user.stageNum, user.localNum, first->stage_num, first->local_num);
  user.localNum = first->local_num;
  user.stageNum = first->stage_num;
}

void DataManager::ReportSaveFailure(std::string_view why) {
  if (_saveFailing) {
    engine::Log::Debug("Saving failed again: {}", why);
    return;
  }
  _saveFailing = true;
  engine::Log::Error(
      "Saving failed, progress cannot be kept for now ({}); the game plays on and keeps trying",
      why);
}

void DataManager::SetAsideSaveFile(std::string_view why) {
  const engine::DataDirectory& dir = engine::Services::GetData();
  std::error_code ec;
  std::filesystem::path from = dir.Resolve(kSaveFile);
  if (!std::filesystem::exists(from, ec)) {
    engine::Log::Error("Save file could not be read: {}", why);
    return;
  }
  const std::string stamp = UtcNow().Format("yyyyMMdd-HHmmss");
  std::filesystem::path to;
  for (int n = 0;; ++n) {
    std::string name = "InGame.bad-" + stamp + (n == 0 ? "" : "-" + std::to_string(n));
    to = from.parent_path() / name;
    if (!std::filesystem::exists(to, ec)) break;
  }
  std::filesystem::rename(from, to, ec);
  if (ec) {
    _saveBlocked = true;
    engine::Log::Error(
        "Save file could not be read ({}) nor moved aside ({}); it is kept and this run will "
        "not save",
        why, ec.message());
    return;
  }
  engine::Log::Error("Save file could not be read ({}); kept as {}, starting a new player", why,
                     to.filename().string());
}

void DataManager::ReadAuthData() {
  authData = AuthData{};
  std::string text = engine::Services::GetSettings().GetString(kAuthDataKey);
  if (text.empty()) return;
  try {
    authData = SaveJson::FromJson<AuthData>(text);
  } catch (const std::exception& e) {
    // The value itself may hold the user id, so only the fault is logged.
    engine::Log::Error("Stored sign-in record is unreadable, starting signed out: {}", e.what());
    authData = AuthData{};
  }
}

void DataManager::ClearCharacterData() {
  all_data = All_Data{};
  all_data.user = std::make_shared<User_Data>();
  all_data.option = std::make_shared<Option_Data>();
  User_Data& user = *all_data.user;
  user.localNum = 1;
  user.stageNum = 1;
  user.tutorialStep = 0;
  user.currentMoney = std::make_shared<CustomNumeric>();
  user.currentGem = 0;
  location = user.localNum;
  stage = user.stageNum;

  user.listFoodData = MakeSaveList<Food_Data>();
  user.listToyData = MakeSaveList<Toy_Data>();
  user.costumes = MakeSaveList<Costume>();
  user.listUpgradeData = MakeSaveList<Upgrade_Data>();
  user.listShopBag = MakeSaveList<ShoppingBag>();
  user.listEfficient = MakeSaveList<Efficient>();
  user.listPackageBuy = MakeSaveList<Package_Buy_Data>();
  user.listPass = MakeSaveList<Pass>();
  user.listAdData = nullptr;
  user.pickupCount = 0;
  user.helpCharacter = std::make_shared<Help_Character>();

  ResetManager<RShopBag> shopBag(std::make_shared<RShopBag>());
  ResetManager<RBusinessTrip> trip(std::make_shared<RBusinessTrip>());
  ResetManager<UserSpecialShop> specialShop(std::make_shared<UserSpecialShop>());
  shopBag.ResetDailyData();
  trip.ResetDailyData();
  specialShop.ResetDailyData();
  user.listDailyData = MakeSaveList<DailyResetData>();
  user.listDailyData->push_back(shopBag.GetData());
  user.listDailyData->push_back(trip.GetData());
  user.listDailyData->push_back(specialShop.GetData());

  user.lastActiveTime = UtcNow();
  authData = AuthData{1, std::string()};

  UpdateUserCurrentVersion();
  AssignUserToGroup();
  OpenTermsPopup();
}

void DataManager::AssignUserToGroup() {
  engine::Settings& settings = engine::Services::GetSettings();
  std::string group = settings.GetString(kAbGroupKey);
  if (!group.empty()) {
    AbGroup = std::move(group);
    return;
  }
  AbGroup = GetWorld().GetRandom().Range(0, 100) < 50 ? "A" : "B";
  settings.SetString(kAbGroupKey, AbGroup);
  engine::Services::GetAnalytics().LogEvent("ABGroupTest", AbGroup);
  try {
    settings.Save();
  } catch (const std::exception& e) {
    // The group stays in memory and goes out with the next save that gets through.
    ReportSaveFailure(e.what());
  }
}

void DataManager::UpdateUserCurrentVersion() {
  all_data.user->currentVersion = engine::Services::GetDevice().AppVersion();
}

void DataManager::DailyDataCheck() {
  User_Data& user = *all_data.user;
  if (!user.listDailyData) user.listDailyData = MakeSaveList<DailyResetData>();
  for (const auto& record : *user.listDailyData) {
    if (dynamic_cast<RBusinessTrip*>(record.get()) != nullptr) return;
  }
  ResetManager<RBusinessTrip> trip(std::make_shared<RBusinessTrip>());
  trip.ResetDailyData();
  user.listDailyData->push_back(trip.GetData());
}

void DataManager::ResetDailyData() {
  if (!all_data.user->listDailyData) return;
  for (const auto& record : *all_data.user->listDailyData) {
    if (record) record->ResetData();
  }
}

bool DataManager::IsNewUtcDay() const {
  return UtcNow().Date() != all_data.user->lastActiveTime.Date();
}

void DataManager::UpdateLastActiveTime(bool checkTime) {
  if (IsNewUtcDay()) ResetDailyData();
  if (checkTime) all_data.user->lastActiveTime = UtcNow();
}

engine::DateTime DataManager::GetLstActiveTime() const {
  return all_data.user->lastActiveTime;
}

bool DataManager::SaveGame() {
  if (_isSaving || !all_data.user) return false;
  if (_saveBlocked) {
    engine::Log::Warning("Not saving: the save file on disk must stay as it is");
    return false;
  }
  SavingFlag saving(_isSaving);
  // Played time is not offline time: once the stage has reckoned the time away, every save
  // carries the moment, so that after a kill only the time since the last save counts.
  if (StageManager* stage = StageManager::CheckInstance();
      stage != nullptr && stage->AwayTimeTaken()) {
    UpdateLastActiveTime(true);
  }
  try {
    // Outside a stage scene any order manager is a stray with an empty menu; the saved
    // menu stays then.
    if (IsStageScene(GetWorld().ActiveSceneName())) {
      OrderManager* orders = OrderManager::CheckInstance();
      // Once the player has moved on, the scene's menu is the stage left behind and must
      // not become the next stage's.
      if (orders != nullptr && orders->currentFoodDataList &&
          !orders->currentFoodDataList->empty() &&
          orders->IsMenuOf(all_data.user->localNum, all_data.user->stageNum)) {
        all_data.user->listFoodData = orders->currentFoodDataList;
      }
    }
    std::string text = GetSaveData();
    const engine::DataDirectory& dir = engine::Services::GetData();
    dir.CreateDirectories(kSaveDirectory);
    // The bytes are the state of this moment; only the disk's part waits for the queue.
    _saveWrites.push_back(dir.WriteTextLater(kSaveFile, Pallomir::Common::AES::Encrypt(text)));
    engine::Settings& settings = engine::Services::GetSettings();
    settings.SetString(kAuthDataKey, SaveJson::ToJson(authData));
    settings.Save();
  } catch (const std::exception& e) {
    ReportSaveFailure(e.what());
    return false;
  }
  return true;
}

std::string DataManager::GetSaveData() const {
  return SaveJson::ToJson(all_data);
}

void DataManager::SetPause() {
  UpdateLastActiveTime(true);
  SaveGame();
}

void DataManager::ReLoadScene() {
  UpdateLastActiveTime(true);
  SaveGame();
  SceneLoad::getInstance()->ReloadScene(false);
}

void DataManager::OpenTermsPopup() {
  PopupGameService* popup = GetWorld().FindObjectOfType<PopupGameService>(true);
  if (popup == nullptr) {
    engine::Log::Warning("Terms pop-up not found");
    return;
  }
  popup->GetGameObject().SetActive(true);
}

void DataManager::TermsConfirm() {
  all_data.user->confirmTime = UtcNow();
  SceneLoad::getInstance()->LoadPlayScene(true);
}

void DataManager::OnClickSave() {
  UpdateLastActiveTime(true);
  App::Sync* sync = App::Sync::getInstance();
  engine::Ref<DataManager> self(this);
  sync->OnSyncInGameData = [self] {
    DataManager* data = self.Get();
    return data != nullptr ? data->GetSaveData() : std::string();
  };
  sync->ForceSync(false, false);
  sync->OnSyncEnd = [] {
    if (StageManager* stageManager = StageManager::CheckInstance()) {
      stageManager->SaveNoticePopup();
    }
  };
}

void DataManager::OnClickLoad() {
  LoadData(GetServerInGameData());
}

bool DataManager::LoadData(const std::optional<std::string>& jsonData) {
  All_Data loaded;
  try {
    if (!jsonData) throw std::runtime_error("There is no saved data to load.");
    loaded = SaveJson::FromJson<All_Data>(*jsonData);
    if (!loaded.user) throw std::runtime_error("The saved data holds no player record.");
  } catch (const std::exception& e) {
    engine::Log::Error("Cloud load failed: {}", e.what());
    if (CommonPopupBase* box = CommonPopupBase::CheckInstance()) {
      box->Create()->TitleImg("UI/Alert", 1.0f)->MainText(e.what())->CloseButton()->Show();
    }
    return false;
  }
  // A copy made without options would leave every options reader without a record.
  if (!loaded.option) loaded.option = std::make_shared<Option_Data>();
  all_data = std::move(loaded);
  CheckSavedStage();
  location = all_data.user->localNum;
  stage = all_data.user->stageNum;
  if (IsNewUtcDay()) ResetDailyData();
  DailyDataCheck();
  UpdateUserCurrentVersion();
  LanguageData::getInstance()->ReloadLanguage(all_data.option->language.value_or(""));
  SceneLoad::getInstance()->ReloadScene(true);
  return true;
}

void DataManager::OnClickSyncData() {
  App::Sync::getInstance()->ManualSync(false, true);
}

engine::DateTime DataManager::GetLastSyncTime() const {
  return App::Sync::getInstance()->LastSyncDateTime().value_or(engine::DateTime::MinValue);
}

std::optional<std::string> DataManager::GetServerInGameData() const {
  return App::Sync::getInstance()->InGameData();
}

void DataManager::CreateNotificationChannel() {
  LocalNotification::CreateNotificationChannel();
}

void DataManager::SendTimeNotification() {
  bool push = all_data.option ? all_data.option->push : true;
  LocalNotification::SendTimeNotification(push, GetWorld().GetClock().Now());
}

}  // namespace game
