/*
 * Switches scenes with coroutines. The play, reload and next-stage requests each pass
 * AcceptRequest, copy the current stage row into _localStage and start a routine tracked by load_.
 * The play routine loads the stage but holds it back, then hands the operation to TouchRoutine,
 * tracked by touch_, which lets the stage in once SetOnTouch has been called. The other two go
 * through the loading scene and hold nothing. A null operation from StartLoad or StartStageLoad
 * ends the routine that asked for it.
 */
#include "data/SceneLoad.h"

#include <fmt/format.h>

#include <functional>

#include "data/DataManager.h"
#include "data/XmlLoader.h"
#include "engine/Log.h"
#include "engine/World.h"

namespace game {
namespace {

// The wait holds a plain pointer, since its routine keeps the operation alive while it waits:
// GCC 12 destroys a closure written inside a co_await expression twice, so a shared pointer
// captured there is released twice and the operation freed under the routine.
std::function<bool()> IsDone(const engine::AsyncOperation* op) {
  return [op] { return op->IsDone(); };
}

}  // namespace

std::string SceneLoad::StageSceneName(const Stage_Data& stage) {
  // Location 2, stage 3 gives "Stage_2_3"; the scene must be registered under exactly this name or
  // StartLoad refuses it.
  return fmt::format("Stage_{}_{}", stage.local_num, stage.stage_num);
}

void SceneLoad::Start() {
  StartCoroutine(StartRoutine());
}

void SceneLoad::StartScene() {
  StartCoroutine(StartRoutine());
}

void SceneLoad::LoadPlayScene(bool start) {
  if (!AcceptRequest("play scene")) return;
  LoadLocationTables();
  _isStartLoad = start;
  // A copy, so the stage loaded later is the one current at the request, even if the user record
  // changes during the waits.
  _localStage = CurrentStageRecord();
  engine::Log::Info("Play scene requested ({})", start ? "new stage" : "resume");
  load_ = StartCoroutine(PlaySceneRoutine());
}

void SceneLoad::ReloadScene(bool loadPopup) {
  if (!AcceptRequest("stage reload")) return;
  _isStartLoad = false;
  _isLoadPopup = loadPopup;
  _localStage = CurrentStageRecord();
  engine::Log::Info("Stage reload requested{}", loadPopup ? " with load notice" : "");
  load_ = StartCoroutine(ReloadRoutine());
}

void SceneLoad::LoadNextScene() {
  if (!AcceptRequest("next stage")) return;
  LoadLocationTables();
  _isStartLoad = true;
  _localStage = CurrentStageRecord();
  engine::Log::Info("Next stage requested");
  load_ = StartCoroutine(NextSceneRoutine());
}

bool SceneLoad::GetStageLoad() const {
  if (!_localStage) return false;
  // Location 1, stage 1 is never entered as a new stage: it opens with the tutorial.
  if (_localStage->local_num == 1 && _localStage->stage_num == 1) return false;
  return _isStartLoad;
}

bool SceneLoad::IsLoading() const {
  // Both handles count: load_ ends once the play routine has handed its held stage to touch_.
  return load_.IsRunning() || touch_.IsRunning();
}

bool SceneLoad::AcceptRequest(std::string_view what) const {
  if (!IsLoading()) return true;
  // A second routine would start a second held load and a second touch wait, and the two
  // would race to replace the scene.
  engine::Log::Warning("Request for the {} ignored: a scene load is still running", what);
  return false;
}

std::optional<Stage_Data> SceneLoad::CurrentStageRecord() {
  DataManager* data = DataManager::getInstance();
  if (!data->all_data.user) return std::nullopt;
  const User_Data& user = *data->all_data.user;
  for (const Stage_Data& row : data->_listStageData) {
    // Both numbers must match, since stage numbers alone do not identify a row; the first match
    // wins.
    if (row.local_num == user.localNum && row.stage_num == user.stageNum) return row;
  }
  engine::Log::Error("The stage table has no stage {} of location {}", user.stageNum,
                     user.localNum);
  return std::nullopt;
}

void SceneLoad::LoadLocationTables() {
  DataManager* data = DataManager::getInstance();
  if (!data->all_data.user) return;
  XmlLoader::getInstance()->LoadLocateStageData(data->all_data.user->localNum);
}

std::shared_ptr<engine::AsyncOperation> SceneLoad::StartLoad(std::string_view scene) const {
  engine::World& world = GetWorld();
  const std::string name(scene);
  // The null result is the failure signal, so callers test it before they touch the operation.
  if (!world.HasScene(name)) {
    engine::Log::Error("Scene not registered: {}", name);
    return nullptr;
  }
  engine::Log::Info("Loading scene {}", name);
  return world.LoadSceneAsync(name);
}

std::shared_ptr<engine::AsyncOperation> SceneLoad::StartStageLoad() const {
  if (!_localStage) {
    engine::Log::Error("No stage to load");
    return nullptr;
  }
  return StartLoad(StageSceneName(*_localStage));
}

engine::Routine SceneLoad::StartRoutine() {
  co_await engine::WaitForSeconds(kTitleDelaySeconds);
  auto title = StartLoad(kTitleScene);
  if (!title) co_return;
  co_await engine::WaitUntil(IsDone(title.get()));
  LoadLocationTables();
}

engine::Routine SceneLoad::PlaySceneRoutine() {
  co_await engine::WaitForSeconds(kPlaySceneDelaySeconds);
  // Cleared before the load starts, so a touch left over from earlier cannot let this stage in.
  _isReadyToLoad = false;
  _isReadyToStart = false;
  LoadLocationTables();
  auto stage = StartStageLoad();
  if (!stage) co_return;
  // Set before the first wait on the load, so the stage cannot replace the title while it is still
  // loading.
  stage->SetAllowSceneActivation(false);
  while (!stage->IsDone() && !_isReadyToLoad) {
    // A held load stops at kHeldProgress and does not become done, so progress has to end the
    // loop. At 0.6 it waits a frame; at 0.9 it sets the flag and leaves at once.
    if (stage->Progress() >= kHeldProgress) {
      _isReadyToLoad = true;
    } else {
      co_await engine::NextFrame{};
    }
  }
  engine::Log::Info("Stage scene {} ready, waiting for the touch", stage->SceneName());
  co_await engine::WaitForSeconds(kPlaySceneDelaySeconds);
  // The shared pointer is passed by value, so the operation outlives this routine. Starting the
  // touch wait here, before load_ ends, leaves no gap in IsLoading.
  touch_ = StartCoroutine(TouchRoutine(stage));
}

engine::Routine SceneLoad::TouchRoutine(std::shared_ptr<engine::AsyncOperation> load) {
  co_await engine::WaitUntil([this] { return _isReadyToStart; });
  _isReadyToLoad = false;
  _isReadyToStart = false;
  load->SetAllowSceneActivation(true);
  // Counted as running until the stage has replaced the title, so that no other request
  // slips in between.
  co_await engine::WaitUntil(IsDone(load.get()));
}

engine::Routine SceneLoad::ReloadRoutine() {
  LoadLocationTables();
  auto loading = StartLoad(kLoadingScene);
  if (!loading) co_return;
  // The loading scene must be in place before the stage load starts, or the two loads would
  // compete to become the current scene.
  co_await engine::WaitUntil(IsDone(loading.get()));
  auto stage = StartStageLoad();
  if (!stage) co_return;
  co_await engine::WaitUntil(IsDone(stage.get()));
}

engine::Routine SceneLoad::NextSceneRoutine() {
  co_await engine::WaitForSeconds(kNextStageDelaySeconds);
  auto loading = StartLoad(kLoadingScene);
  if (!loading) co_return;
  co_await engine::WaitUntil(IsDone(loading.get()));
  // A minimum showing time: the stage load begins only after these 3 seconds, so its own duration
  // comes on top.
  co_await engine::WaitForSeconds(kLoadingSceneSeconds);
  auto stage = StartStageLoad();
  if (!stage) co_return;
  co_await engine::WaitUntil(IsDone(stage.get()));
}

}  // namespace game
