#include "ui/special/UIReview.h"

#include <fmt/format.h>

#include "data/DataManager.h"
#include "data/LanguageData.h"
#include "engine/Config.h"
#include "engine/Device.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/RectTransform.h"
#include "engine/Services.h"
#include "engine/Text.h"
#include "ui/common/UIBuild.h"
#include "ui/common/UIMenuButton.h"
#include "ui/special/UISpecial.h"

namespace game {

namespace {

// The lit picture over a star's gray one.
engine::Image* LitStar(UIMenuButton& star) {
  engine::Transform& t = star.GetTransform();
  return t.ChildCount() > 0 ? t.GetChild(0)->GetGameObject().GetComponent<engine::Image>()
                            : nullptr;
}

}  // namespace

UIReview::UIReview()
    : appUrl(engine::Services::GetConfig().GetString(engine::ConfigKeys::kStorePageUrl)) {}

void UIReview::Awake() {
  UIBase::Awake();
  _uiSpecial = GetComponentInParent<UISpecial>(true);
  engine::Ref<UIReview> self(this);
  if (UIMenuButton* close = buttonClose.Get()) {
    close->ClearAction();
    close->SetAction([self] {
      UIReview* review = self.Get();
      if (review == nullptr) return;
      UISpecial::Close(review->_uiSpecial.Get(), review->GetGameObject());
    });
  }
  if (UIMenuButton* confirm = buttonConfirm.Get()) {
    confirm->ClearAction();
    confirm->SetAction([self] {
      if (UIReview* review = self.Get()) review->ReviewAction();
    });
  }
  for (int i = 0; i < static_cast<int>(stars.size()); ++i) {
    UIMenuButton* star = stars[i].Get();
    if (star == nullptr) continue;
    star->ClearAction();
    star->SetAction([self, i] {
      if (UIReview* review = self.Get()) review->SetStarGrade(i);
    });
  }
}

void UIReview::OnEnable() {
  DataManager* data = DataManager::CheckInstance();
  if (data != nullptr && data->ReviewCheck()) {
    UISpecial::Close(_uiSpecial.Get(), GetGameObject());
    return;
  }
  if (engine::Text* t = subText.Get()) t->SetText(LanguageData::LoadStr("review_ment"));
  if (UIMenuButton* confirm = buttonConfirm.Get()) confirm->SetText(LanguageData::LoadStr("check"));
}

void UIReview::SetStarGrade(int index) {
  _starGrade = index + 1;
  for (int j = 0; j < static_cast<int>(stars.size()); ++j) {
    UIMenuButton* star = stars[j].Get();
    engine::Image* lit = star != nullptr ? LitStar(*star) : nullptr;
    if (lit == nullptr) continue;
    lit->SetColor(engine::Color{1, 1, 1, j <= index ? 1.0f : 0.0f});
  }
}

void UIReview::ReviewAction() {
  if (_starGrade <= kLowGrade) {
    engine::GameObject* box = subPopup.Get();
    if (box != nullptr) {
      if (auto* line = box->GetComponentInChildren<engine::Text>(true)) {
        line->SetText(LanguageData::LoadStr("review_3ment"));
      }
      if (auto* ok = box->GetComponentInChildren<UIMenuButton>(true)) {
        ok->ClearAction();
        engine::Ref<UIReview> self(this);
        ok->SetAction([self] {
          if (UIReview* review = self.Get()) review->ClosePopup();
        });
      }
    }
    if (engine::GameObject* shade = bg.Get()) shade->SetActive(true);
    if (box != nullptr) box->SetActive(true);
  } else {
    engine::Services::GetDevice().OpenURL(appUrl);
    ClosePopup();
  }
  if (DataManager* data = DataManager::CheckInstance()) data->SetReview(_starGrade);
}

void UIReview::ClosePopup() {
  if (engine::GameObject* box = subPopup.Get()) box->SetActive(false);
  if (engine::GameObject* shade = bg.Get()) shade->SetActive(false);
  UISpecial::Close(_uiSpecial.Get(), GetGameObject());
}

UIReview* BuildUIReview(engine::Transform& parent) {
  using ui::Place;
  engine::Image* panel = ui::Panel(parent, "UIReview", Place::Centre({900, 800}));
  engine::Transform& p = panel->GetTransform();
  UIMenuButton* close = ui::CloseButton(p);
  engine::Text* line = ui::Label(p, "subText", "", Place::Top({800, 110}, 110),
                                 ui::Palette::kTitleSize, ui::Palette::kText, true);
  engine::RectTransform* row = ui::Node(p, "stars", Place::Top({800, 140}, 300));
  for (int i = 0; i < UIReview::kStars; ++i) {
    const float x = (static_cast<float>(i) - 2.0f) * 150.0f;
    // The gray star takes the tap; the lit one over it shows the grade.
    engine::Image* cell = ui::Icon(*row, fmt::format("star_{}", i + 1), ui::Palette::kStarOffSprite,
                                   Place::Centre({120, 120}, {x, 0}));
    cell->SetRaycastTarget(true);
    engine::Image* lit =
        ui::Icon(cell->GetTransform(), "on", ui::Palette::kStarSprite, Place::Fill());
    lit->SetColor(engine::Color{1, 1, 1, 0});
    cell->GetGameObject().AddComponent<UIMenuButton>();
  }
  UIMenuButton* confirm =
      ui::Button(p, "buttonConfirm", "", Place::Bottom({360, 120}, 80), ui::Look::Green);

  engine::RectTransform* shade = ui::Node(parent, "bg");
  ui::Dim(*shade);
  shade->GetGameObject().SetActive(false);
  engine::Image* box = ui::Panel(parent, "subPopup", Place::Centre({760, 460}));
  ui::Label(box->GetTransform(), "text", "", Place::Top({680, 160}, 60));
  ui::Button(box->GetTransform(), "buttonOk", LanguageData::LoadStr("check"),
             Place::Bottom({320, 110}, 50), ui::Look::Green);
  box->GetGameObject().SetActive(false);
  panel->GetGameObject().SetActive(false);

  auto* review = panel->GetGameObject().AddComponent<UIReview>();
  review->subText = line;
  review->buttonClose = close;
  review->buttonConfirm = confirm;
  for (int i = 0; i < row->ChildCount(); ++i) {
    review->stars.emplace_back(row->GetChild(i)->GetGameObject().GetComponent<UIMenuButton>());
  }
  review->subPopup = &box->GetGameObject();
  review->bg = &shade->GetGameObject();
  return review;
}

}  // namespace game
