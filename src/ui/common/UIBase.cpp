/*
 * Gives interface classes their manager references and two static helpers, one for sprites and one
 * for the safe area. Awake fills the references through ManagerCheck if awakeSet allows it, and
 * OnDestroy lets them go. A subclass that overrides Awake without calling this one starts with
 * them empty.
 */
#include "ui/common/UIBase.h"

#include "core/Extensions.h"
#include "data/DataManager.h"
#include "data/SoundManager.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/RectTransform.h"
#include "engine/Screen.h"
#include "stage/StageManager.h"

namespace game {

void UIBase::Awake() {
  if (awakeSet) ManagerCheck();
}

void UIBase::ManagerCheck() {
  // Only empty references are looked up, so repeated calls keep what was already found.
  if (!dataMgr) dataMgr = DataManager::CheckInstance();
  if (!stageMgr) stageMgr = StageManager::CheckInstance();
  if (!soundMgr) soundMgr = SoundManager::CheckInstance();
}

void UIBase::OnDestroy() {
  dataMgr.Reset();
  soundMgr.Reset();
  stageMgr.Reset();
}

void UIBase::SetImageSprite(engine::GameObject* object, std::string_view fullPath) {
  if (object == nullptr) return;
  if (auto* image = object->GetComponent<engine::Image>()) {
    Extensions::SetImgSprite(*image, fullPath, true);
  }
}

void UIBase::ApplySafeArea(engine::Transform& parent) {
  const float w = static_cast<float>(engine::Screen::Width());
  const float h = static_cast<float>(engine::Screen::Height());
  // Guards the divisions below against a screen without a size.
  if (w <= 0 || h <= 0) return;
  for (engine::Transform* child : parent.Children()) {
    auto* rect = dynamic_cast<engine::RectTransform*>(child);
    if (rect == nullptr || !child->GetGameObject().ActiveSelf()) continue;
    const engine::Rect safe = engine::Screen::SafeArea();
    // Anchors are shares of the screen. On a 1080 x 2400 screen with a safe area from y = 100,
    // 2200 high, they run from 100 / 2400 = 0.042 to 2300 / 2400 = 0.958.
    rect->SetAnchors({safe.x / w, safe.y / h},
                     {(safe.x + safe.width) / w, (safe.y + safe.height) / h});
    return;
  }
}

}  // namespace game
