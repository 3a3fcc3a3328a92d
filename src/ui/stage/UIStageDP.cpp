#include "ui/stage/UIStageDP.h"

#include <stdexcept>
#include <string>
#include <utility>

#include "core/Extensions.h"
#include "data/DataManager.h"
#include "data/LanguageData.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/RectTransform.h"
#include "engine/Text.h"
#include "stage/OrderManager.h"
#include "stage/StageManager.h"
#include "ui/common/UIBuild.h"
#include "ui/common/UIMenuButton.h"
#include "ui/stage/UIStage.h"

namespace game {
namespace {

constexpr float kRewardScale = 0.7f;
constexpr const char* kClearedButton = "UI/ui_btn_base_checkb";

void SetAlpha(engine::Image* image, float alpha) {
  if (image == nullptr) return;
  engine::Color c = image->GetColor();
  c.a = alpha;
  image->SetColor(c);
}

void Show(engine::Component* part, bool shown) {
  if (part != nullptr) part->GetGameObject().SetActive(shown);
}

}  // namespace

UIStageDP::Standing UIStageDP::GetStanding() const {
  DataManager* data = DataManager::CheckInstance();
  const int current = data != nullptr && data->all_data.user ? data->all_data.user->stageNum : 0;
  if (sData.stage_num == current) return Standing::Current;
  return sData.stage_num > current ? Standing::Later : Standing::Earlier;
}

float UIStageDP::GoalRatio() {
  StageManager* stage = StageManager::CheckInstance();
  if (orderMgr == nullptr) orderMgr = OrderManager::CheckInstance();
  if (stage == nullptr || orderMgr == nullptr || !orderMgr->currentFoodDataList) return 0;
  const int goal = stage->GetGoalLevel();
  if (goal <= 0) return 0;
  return static_cast<float>(orderMgr->GetCurrentAllFoodLevel()) / static_cast<float>(goal);
}

void UIStageDP::GoalOpenText() {
  engine::Text* t = text.Get();
  if (t == nullptr) return;
  int top = 0;
  if (orderMgr != nullptr && orderMgr->currentFoodDataList &&
      !orderMgr->currentFoodDataList->empty()) {
    try {
      top = orderMgr->GetMaxFoodLevel(orderMgr->currentFoodDataList->front()->foodNum);
    } catch (const std::runtime_error&) {
      top = 0;
    }
  }
  t->SetText(
      Extensions::WithValue(LanguageData::LoadStr("clear_condition_ment_1"), std::to_string(top)));
}

void UIStageDP::LockedLook() {
  if (UIMenuButton* b = button.Get()) b->SetGray(true, true);
  SetDia(sData, kRewardScale);
  if (engine::Image* d = dia.Get()) {
    if (auto* rect = dynamic_cast<engine::RectTransform*>(&d->GetTransform())) {
      rect->SetAnchoredPosition({-26, 0});
    }
    SetAlpha(d, 0.5f);
  }
}

void UIStageDP::PointFinger() {
  UIStage* owner = map.Get();
  engine::GameObject* finger = owner != nullptr ? owner->guideFinger.Get() : nullptr;
  UIMenuButton* b = button.Get();
  if (finger == nullptr || b == nullptr) return;
  finger->GetTransform().SetParent(&b->GetTransform(), false);
  finger->SetActive(true);
}

void UIStageDP::SetDP(const Stage_Data& row) {
  ManagerCheck();
  if (orderMgr == nullptr) orderMgr = OrderManager::CheckInstance();
  sData = row;
  if (engine::Text* t = title.Get()) t->SetText(LanguageData::LoadStr(row.stage_name));
  Show(qty.Get(), false);
  UIMenuButton* b = button.Get();
  if (b != nullptr) b->SetStageData(row);
  switch (GetStanding()) {
    case Standing::Current: {
      const float ratio = GoalRatio();
      // Whole steps only on the first fill: the gauge stays empty until the goal is reached.
      amount = ratio >= 1 ? 1.0f : 0.0f;
      if (ratio < 1) {
        GoalOpenText();
        LockedLook();
      } else {
        if (engine::Text* t = text.Get())
          t->SetText(LanguageData::LoadStr("clear_condition_ment_2"));
        if (b != nullptr) b->SetGray(false, true);
        SetDia(row, kRewardScale);
        if (engine::Image* d = dia.Get()) d->SetColor({1, 1, 1, 1});
        if (engine::Text* q = qty.Get()) {
          q->SetText(LanguageData::LoadStr("next_shop"));
          q->SetColor(kNoticeBrown);
          q->GetGameObject().SetActive(true);
        }
        PointFinger();
      }
      break;
    }
    case Standing::Later:
      if (engine::Text* t = text.Get()) t->SetText(LanguageData::LoadStr("make_new_product"));
      if (engine::Image* g = gauge.Get()) {
        if (engine::Transform* parent = g->GetTransform().Parent()) {
          parent->GetGameObject().SetActive(false);
        }
      }
      LockedLook();
      Show(stageIcon.Get(), false);
      if (engine::GameObject* lock = lockIcon.Get()) lock->SetActive(true);
      break;
    case Standing::Earlier:
      if (engine::Text* t = text.Get()) t->SetText(LanguageData::LoadStr("clear_ment_2"));
      if (b != nullptr) {
        b->SetGray(false, true);
        if (auto* own = b->GetComponent<engine::Image>()) {
          Extensions::SetImgSprite(*own, kClearedButton, false);
        }
        b->SetEnabled(false);
      }
      Show(dia.Get(), false);
      Show(check.Get(), true);
      amount = 1;
      break;
  }
  if (auto* own = GetComponent<engine::Image>()) {
    Extensions::SetImgSprite(*own, "Map/" + row.pannel_icon, false);
  }
  if (engine::Image* img = locationImg.Get()) {
    Extensions::SetImgSprite(*img, "Map/" + row.island_icon, true);
  }
  if (engine::Image* icon = stageIcon.Get()) {
    Extensions::SetImgSprite(*icon, "Map/" + row.stage_icon, true);
  }
  if (engine::Image* g = gauge.Get()) g->SetFillAmount(amount);
}

void UIStageDP::ResetDP() {
  if (engine::Text* t = title.Get()) t->SetText(LanguageData::LoadStr(sData.stage_name));
  UIMenuButton* b = button.Get();
  switch (GetStanding()) {
    case Standing::Current: {
      amount = GoalRatio();
      if (amount >= 1) {
        if (engine::Text* t = text.Get())
          t->SetText(LanguageData::LoadStr("clear_condition_ment_2"));
        if (b != nullptr) {
          b->SetGray(false, true);
          b->ClearAction();
          b->SetAction([] {
            if (StageManager* stage = StageManager::CheckInstance()) stage->ClearAction();
          });
        }
        SetDia(sData, kRewardScale);
        SetAlpha(dia.Get(), 1);
        if (engine::Text* q = qty.Get()) q->SetColor(kNoticeBrown);
        PointFinger();
      } else {
        GoalOpenText();
        if (b != nullptr) {
          b->ClearAction();
          b->SetGray(true, true);
        }
        SetAlpha(dia.Get(), 0.5f);
      }
      if (engine::Image* g = gauge.Get()) g->SetFillAmount(amount);
      break;
    }
    case Standing::Later:
      if (engine::Text* t = text.Get()) t->SetText(LanguageData::LoadStr("make_new_product"));
      break;
    case Standing::Earlier:
      if (engine::Text* t = text.Get()) t->SetText(LanguageData::LoadStr("clear_ment_2"));
      break;
  }
}

void UIStageDP::SetDia(const Stage_Data& data, float scale) {
  StageManager* stage = StageManager::CheckInstance();
  const auto [path, quantity] =
      stage != nullptr ? stage->GetImgPathAndQtyByRewardType(data) : std::pair<std::string, int>{};
  engine::Image* d = dia.Get();
  if (!path.empty() && d != nullptr) {
    d->GetGameObject().SetActive(true);
    Extensions::SetImgSprite(*d, path, scale);
    if (auto* label = d->GetGameObject().GetComponentInChildren<engine::Text>(true)) {
      label->SetText(Extensions::ValueString(quantity));
    }
    Show(qty.Get(), false);
    return;
  }
  Show(d, false);
  if (engine::Text* q = qty.Get()) {
    q->SetText(LanguageData::LoadStr("next_shop"));
    q->SetColor(kNoticeGray);
    q->GetGameObject().SetActive(true);
  }
}

UIStageDP* BuildUIStageDP(engine::Transform& parent, bool right) {
  using ui::Place;
  const float side = right ? 1.0f : -1.0f;
  engine::RectTransform* row = ui::Row(parent, right ? "StageDpRight" : "StageDpLeft", {900, 210});
  row->SetLocalPosition({side * 40, 0, 0});
  auto* back = row->GetGameObject().AddComponent<engine::Image>();
  ui::Palette::RegisterAssets();
  Extensions::SetImgSprite(*back, ui::Palette::kPanelSprite, false);
  back->SetColor(ui::Palette::kPanel);
  back->SetRaycastTarget(false);
  engine::Transform& r = *row;
  // The pictures sit on the card's outer side, the texts and the button on its inner side.
  engine::Image* island =
      ui::Icon(r, "location", "Map/island_1", Place::Centre({170, 170}, {side * 340, 0}));
  engine::Image* icon =
      ui::Icon(r, "stageIcon", "Map/stage_icon_1_1", Place::Centre({160, 120}, {side * 340, 0}));
  engine::RectTransform* lock = ui::Node(r, "lockIcon", Place::Centre({90, 90}, {side * 340, 0}));
  ui::Label(*lock, "mark", "LOCK", Place::Fill(), ui::Palette::kSmallSize, ui::Palette::kText,
            true);
  lock->GetGameObject().SetActive(false);
  engine::Text* title = ui::Label(r, "title", "", Place::Centre({440, 56}, {0, 60}),
                                  ui::Palette::kTitleSize, ui::Palette::kText, true);
  engine::Text* text =
      ui::Label(r, "text", "", Place::Centre({440, 44}, {0, 8}), ui::Palette::kSmallSize);
  engine::RectTransform* gaugeHolder = ui::Node(r, "gauge", Place::Centre({400, 28}, {0, -50}));
  engine::Image* fill = ui::Gauge(*gaugeHolder, "fill", Place::Fill(), 0);
  UIMenuButton* button =
      ui::Button(r, "button", "", Place::Centre({170, 110}, {-side * 340, -10}), ui::Look::Yellow);
  engine::Image* dia = ui::GemIcon(button->GetTransform(), Place::Centre({70, 70}, {0, 10}));
  dia->GetGameObject().SetName("dia");
  dia->SetRaycastTarget(false);
  ui::Label(dia->GetTransform(), "count", "", Place::Centre({120, 36}, {0, -50}),
            ui::Palette::kSmallSize, ui::Palette::kText, true);
  engine::Text* qty =
      ui::Label(button->GetTransform(), "qty", "", Place::Fill(), ui::Palette::kSmallSize);
  qty->GetGameObject().SetActive(false);
  engine::Image* check = ui::Icon(button->GetTransform(), "check", ui::Palette::kCheckMarkSprite,
                                  Place::Centre({70, 70}));
  check->SetRaycastTarget(false);
  check->GetGameObject().SetActive(false);

  auto* card = row->GetGameObject().AddComponent<UIStageDP>();
  card->title = title;
  card->text = text;
  card->button = button;
  card->dia = dia;
  card->check = check;
  card->qty = qty;
  card->locationImg = island;
  card->stageIcon = icon;
  card->gauge = fill;
  card->lockIcon = &lock->GetGameObject();
  return card;
}

}  // namespace game
