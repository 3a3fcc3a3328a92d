#include "ui/special/RewardBox.h"

#include <memory>

#include "core/Extensions.h"
#include "data/SoundManager.h"
#include "engine/Animator.h"
#include "engine/AnimatorController.h"
#include "engine/Canvas.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/RectTransform.h"
#include "engine/Text.h"
#include "ui/common/UIBuild.h"
#include "ui/special/UISpecial.h"

namespace game {
namespace {

constexpr int kRaisedIconOrder = 908;
constexpr int kRaisedHandOrder = 909;
constexpr int kRestingOrder = 910;
// How long the box's drop plays before it closes.
constexpr float kDropSeconds = 1.2f;
// The icon's sizes are given as a fraction of the sprite's pixels (0.01, 0.02): its holder
// counts this many screen units to one of its own, so that a gem shows at 160.
constexpr float kIconUnit = 250;

}  // namespace

void RewardBox::Awake() {
  UIBase::Awake();
  uiSpecial = GetComponentInParent<UISpecial>(true);
}

void RewardBox::OnEnable() {
  if (engine::Image* bg = rewardBg.Get()) bg->GetGameObject().SetActive(true);
  StopCoroutine(drop_);
  drop_ = StartCoroutine(DropBox());
}

engine::Routine RewardBox::DropBox() {
  if (SoundManager* sound = SoundManager::CheckInstance()) {
    sound->PlaySound(EffectSoundType::effectDropBox);
  }
  co_await engine::WaitForNormalizedTime(
      engine::Ref<engine::Animator>(GetGameObject().GetComponent<engine::Animator>()), 1.0f);
  if (engine::Image* bg = rewardBg.Get()) bg->GetGameObject().SetActive(false);
  UISpecial::Close(uiSpecial.Get(), GetGameObject());
}

void RewardBox::SetRewardImage(std::string_view path, int count, float scale) {
  engine::Canvas* holder = rewardIcon.Get();
  if (holder == nullptr) return;
  if (auto* image = holder->GetGameObject().GetComponent<engine::Image>()) {
    // A reward without an icon shows an empty box rather than the last one's picture.
    image->SetSprite(nullptr);
    Extensions::SetImgSprite(*image, path, scale);
  }
  if (auto* label = holder->GetGameObject().GetComponentInChildren<engine::Text>(true)) {
    label->GetGameObject().SetActive(count != 0);
    if (count != 0) label->SetText(Extensions::ValueString(count));
  }
}

void RewardBox::SetOrder() {
  if (engine::Canvas* c = rewardIcon.Get()) c->SetSortingOrder(kRaisedIconOrder);
  if (engine::Canvas* c = hand.Get()) c->SetSortingOrder(kRaisedHandOrder);
}

void RewardBox::ResetOrder() {
  if (engine::Canvas* c = rewardIcon.Get()) c->SetSortingOrder(kRestingOrder);
  if (engine::Canvas* c = hand.Get()) c->SetSortingOrder(kRestingOrder);
}

RewardBox* BuildRewardBox(engine::Transform& parent) {
  using ui::Place;
  engine::RectTransform* root = ui::Node(parent, "RewardBox", Place::Centre({600, 600}));
  root->GetGameObject().SetActive(false);
  engine::Image* bg = ui::Icon(*root, "rewardBg", ui::Palette::kInsetSprite, Place::Fill());
  bg->SetRaycastTarget(false);
  engine::Image* box = ui::Panel(*root, "box", Place::Centre({420, 420}));
  box->SetRaycastTarget(false);

  engine::RectTransform* icon =
      ui::Node(box->GetTransform(), "rewardIcon", Place::Centre({1, 1}, {0, 30}));
  icon->SetLocalScale({kIconUnit, kIconUnit, 1});
  auto* iconImage = icon->GetGameObject().AddComponent<engine::Image>();
  iconImage->SetRaycastTarget(false);
  auto* iconCanvas = icon->GetGameObject().AddComponent<engine::Canvas>();
  iconCanvas->SetSortingOrder(kRestingOrder);
  engine::Text* count = ui::Label(*icon, "count", "", Place::Centre({300, 70}),
                                  ui::Palette::kTitleSize, ui::Palette::kText, true);
  auto& countRect = static_cast<engine::RectTransform&>(count->GetTransform());
  countRect.SetLocalScale({1 / kIconUnit, 1 / kIconUnit, 1});
  countRect.SetAnchoredPosition({0, -130 / kIconUnit});

  engine::RectTransform* hand =
      ui::Node(box->GetTransform(), "hand", Place::Centre({90, 90}, {120, -120}));
  ui::Icon(*hand, "finger", ui::Palette::kGuideSprite, Place::Fill())->SetRaycastTarget(false);
  auto* handCanvas = hand->GetGameObject().AddComponent<engine::Canvas>();
  handCanvas->SetSortingOrder(kRestingOrder);

  auto* animator = root->GetGameObject().AddComponent<engine::Animator>();
  auto controller = std::make_shared<engine::AnimatorController>();
  controller->name = "RewardBox_Controller";
  controller->states = {{"DropBox", kDropSeconds, false}};
  animator->SetController(controller);

  auto* screen = root->GetGameObject().AddComponent<RewardBox>();
  screen->rewardIcon = iconCanvas;
  screen->hand = handCanvas;
  screen->rewardBg = bg;
  return screen;
}

}  // namespace game
