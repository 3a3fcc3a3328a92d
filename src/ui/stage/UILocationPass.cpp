#include "ui/stage/UILocationPass.h"

#include "data/DataManager.h"
#include "data/LanguageData.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/RectTransform.h"
#include "tutorial/TutorialManager.h"
#include "ui/common/UIBuild.h"
#include "ui/common/UIMenuButton.h"

namespace game {

void UILocationPass::OnEnable() {
  SetDP();
}

void UILocationPass::SetDP() {
  const DataManager* data = DataManager::CheckInstance();
  TutorialManager* tutorial = TutorialManager::CheckInstance();
  if (data == nullptr || tutorial == nullptr || data->GetTutorialStep() != kTutorialStep) return;
  tutorial->targets[kFirstRowSlot] = firstRow.Get();
}

UILocationPass* BuildUILocationPass(engine::Transform& screens) {
  using ui::Place;
  const ui::ScreenFrame frame =
      ui::FullScreen(screens, "UILocationPass", {900, 1100}, LanguageData::LoadStr("local_pass"));
  engine::Transform& panel = frame.panel->GetTransform();
  engine::RectTransform* root = frame.root;
  UIMenuButton* row = ui::Button(panel, "passRow_0", LanguageData::LoadStr("local_pass_reward"),
                                 Place::Top({760, 140}, 160), ui::Look::Blue);
  engine::RectTransform* claimed = ui::Node(row->GetTransform(), "claimed", Place::Fill());
  ui::Icon(*claimed, "mark", ui::Palette::kGuideSprite, Place::Centre({80, 80}, {300, 0}));
  claimed->GetGameObject().SetActive(false);

  engine::Image* popup = ui::Panel(*root, "rewardPopup", Place::Centre({700, 420}));
  ui::Label(popup->GetTransform(), "ment", LanguageData::LoadStr("coming_soon"),
            Place::Centre({620, 200}, {0, 60}));
  UIMenuButton* ok = ui::Button(popup->GetTransform(), "buttonOk",
                                LanguageData::LoadStr("receive_1"), Place::Bottom({300, 96}, 30));
  popup->GetGameObject().SetActive(false);
  ui::CloseButton(panel)->SetCloseUI(&root->GetGameObject());

  engine::GameObject* shownPopup = &popup->GetGameObject();
  engine::GameObject* mark = &claimed->GetGameObject();
  row->SetAction([shownPopup] { shownPopup->SetActive(true); });
  ok->SetAction([shownPopup, mark] {
    shownPopup->SetActive(false);
    mark->SetActive(true);
  });

  auto* pass = root->GetGameObject().AddComponent<UILocationPass>();
  pass->firstRow = dynamic_cast<engine::RectTransform*>(&row->GetTransform());
  pass->rewardPopup = shownPopup;
  pass->rewardButton = ok;
  pass->claimed = mark;
  root->GetGameObject().SetActive(false);
  return pass;
}

}  // namespace game
