#include "ui/special/UISpecial.h"

#include <fmt/format.h>

#include <array>
#include <stdexcept>

#include "engine/Analytics.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Log.h"
#include "engine/RectTransform.h"
#include "engine/Services.h"
#include "ui/common/UIBuild.h"
#include "ui/package/UIShopBagLevelUp.h"
#include "ui/special/RewardBox.h"
#include "ui/special/UIBusinessTrip.h"
#include "ui/special/UIReview.h"
#include "ui/special/UISpecialBase.h"
#include "ui/special/UISubscribe.h"
#include "ui/special/UI_offline.h"

namespace game {

namespace {

constexpr std::array<std::string_view, 9> kNames{"None",      "Offline",   "NewClient",
                                                 "LastStage", "RewardBox", "ShopBagLevel",
                                                 "Review",    "Subscribe", "BusinessTrip"};

engine::GameObject* ObjectOf(const engine::Component* part) {
  return part != nullptr ? &part->GetGameObject() : nullptr;
}

}  // namespace

std::string_view SpUITypeName(SpUIType type) {
  const int value = static_cast<int>(type);
  return value >= 0 && value < static_cast<int>(kNames.size()) ? kNames[value] : std::string_view();
}

void UISpecial::OpenUI(SpUIType type, bool isBlur, bool isImg) {
  (void)isImg;
  const int value = static_cast<int>(type);
  // Checked before anything is shown, so that a bad kind leaves no overlay without a pop-up.
  if (value < 1 || value > 8) throw std::out_of_range("type");
  engine::GameObject* child = nullptr;
  switch (type) {
    case SpUIType::Offline:
      child = ObjectOf(offlineUI.Get());
      break;
    case SpUIType::NewClient:
      child = ObjectOf(newClientUI.Get());
      break;
    case SpUIType::LastStage:
      child = ObjectOf(stageAlertUI.Get());
      break;
    case SpUIType::RewardBox:
      child = rewardBox.Get();
      break;
    case SpUIType::ShopBagLevel:
      child = shopBagLevelUp.Get();
      break;
    case SpUIType::Review:
      child = ObjectOf(review.Get());
      break;
    case SpUIType::Subscribe:
      child = ObjectOf(youTubeSub.Get());
      break;
    case SpUIType::BusinessTrip:
      child = ObjectOf(businessTrip.Get());
      break;
    case SpUIType::None:
      break;
  }
  if (child == nullptr) {
    // A backdrop with nothing on it could never be closed.
    engine::Log::Error("Special pop-up {} is not in this scene", SpUITypeName(type));
    return;
  }
  GetGameObject().SetActive(true);
  if (engine::GameObject* blur = bgBlur.Get()) blur->SetActive(isBlur);
  engine::Services::GetAnalytics().LogEvent("open_popup",
                                            fmt::format("special_{}", SpUITypeName(type)));
  if (engine::GameObject* img = bgImg.Get()) {
    img->SetActive(type == SpUIType::Offline || type == SpUIType::Review);
  }
  child->SetActive(true);
}

void UISpecial::CloseUI(engine::GameObject* obj) {
  if (obj != nullptr) obj->SetActive(false);
  if (engine::GameObject* blur = bgBlur.Get()) blur->SetActive(false);
  if (engine::GameObject* img = bgImg.Get()) img->SetActive(false);
  GetGameObject().SetActive(false);
}

void UISpecial::Close(UISpecial* host, engine::GameObject& popup) {
  if (host != nullptr) {
    host->CloseUI(&popup);
  } else {
    popup.SetActive(false);
  }
}

bool UISpecial::IsShown() const {
  return GetGameObject().ActiveInHierarchy();
}

UISpecial* BuildUISpecial(engine::Transform& parent) {
  using ui::Place;
  engine::RectTransform* root = ui::Node(parent, "UISpecial");
  // Every special pop-up blocks the world; the blurred kinds shade it further.
  ui::Dim(*root);
  engine::RectTransform* blur = ui::Node(*root, "bgBlur");
  ui::Dim(*blur);
  engine::Image* img = ui::Inset(*root, "bgImg", Place::Centre({1000, 1240}));
  blur->GetGameObject().SetActive(false);
  img->GetGameObject().SetActive(false);

  UI_offline* offline = BuildUIOffline(*root);
  UISpecialBase* newClient = BuildUISpecialBase(*root, SpUIType::NewClient);
  UISpecialBase* lastStage = BuildUISpecialBase(*root, SpUIType::LastStage);
  UIReview* review = BuildUIReview(*root);
  UISubscribe* subscribe = BuildUISubscribe(*root);
  UIBusinessTrip* trip = BuildUIBusinessTrip(*root);
  UIShopBagLevelUp* levelUp = BuildUIShopBagLevelUp(*root);
  RewardBox* box = BuildRewardBox(*root);

  auto* host = root->GetGameObject().AddComponent<UISpecial>();
  host->offlineUI = offline;
  host->newClientUI = newClient;
  host->stageAlertUI = lastStage;
  host->review = review;
  host->youTubeSub = subscribe;
  host->businessTrip = trip;
  host->shopBagLevelUp = &levelUp->GetGameObject();
  host->rewardBox = &box->GetGameObject();
  host->bgBlur = &blur->GetGameObject();
  host->bgImg = &img->GetGameObject();
  // Hidden after the pop-ups were made: each finds its host among its parents when created.
  root->GetGameObject().SetActive(false);
  return host;
}

}  // namespace game
