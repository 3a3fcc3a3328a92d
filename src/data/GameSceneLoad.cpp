/*
 * Keeps the title's touch prompt hidden while a coroutine waits for two conditions in turn, then
 * shows it. A click on the prompt's button plays a sound and tells the scene loader.
 */
#include "data/GameSceneLoad.h"

#include "connection/ServerManager.h"
#include "data/LanguageData.h"
#include "data/SceneLoad.h"
#include "data/SoundManager.h"
#include "engine/Log.h"

namespace game {

void GameSceneLoad::Awake() {
  // Set before the coroutine starts, because its first wait dereferences this pointer.
  sceneMgr = SceneLoad::getInstance();
  if (engine::Text* label = ment.Get()) label->SetText(LanguageData::LoadStr("anywhere_touch"));
  if (engine::Button* button = anyTouch.Get()) {
    // A local copy lets the click handler capture the loader pointer alone, not this component.
    SceneLoad* scenes = sceneMgr;
    // The pop-up buttons' click sound comes first, as on every pop-up button.
    button->OnClick += [] { SoundManager::getInstance()->PlaySound(ButtonSoundType::buttonClick); };
    button->OnClick += [scenes] { scenes->SetOnTouch(); };
  }
  ShowPrompt(false);
  StartCoroutine(TitleRoutine());
}

// Without a button the prompt counts as not shown, even if the label is visible.
bool GameSceneLoad::IsPromptShown() const {
  engine::Button* button = anyTouch.Get();
  return button != nullptr && button->IsActiveAndEnabled();
}

void GameSceneLoad::ShowPrompt(bool show) {
  if (engine::Text* label = ment.Get()) label->GetGameObject().SetActive(show);
  if (engine::Button* button = anyTouch.Get()) button->GetGameObject().SetActive(show);
}

engine::Routine GameSceneLoad::TitleRoutine() {
  co_await engine::WaitUntil([this] { return sceneMgr->IsReadyToStart(); });
  co_await engine::WaitUntil([] { return ServerManager::getInstance()->CheckComplete; });
  ShowPrompt(true);
  engine::Log::Info("Touch prompt shown");
}

}  // namespace game
