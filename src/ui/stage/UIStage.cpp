#include "ui/stage/UIStage.h"

#include <memory>

#include "core/Extensions.h"
#include "data/DataManager.h"
#include "data/LanguageData.h"
#include "data/SoundManager.h"
#include "economy/AddDataManager.h"
#include "engine/Analytics.h"
#include "engine/Animator.h"
#include "engine/AnimatorController.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Input.h"
#include "engine/RectTransform.h"
#include "engine/ScrollRect.h"
#include "engine/Services.h"
#include "engine/Text.h"
#include "tutorial/TutorialManager.h"
#include "ui/common/UIBuild.h"
#include "ui/common/UIMenuButton.h"
#include "ui/stage/UILocationPass.h"
#include "ui/stage/UILocationPassBuilder.h"
#include "ui/stage/UIStageDP.h"

namespace game {
namespace {

constexpr const char* kOpenFlag = "Open";
constexpr const char* kCloseFlag = "Close";

engine::RectTransform* RectOf(engine::Component& c) {
  return dynamic_cast<engine::RectTransform*>(&c.GetTransform());
}

}  // namespace

void UIStage::Awake() {
  UIScrollView::Awake();
  DataManager* data = DataManager::CheckInstance();
  if (data == nullptr || !data->all_data.user) return;
  listStageData = data->GetLocationData();
  if (const Local_Area* area = data->GetLocalArea(0)) localArea = *area;
  if (UIMenuButton* close = closeButton.Get()) close->SetCloseUI(&GetGameObject());
  if (UIMenuButton* pass = passButton.Get()) {
    engine::Ref<engine::GameObject> screen = locationPass;
    pass->SetAction([screen] {
      if (engine::GameObject* s = screen.Get()) s->SetActive(true);
    });
  }
  SetDP();
}

void UIStage::OnEnable() {
  UIScrollView::OnEnable();
  if (listStageDP.empty()) return;
  if (engine::Text* t = title.Get()) t->SetText(LanguageData::LoadStr(localArea.local_name));
  ResetDP();
  if (passButton.Get() != nullptr) UpdatePassButton();
  engine::Services::GetAnalytics().LogEvent("open_UI", "stage_map");
}

void UIStage::Update() {
  if (!engine::Input::GetKeyDown(engine::KeyCode::Escape)) return;
  TutorialManager* tutorial = TutorialManager::CheckInstance();
  if (tutorial != nullptr && tutorial->IsRunningTutorial()) return;
  if (SoundManager* sound = soundMgr.Get()) sound->PlaySound(ButtonSoundType::buttonClose);
  GetGameObject().SetActive(false);
}

void UIStage::SetDP() {
  DataManager* data = DataManager::CheckInstance();
  engine::RectTransform* list = content.Get();
  if (data == nullptr || list == nullptr) return;
  listStageDP.clear();
  float firstHeight = 0;
  for (std::size_t i = 0; i < listStageData.size(); ++i) {
    const Stage_Data& row = listStageData[i];
    UIStageDP* card = BuildUIStageDP(GetTransform(), i % 2 == 1);
    card->map = this;
    const float height = RectOf(*card)->SizeDelta().y;
    SetVerticalDP(card->GetGameObject(), ScrollDirection::TopToBottom, -0.5f * height, kCardGap);
    card->SetDP(row);
    if (i == 0) firstHeight = height;
    listStageDP.emplace_back(card);
    if (row.local_num == data->all_data.user->localNum &&
        row.stage_num == data->all_data.user->stageNum) {
      focusIdx = static_cast<int>(i);
    }
  }
  SetVerticalScroll(firstHeight);
}

void UIStage::ResetDP() {
  for (const engine::Ref<UIStageDP>& held : listStageDP) {
    if (UIStageDP* card = held.Get()) card->ResetDP();
  }
  if (engine::RectTransform* list = content.Get()) {
    list->SetAnchoredPosition({0, static_cast<float>(focusIdx) * kFocusStep});
  }
}

void UIStage::UpdatePassButton() {
  UIMenuButton* pass = passButton.Get();
  DataManager* data = DataManager::CheckInstance();
  AddDataManager* add = AddDataManager::CheckInstance();
  if (pass == nullptr || data == nullptr || add == nullptr) return;
  // Premium gems count only where the premium track is owned.
  int waiting = 0;
  for (int location = 1; location <= data->location; ++location) {
    const bool premium = data->GetUserPassData(location)->isPremium;
    const auto [free, premiumGems] = add->GetPassRewardAble(location);
    waiting += free + (premium ? premiumGems : 0);
  }
  if (auto* badge =
          Extensions::GetComponentInOnlyChildren<engine::Image>(pass->GetTransform(), true)) {
    badge->GetGameObject().SetActive(waiting != 0);
  }
}

void UIStage::OpenPopup(const std::string& text) {
  if (alert_.IsRunning()) return;
  engine::GameObject* popup = alertPopup.Get();
  if (popup == nullptr) return;
  if (engine::GameObject* holder = alertText.Get()) {
    if (auto* label = holder->GetComponentInChildren<engine::Text>(true)) label->SetText(text);
  }
  popup->SetActive(true);
  if (auto* animator = popup->GetComponent<engine::Animator>()) {
    animator->SetBool(kCloseFlag, false);
    animator->SetBool(kOpenFlag, true);
  }
  alert_ = StartCoroutine(ClosePopup());
}

engine::Routine UIStage::ClosePopup() {
  engine::GameObject* popup = alertPopup.Get();
  engine::Ref<engine::Animator> animator(popup != nullptr ? popup->GetComponent<engine::Animator>()
                                                          : nullptr);
  co_await engine::WaitForSeconds(0.1);
  co_await engine::WaitForNormalizedTime(animator, 0.9f);
  if (engine::Animator* a = animator.Get()) a->SetBool(kOpenFlag, false);
  co_await engine::WaitForSeconds(1.0);
  if (engine::Animator* a = animator.Get()) a->SetBool(kCloseFlag, true);
  co_await engine::WaitForSeconds(0.1);
  co_await engine::WaitForNormalizedTime(animator, 0.9f);
  if (engine::GameObject* p = alertPopup.Get()) p->SetActive(false);
  alert_ = {};
}

UIStage* BuildUIStage(engine::Transform& parent) {
  using ui::Place;
  engine::RectTransform* root = ui::Node(parent, "UIStage");
  // Built hidden: the map reads the stages when it is first shown.
  root->GetGameObject().SetActive(false);
  ui::Dim(*root);
  engine::RectTransform* safe = ui::Node(*root, "safeArea");
  engine::Image* panel = ui::Panel(*safe, "panel", Place::Centre({1000, 1640}, {0, -40}));
  engine::Text* title = ui::Header(panel->GetTransform(), "");
  ui::List list =
      ui::ListView(panel->GetTransform(), "scrollView", Place::Top({960, 1480}, 140), true);
  UIMenuButton* close = ui::CloseButton(panel->GetTransform());
  UIMenuButton* pass =
      ui::Button(panel->GetTransform(), "buttonPass", LanguageData::LoadStr("local_pass"),
                 Place::Top({260, 90}, 30, -330), ui::Look::Blue);
  // The badge for claimable pass rewards.
  ui::Icon(pass->GetTransform(), "badge", ui::Palette::kGuideSprite,
           Place::TopRight({36, 36}, {6, 6}))
      ->GetGameObject()
      .SetActive(false);

  engine::RectTransform* finger =
      ui::Node(panel->GetTransform(), "guideFinger", Place::Centre({80, 80}, {40, -50}));
  engine::Image* hand = ui::Icon(*finger, "hand", ui::Palette::kGuideSprite, Place::Fill());
  hand->SetRaycastTarget(false);
  ui::Label(*finger, "mark", "TAP", Place::Fill(), ui::Palette::kSmallSize, ui::Palette::kText,
            true);
  finger->GetGameObject().SetActive(false);

  // Inside the map, under the map's alert, which tells what a locked pass reward needs.
  UILocationPass* locationPass = BuildUILocationPass(*root);

  engine::Image* alert = ui::Panel(*root, "alertPopup", Place::Centre({760, 200}));
  auto controller = std::make_shared<engine::AnimatorController>();
  controller->name = "StageAlert_Controller";
  controller->parameters = {{kOpenFlag, false}, {kCloseFlag, false}};
  controller->states = {
      {"Idle", 1.0f, true}, {"AlertOpen", 0.3f, false}, {"AlertClose", 0.3f, false}};
  controller->transitions = {{"", "AlertOpen", {{kOpenFlag, true}}},
                             {"", "AlertClose", {{kCloseFlag, true}}}};
  alert->GetGameObject().AddComponent<engine::Animator>()->SetController(controller);
  engine::RectTransform* alertText = ui::Node(alert->GetTransform(), "alertText");
  ui::Label(*alertText, "text", "", Place::Fill(20));
  alert->GetGameObject().SetActive(false);

  auto* map = root->GetGameObject().AddComponent<UIStage>();
  map->scrollRect = list.scroll;
  map->title = title;
  map->content = list.content;
  map->closeButton = close;
  map->passButton = pass;
  map->locationPass = &locationPass->GetGameObject();
  map->guideFinger = &finger->GetGameObject();
  map->alertPopup = &alert->GetGameObject();
  map->alertText = &alertText->GetGameObject();
  return map;
}

}  // namespace game
