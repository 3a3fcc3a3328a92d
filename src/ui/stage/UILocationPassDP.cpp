#include "ui/stage/UILocationPassDP.h"

#include <fmt/format.h>

#include <string>

#include "core/Extensions.h"
#include "data/DataManager.h"
#include "data/LanguageData.h"
#include "data/Stage_Data.h"
#include "economy/AddDataManager.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/RectTransform.h"
#include "engine/Text.h"
#include "ui/common/UIMenuButton.h"
#include "ui/stage/UILocationPass.h"
#include "ui/stage/UIStage.h"

namespace game {
namespace {

void Show(const engine::Component* part, bool shown) {
  if (part != nullptr) part->GetGameObject().SetActive(shown);
}

// A price label sits two levels inside the box that is shown or hidden with it.
void ShowPriceBox(engine::Text* price, bool shown) {
  if (price == nullptr) return;
  engine::Transform* inner = price->GetTransform().Parent();
  engine::Transform* box = inner != nullptr ? inner->Parent() : nullptr;
  if (box != nullptr) box->GetGameObject().SetActive(shown);
}

void PlaceTitleBox(engine::Text* title, float x) {
  if (title == nullptr) return;
  auto* box = dynamic_cast<engine::RectTransform*>(title->GetTransform().Parent());
  if (box == nullptr) return;
  box->SetAnchoredPosition({x, box->AnchoredPosition().y});
}

std::string LocationName(const DataManager& data, int locationNum) {
  const Local_Area* area = data.GetLocalArea(locationNum);
  return area != nullptr ? LanguageData::LoadStr(area->local_name) : std::string();
}

}  // namespace

void UILocationPassDP::SetDP(const Pass_Data& row, int currentLocation) {
  ManagerCheck();
  DataManager* data = dataMgr.Get();
  if (data == nullptr) return;
  if (engine::Text* t = title.Get()) t->SetText(LocationName(*data, row.local_num));
  engine::Image* bg = mainBg.Get();
  UIMenuButton* button =
      bg != nullptr ? bg->GetGameObject().GetComponentInChildren<UIMenuButton>(true) : nullptr;
  if (button != nullptr) button->ClearAction();
  engine::Ref<UILocationPassDP> self(this);

  if (currentLocation < row.local_num) {
    PlaceTitleBox(title.Get(), kTitleLockedX);
    Show(iconLock.Get(), true);
    if (engine::GameObject* info = infoData.Get()) info->SetActive(false);
    // Location 1 is never locked, so a previous location always exists.
    const std::string notice = LocationName(*data, row.local_num - 1) + "\n" +
                               LanguageData::LoadStr("local_pass_lock_notice");
    if (button != nullptr) {
      button->SetAction([self, notice] {
        if (UILocationPassDP* cell = self.Get()) cell->OpenInfoPopup(notice);
      });
    }
    return;
  }

  if (bg != nullptr) {
    Extensions::SetImgSprite(*bg, fmt::format("Map/pass_icon_{}", row.local_num), false);
  }
  PlaceTitleBox(title.Get(), kTitleOpenX);
  const int openStage = data->PassOpenStage(row.local_num);
  AddDataManager* add = AddDataManager::CheckInstance();
  const auto [free, premium] =
      add != nullptr ? add->GetPassRewardAble(row.local_num) : std::pair<int, int>{0, 0};
  if (free != 0) {
    if (engine::Text* p = priceFree.Get()) p->SetText(std::to_string(free));
  }
  ShowPriceBox(priceFree.Get(), free != 0);
  if (premium != 0) {
    if (engine::Text* p = pricePremium.Get()) p->SetText(std::to_string(premium));
    Show(premiumLock.Get(), !data->GetUserPassData(row.local_num)->isPremium);
  }
  ShowPriceBox(pricePremium.Get(), premium != 0);
  if (engine::Text* grade = stageGrade.Get()) {
    grade->SetText(fmt::format("{}:{}/{}", LanguageData::LoadStr("stage"), openStage, kStages));
  }
  if (engine::Image* g = gauge.Get()) {
    g->SetFillAmount(static_cast<float>(openStage) / static_cast<float>(kStages));
  }
  Show(iconLock.Get(), false);
  if (engine::GameObject* info = infoData.Get()) info->SetActive(true);
  const int location = row.local_num;
  if (button != nullptr) {
    button->SetAction([self, location] {
      UILocationPassDP* cell = self.Get();
      UILocationPass* passes = cell != nullptr ? cell->list.Get() : nullptr;
      if (passes != nullptr) passes->OpenInnerPass(location);
    });
  }
}

void UILocationPassDP::OpenInfoPopup(const std::string& text) {
  if (auto* map = GetGameObject().GetComponentInParent<UIStage>(true)) map->OpenPopup(text);
}

}  // namespace game
