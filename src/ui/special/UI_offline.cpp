#include "ui/special/UI_offline.h"

#include <charconv>
#include <memory>
#include <string>

#include "core/Extensions.h"
#include "data/DataManager.h"
#include "data/LanguageData.h"
#include "data/Toy_Data.h"
#include "economy/AdManager.h"
#include "economy/AddDataManager.h"
#include "engine/Analytics.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/RectTransform.h"
#include "engine/Services.h"
#include "engine/Text.h"
#include "ui/common/UIBuild.h"
#include "ui/common/UIMenuButton.h"
#include "ui/special/RewardFlight.h"
#include "ui/special/UISpecial.h"

namespace game {

namespace {

// A toy's value as the badge shows it: the shortest text that reads back ("x1.5", "x2").
std::string TimesText(float value) {
  char buffer[32];
  auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return "x" + std::string(buffer, result.ptr);
}

void ShowToyBadge(engine::Image* badge, Toy_Type type) {
  if (badge == nullptr) return;
  std::shared_ptr<Toy_Data> toy = AddDataManager::getInstance()->GetUserToy(type);
  if (!toy) return;
  badge->GetGameObject().SetActive(true);
  if (auto* label = badge->GetGameObject().GetComponentInChildren<engine::Text>(true)) {
    label->SetText(TimesText(toy->value));
  }
}

}  // namespace

void UI_offline::Awake() {
  UIBase::Awake();
  addDataMgr = AddDataManager::getInstance();
  uiSpecial = GetComponentInParent<UISpecial>(true);
  engine::Ref<UI_offline> self(this);
  if (UIMenuButton* close = buttonClose.Get()) {
    close->ClearAction();
    close->SetAction([self] {
      if (UI_offline* popup = self.Get()) popup->ReciveDollar(false);
    });
  }
  if (UIMenuButton* confirm = buttonConfirm.Get()) {
    confirm->ClearAction();
    confirm->SetAction([self] {
      if (UI_offline* popup = self.Get()) popup->ReciveDollar(true);
    });
    confirm->SetText(LanguageData::LoadStr("receive_double"));
  }
  if (engine::Text* t = title.Get()) t->SetText(LanguageData::LoadStr("off_line_profit"));
  if (engine::Text* t = subText.Get()) t->SetText(LanguageData::LoadStr("off_line_profit_ment"));
  if (engine::Text* t = endText.Get()) t->SetText(LanguageData::LoadStr("thank_you_1"));
}

void UI_offline::SetData(const CustomNumeric& priceN, int minTime, int maxTime) {
  ShowToyBadge(priceToy.Get(), Toy_Type::Off_Price);
  ShowToyBadge(timeToy.Get(), Toy_Type::Off_Max_Time);
  priceNumeric = priceN;
  _minTime = minTime;
  _maxTime = maxTime;
  unpaid_ = true;
  if (engine::Image* gauge = time.Get()) {
    gauge->SetFillAmount(maxTime > 0 ? static_cast<float>(minTime) / static_cast<float>(maxTime)
                                     : 0.0f);
    if (auto* label = gauge->GetGameObject().GetComponentInChildren<engine::Text>(true)) {
      label->SetText(Extensions::ToTimeString(minTime));
    }
  }
  if (engine::Text* money = price.Get()) money->SetText(priceN.ToString());
}

void UI_offline::ReciveDollar(bool isM) {
  engine::Analytics& analytics = engine::Services::GetAnalytics();
  if (!isM) {
    SetReward(false);
    analytics.LogEvent("offline", "normal");
    return;
  }
  analytics.LogEvent("offline", "ad");
  DataManager* data = DataManager::CheckInstance();
  if (data != nullptr && data->GetAdSkip()) {
    SetReward(true);
    return;
  }
  engine::Ref<UI_offline> self(this);
  AdManager::getInstance()->ShowAd([self] {
    if (UI_offline* popup = self.Get()) popup->SetReward(true);
  });
}

void UI_offline::SetReward(bool isM) {
  if (!unpaid_) return;
  unpaid_ = false;
  const CustomNumeric paid = isM ? priceNumeric * 2.0f : priceNumeric;
  if (DataManager* data = DataManager::CheckInstance()) data->PlusDollar(paid);
  UIMenuButton* from = isM ? buttonConfirm.Get() : buttonClose.Get();
  ManagerCheck();
  if (StageManager* stage = stageMgr.Get()) stage->offlineEarnings.shown = false;
  FlyRewardToHud(stageMgr.Get(), priceNumeric, from != nullptr ? &from->GetTransform() : nullptr,
                 isM ? kDoubleIcons : kSingleIcons);
  UISpecial::Close(uiSpecial.Get(), GetGameObject());
}

UI_offline* BuildUIOffline(engine::Transform& parent) {
  using ui::Place;
  engine::Image* panel = ui::Panel(parent, "UI_offline", Place::Centre({900, 1100}));
  engine::Transform& p = panel->GetTransform();
  engine::Text* head = ui::Header(p, "");
  engine::Text* line = ui::Label(p, "subText", "", Place::Top({800, 100}, 150));
  ui::MoneyIcon(p, Place::Top({120, 120}, 280, -250));
  engine::Text* money = ui::Label(p, "price", "", Place::Top({520, 120}, 280, 60),
                                  ui::Palette::kTitleSize * 1.4f, ui::Palette::kText, true);
  engine::Image* priceBadge = ui::Panel(p, "priceToy", Place::Top({150, 70}, 420, 0));
  ui::Label(priceBadge->GetTransform(), "text", "", Place::Fill(4), ui::Palette::kSmallSize,
            ui::Palette::kText, true);
  priceBadge->GetGameObject().SetActive(false);
  engine::Image* gauge = ui::Gauge(p, "time", Place::Top({700, 60}, 540), 0);
  ui::Label(gauge->GetTransform(), "text", "", Place::Fill(), ui::Palette::kSmallSize,
            ui::Palette::kTextLight, true);
  engine::Image* timeBadge = ui::Panel(p, "timeToy", Place::Top({150, 70}, 620, 0));
  ui::Label(timeBadge->GetTransform(), "text", "", Place::Fill(4), ui::Palette::kSmallSize,
            ui::Palette::kText, true);
  timeBadge->GetGameObject().SetActive(false);
  UIMenuButton* close = ui::Button(p, "buttonClose", LanguageData::LoadStr("check"),
                                   Place::Bottom({340, 120}, 150, -200), ui::Look::Blue);
  UIMenuButton* confirm =
      ui::Button(p, "buttonConfirm", "", Place::Bottom({340, 120}, 150, 200), ui::Look::Green);
  engine::Text* thanks =
      ui::Label(p, "endText", "", Place::Bottom({800, 70}, 50), ui::Palette::kSmallSize);
  panel->GetGameObject().SetActive(false);

  auto* popup = panel->GetGameObject().AddComponent<UI_offline>();
  popup->title = head;
  popup->subText = line;
  popup->price = money;
  popup->priceToy = priceBadge;
  popup->time = gauge;
  popup->timeToy = timeBadge;
  popup->buttonClose = close;
  popup->buttonConfirm = confirm;
  popup->endText = thanks;
  return popup;
}

}  // namespace game
