#include "data/GameSceneLoad.h"

#include "connection/ServerManager.h"
#include "data/LanguageData.h"
#include "data/SceneLoad.h"
#include "engine/Log.h"

namespace game {

void GameSceneLoad::Awake() {
  sceneMgr = SceneLoad::getInstance();
  mentText = LanguageData::LoadStr("anywhere_touch");
  ShowPrompt(false);
  StartCoroutine(TitleRoutine());
}

void GameSceneLoad::TouchAnywhere() {
  if (!IsPromptShown()) return;
  sceneMgr->SetOnTouch();
}

bool GameSceneLoad::IsPromptShown() const {
  engine::GameObject* button = anyTouch.Get();
  return button != nullptr && button->ActiveInHierarchy();
}

void GameSceneLoad::ShowPrompt(bool show) {
  if (engine::GameObject* label = ment.Get()) label->SetActive(show);
  if (engine::GameObject* button = anyTouch.Get()) button->SetActive(show);
}

engine::Routine GameSceneLoad::TitleRoutine() {
  co_await engine::WaitUntil([this] { return sceneMgr->IsReadyToStart(); });
  co_await engine::WaitUntil([] { return ServerManager::getInstance()->CheckComplete; });
  ShowPrompt(true);
  engine::Log::Info("Touch prompt shown");
}

}  // namespace game
