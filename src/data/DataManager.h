#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/Singleton.h"
#include "data/All_Data.h"
#include "data/AuthData.h"
#include "data/Stage_Data.h"
#include "engine/DateTime.h"
#include "engine/Device.h"
#include "engine/Routine.h"

namespace game {

class XmlLoader;

// The single owner of the player's progress for the whole run, and the only writer of the
// save file. It wakes on the table loader's object, right after the loader has parsed.
class DataManager : public Singleton<DataManager> {
 public:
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

  void InitStageData();
  void LoadGame();
  void ClearCharacterData();
  void AssignUserToGroup();
  void UpdateUserCurrentVersion();
  void DailyDataCheck();
  void ResetDailyData();
  void UpdateLastActiveTime(bool checkTime);
  engine::DateTime GetLstActiveTime() const;

  // Writes the save file and the "authData" setting. False when nothing was written (a
  // save already running, or a failure, which is logged); the previous file then stays.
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
  void OnDestroy() override;
  void OnApplicationQuit() override;

 private:
  engine::Routine AutoSave();
  engine::DateTime UtcNow() const;
  bool IsNewUtcDay() const;
  void ReadAuthData();
  // Moves an unreadable save file aside so that the new player's first save cannot
  // replace it.
  void SetAsideSaveFile(std::string_view why);

  // Set when writing would destroy a save file that could not be read: it could not be
  // moved aside, or the cipher is unusable.
  bool _saveBlocked = false;
};

}  // namespace game
