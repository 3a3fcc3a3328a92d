#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "core/Singleton.h"
#include "data/Stage_Data.h"
#include "engine/AsyncOperation.h"
#include "engine/Routine.h"

namespace game {

// The scene flow: from the first scene to the title, from the title into the stage that
// loads behind it and is entered on the player's touch, from one stage to the next through
// the loading scene, and back into the current stage after a pause, a settings change or a
// cloud load. It lives for the whole run, so its routines outlive the scenes they replace.
//
// It also keeps, for the stage scene's set-up, which stage was asked for and whether it is
// entered as a new stage.
class SceneLoad : public Singleton<SceneLoad> {
 public:
  static constexpr std::string_view kTitleScene = "GameLoading";
  static constexpr std::string_view kLoadingScene = "StageLoading";
  static constexpr double kTitleDelaySeconds = 1.0;
  static constexpr double kPlaySceneDelaySeconds = 0.5;
  static constexpr double kNextStageDelaySeconds = 1.0;
  static constexpr double kLoadingSceneSeconds = 3.0;
  // A held load goes no further than this.
  static constexpr float kHeldProgress = 0.9f;

  // "Stage_{location}_{stage}".
  static std::string StageSceneName(const Stage_Data& stage);

  // Runs the start routine again.
  void StartScene();
  // Enters the current stage from the title; `start`: as a new stage rather than resumed.
  void LoadPlayScene(bool start);
  // Reloads the current stage through the loading scene; `loadPopup`: with its load notice.
  void ReloadScene(bool loadPopup);
  // Moves to the stage the data manager now holds as current, through the loading scene.
  void LoadNextScene();

  // Whether the stage scene is entered as a new stage; never for location 1, stage 1.
  bool GetStageLoad() const;
  void SetStageLoad() { _isStartLoad = true; }
  bool GetLoadPopup() const { return _isLoadPopup; }
  // The held stage has loaded as far as it goes and waits for the touch.
  bool IsReadyToStart() const { return _isReadyToLoad; }
  // The title prompt's touch.
  void SetOnTouch() { _isReadyToStart = true; }

  // A load routine runs; new load requests are ignored until it ends.
  bool IsLoading() const;

  // The stage record being loaded: the data manager's current stage when it was asked for.
  std::optional<Stage_Data> _localStage;
  bool _isStartLoad = true;
  bool _isLoadPopup = false;
  bool _isReadyToLoad = false;
  bool _isReadyToStart = false;

 protected:
  void Start() override;

 private:
  engine::Routine StartRoutine();
  engine::Routine PlaySceneRoutine();
  engine::Routine TouchRoutine(std::shared_ptr<engine::AsyncOperation> load);
  engine::Routine ReloadRoutine();
  engine::Routine NextSceneRoutine();

  // False, logged, when a load runs already.
  bool AcceptRequest(std::string_view what) const;
  // The data manager's current stage record, none when its table has no such row.
  static std::optional<Stage_Data> CurrentStageRecord();
  static void LoadLocationTables();
  // A background load of a registered scene; empty, logged, when no recipe has that name.
  std::shared_ptr<engine::AsyncOperation> StartLoad(std::string_view scene) const;
  // The stage scene of `_localStage`; empty, logged, when there is none to load.
  std::shared_ptr<engine::AsyncOperation> StartStageLoad() const;

  engine::RoutineHandle load_;
  engine::RoutineHandle touch_;
};

}  // namespace game
