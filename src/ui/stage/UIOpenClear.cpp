#include "ui/stage/UIOpenClear.h"

#include <fmt/format.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "core/Extensions.h"
#include "data/DataManager.h"
#include "data/LanguageData.h"
#include "data/SceneLoad.h"
#include "data/ShoppingBag.h"
#include "data/SoundManager.h"
#include "data/Stage_Data.h"
#include "engine/Animator.h"
#include "engine/AnimatorController.h"
#include "engine/Graphic.h"
#include "engine/Image.h"
#include "engine/RectTransform.h"
#include "engine/ScrollRect.h"
#include "engine/SpriteRenderer.h"
#include "engine/Text.h"
#include "engine/World.h"
#include "stage/OrderManager.h"
#include "stage/StageManager.h"
#include "ui/common/UIBuild.h"
#include "ui/common/UIMenuButton.h"
#include "ui/special/UISpecialReward.h"

namespace game {
namespace {

constexpr const char* kClearCard = "Popup/great";
constexpr const char* kDishTemplate = "Food/foodImg";
// Location 1 stage 4 is where the first bag of type 1 can be had; its record must exist.
constexpr int kFirstBagType = 1;
// Opening location 1 stage 3 starts the timed special reward.
constexpr int kSpecialRewardStage = 3;

std::string StageIcon(const Stage_Data& row) {
  return fmt::format("Map/stage_icon_{}_{}", row.local_num, row.stage_num);
}

void SetAlpha(engine::GameObject& group, float alpha) {
  for (engine::Graphic* g : group.GetComponentsInChildren<engine::Graphic>(true)) {
    engine::Color c = g->GetColor();
    c.a = alpha;
    g->SetColor(c);
  }
  for (engine::SpriteRenderer* r : group.GetComponentsInChildren<engine::SpriteRenderer>(true)) {
    engine::Color c = r->GetColor();
    c.a = alpha;
    r->SetColor(c);
  }
}

void Play(SoundManager* sound, EffectSoundType type) {
  if (sound != nullptr) sound->PlaySound(type);
}

}  // namespace

float UIOpenClear::StripSeconds(int dishes) {
  if (dishes <= 5) return 1.0f;
  if (dishes <= 10) return 1.5f;
  return 1.8f;
}

void UIOpenClear::Start() {
  OpenStage();
}

void UIOpenClear::FillCard(const char* mentKey) {
  ManagerCheck();
  DataManager* data = DataManager::CheckInstance();
  const Stage_Data* row = data != nullptr ? data->GetCurrentStageData() : nullptr;
  if (row == nullptr) return;
  if (engine::Image* img = stageImg.Get()) Extensions::SetImgSprite(*img, StageIcon(*row), true);
  if (engine::Text* ment = stageMent.Get()) ment->SetText(LanguageData::LoadStr(mentKey));
  if (engine::Text* name = stageName.Get()) name->SetText(LanguageData::LoadStr(row->stage_name));
}

void UIOpenClear::OpenStage() {
  SceneLoad* scenes = SceneLoad::CheckInstance();
  isOpen = scenes != nullptr && scenes->GetStageLoad();
  if (!isOpen) {
    GetGameObject().SetActive(false);
    return;
  }
  DataManager* data = DataManager::CheckInstance();
  const Stage_Data* row = data != nullptr ? data->GetCurrentStageData() : nullptr;
  if (row == nullptr) {
    GetGameObject().SetActive(false);
    return;
  }
  const Stage_Data current = *row;
  FillCard("start_ment");
  if (UIMenuButton* b = button.Get()) {
    b->ClearAction();
    b->SetText(LanguageData::LoadStr("open_shop"));
    b->SetAction([] {
      if (StageManager* stage = StageManager::CheckInstance()) stage->OpenStage();
    });
    b->SetActiveFalse(&GetGameObject());
    if (current.local_num == 1 && current.stage_num == kSpecialRewardStage) {
      engine::Ref<UIOpenClear> self(this);
      b->SetAction([self] {
        UIOpenClear* card = self.Get();
        if (card == nullptr) return;
        // The offer lives among the HUD's screens, not beside the card.
        if (auto* offer = card->GetWorld().FindObjectOfType<UISpecialReward>(true)) {
          offer->GetGameObject().SetActive(true);
        }
      });
    }
    b->GetGameObject().SetActive(false);
  }
  if (current.local_num == 1 && current.stage_num == 4 && !data->GetShopBagByType(kFirstBagType)) {
    auto bag = std::make_shared<ShoppingBag>();
    bag->bagType = kFirstBagType;
    data->UpdateUserBagData(bag);
  }
  StopCoroutine(reveal_);
  reveal_ = StartCoroutine(UIAfterAnimation());
}

void UIOpenClear::ClearStage() {
  isOpen = false;
  GetGameObject().SetActive(true);
  if (engine::Image* c = card.Get()) Extensions::SetImgSprite(*c, kClearCard, false);
  FillCard("clear_ment_2");
  if (engine::Text* ment = stageMent.Get()) {
    if (engine::Transform* group = ment->GetTransform().Parent()) {
      group->GetGameObject().SetActive(false);
    }
    if (auto* rect = dynamic_cast<engine::RectTransform*>(&ment->GetTransform())) {
      rect->SetAnchoredPosition({0, 0});
    }
  }
  if (engine::ScrollRect* s = scroll.Get()) s->GetGameObject().SetActive(false);

  // From here the save names the next stage: quitting on this card resumes there.
  if (DataManager* data = DataManager::CheckInstance()) data->SetNextStageData();

  if (UIMenuButton* b = button.Get()) {
    b->ClearAction();
    b->GetGameObject().SetActive(false);
    b->SetText(LanguageData::LoadStr("next_shop"));
    engine::Ref<UIMenuButton> self(b);
    b->SetAction([self] {
      if (SceneLoad* scenes = SceneLoad::CheckInstance()) scenes->LoadNextScene();
      // Hidden at once, so a second tap cannot load twice.
      if (UIMenuButton* pressed = self.Get()) pressed->GetGameObject().SetActive(false);
    });
  }
  StopCoroutine(reveal_);
  reveal_ = StartCoroutine(UIAfterAnimation());
}

engine::Routine UIOpenClear::UIAfterAnimation() {
  co_await engine::WaitForNormalizedTime(openPop, 1.0f);
  SoundManager* sound = soundMgr.Get();
  Play(sound, EffectSoundType::effectOpenClear);
  engine::Text* ment = stageMent.Get();
  engine::Transform* groupT = ment != nullptr ? ment->GetTransform().Parent() : nullptr;
  engine::Ref<engine::GameObject> group(groupT != nullptr ? &groupT->GetGameObject() : nullptr);
  if (engine::GameObject* g = group.Get()) {
    SetAlpha(*g, 0);
    g->SetActive(true);
  }
  float elapsed = 0;
  bool layerSound = false;
  while (elapsed < kFadeSeconds) {
    elapsed += static_cast<float>(GetWorld().GetClock().DeltaTime());
    const float t = std::min(elapsed / kFadeSeconds, 1.0f);
    if (!layerSound && t > 0.5f) {
      layerSound = true;
      Play(sound, EffectSoundType::effectOpenClearLayer);
    }
    if (engine::GameObject* g = group.Get()) SetAlpha(*g, t);
    if (elapsed < kFadeSeconds) co_await nullptr;
  }

  if (isOpen) {
    OrderManager* orders = OrderManager::CheckInstance();
    const std::vector<std::shared_ptr<const Food_Data>> dishes =
        orders != nullptr ? orders->GetStageFoodList()
                          : std::vector<std::shared_ptr<const Food_Data>>{};
    const int n = static_cast<int>(dishes.size());
    const float total = StripSeconds(n);
    engine::ScrollRect* strip = scroll.Get();
    engine::RectTransform* content = strip != nullptr ? strip->Content() : nullptr;
    if (strip != nullptr) {
      strip->GetGameObject().SetActive(true);
      if (n <= 4) {
        if (auto* r = dynamic_cast<engine::RectTransform*>(&strip->GetTransform())) {
          r->SetSizeDelta({static_cast<float>(n) * kDishSize, kDishSize});
        }
      }
    }
    elapsed = 0;
    int k = 0;
    while (k < n) {
      co_await nullptr;
      elapsed += static_cast<float>(GetWorld().GetClock().DeltaTime());
      if (!(elapsed > total / static_cast<float>(n) * static_cast<float>(k))) continue;
      Play(sound, EffectSoundType::effectOpenMenu);
      if (content != nullptr) {
        engine::RectTransform* icon =
            ui::Row(*content, kDishTemplate, {kDishSize, kDishSize}, ui::RowKind::Horizontal);
        auto* image = icon->GetGameObject().AddComponent<engine::Image>();
        image->SetRaycastTarget(false);
        const std::string path = fmt::format("Food/food_{}", dishes[k]->foodNum);
        Extensions::SetImgSprite(*image, path, true);
        const engine::Vector2 size = icon->SizeDelta();
        const float longer = std::max(size.x, size.y);
        if (longer > 0) icon->SetSizeDelta(size * (kDishSize / longer));
        icon->SetAnchoredPosition({static_cast<float>(k) * kDishSize + 50, 50});
      }
      ++k;
      if (k >= 6 && content != nullptr) {
        content->SetSizeDelta({static_cast<float>(k) * kDishSize + 50, kDishSize});
        content->SetAnchoredPosition({500 - static_cast<float>(k) * kDishSize, 0});
      }
    }
  }
  if (UIMenuButton* b = button.Get()) b->GetGameObject().SetActive(true);
}

UIOpenClear* BuildUIOpenClear(engine::Transform& parent) {
  using ui::Place;
  engine::RectTransform* root = ui::Node(parent, "UIOpenClear");
  ui::Dim(*root);
  engine::Image* panel = ui::Panel(*root, "card", Place::Centre({900, 1100}));
  auto* animator = panel->GetGameObject().AddComponent<engine::Animator>();
  auto controller = std::make_shared<engine::AnimatorController>();
  controller->name = "OpenClear_Controller";
  controller->states = {{"OpenPop", 0.4f, false}};
  animator->SetController(controller);
  engine::Transform& p = panel->GetTransform();
  engine::Image* icon = ui::Icon(p, "stageImg", "Map/stage_icon_1_1", Place::Top({320, 240}, 80));
  icon->SetRaycastTarget(false);
  engine::RectTransform* group = ui::Node(p, "textGroup", Place::Centre({800, 260}, {0, 40}));
  engine::Text* ment = ui::Label(*group, "stageMent", "", Place::Top({800, 80}, 0),
                                 ui::Palette::kTitleSize, ui::Palette::kText, true);
  engine::Text* name = ui::Label(*group, "stageName", "", Place::Top({800, 70}, 110));
  ui::List strip = ui::ListView(p, "scroll", Place::Bottom({500, 100}, 260), false);
  strip.scroll->GetGameObject().SetActive(false);
  UIMenuButton* button = ui::Button(p, "button", "", Place::Bottom({460, 130}, 80));
  button->GetGameObject().SetActive(false);

  auto* screen = root->GetGameObject().AddComponent<UIOpenClear>();
  screen->stageMent = ment;
  screen->stageName = name;
  screen->button = button;
  screen->card = panel;
  screen->stageImg = icon;
  screen->openPop = animator;
  screen->scroll = strip.scroll;
  return screen;
}

}  // namespace game
