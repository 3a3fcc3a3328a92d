/*
 * Plays a sequence of localised lines in the guide's bubble. SetString stores the keys, shows the
 * first line and starts the StartTutorial coroutine; from then on the two share only _count. Taps
 * move it forward through NextStoryText, while the coroutine watches it each frame, changes the
 * guide's animation at the last line and finally raises IsEndString for whoever waits on the
 * sequence.
 */
#include "ui/common/PopupTutorialText.h"

#include <memory>
#include <utility>

#include "data/LanguageData.h"
#include "engine/Animator.h"
#include "engine/AnimatorController.h"
#include "engine/Color.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Text.h"
#include "ui/common/PopupButton.h"
#include "ui/common/UIBuild.h"

namespace game {

void PopupTutorialText::SetString(bool isRight, std::vector<std::string> tutorialText) {
  if (engine::GameObject* bubble = popup.Get()) {
    // A horizontal scale of -1 mirrors the children about the middle: the guide placed at x = -400
    // then stands at x = 400.
    bubble->GetTransform().SetLocalScale({isRight ? 1.0f : -1.0f, 1, 0});
  }
  storyText = std::move(tutorialText);
  // The count and the end flag are reset before the coroutine starts, because its loop tests the
  // count at once and a flag left true from the last sequence would report the new one as
  // finished.
  _count = 0;
  IsEndString = false;
  engine::Ref<PopupTutorialText> self(this);
  if (PopupButton* panel = touchPanel.Get()) {
    // The panel is reused by each sequence. Without the clearing, a second sequence would move on
    // two lines per tap.
    panel->ClearAction();
    panel->SetAction([self] {
      if (PopupTutorialText* bubble = self.Get()) bubble->NextStoryText();
    });
    panel->GetGameObject().SetActive(true);
  }
  if (engine::Text* label = text.Get()) {
    label->SetText(storyText.empty() ? std::string() : LanguageData::LoadStr(storyText.front()));
  }
  if (engine::GameObject* bubble = popup.Get()) bubble->SetActive(true);
  StartCoroutine(StartTutorial());
}

void PopupTutorialText::NextStoryText() {
  // Keeps the index below within storyText. With three lines, taps raise _count from 0 to 1 and 2,
  // and further taps are ignored; an empty list stops here too, as 0 >= -1.
  if (OnLastLine()) return;
  ++_count;
  if (engine::Text* label = text.Get()) {
    label->SetText(LanguageData::LoadStr(storyText[static_cast<size_t>(_count)]));
  }
}

// Waits for the last line without being told of taps. A list of one line or none is on its last
// line from the start, so the loop is skipped and the closing part runs without a tap.
engine::Routine PopupTutorialText::StartTutorial() {
  if (engine::Animator* guide = characterAnimator.Get()) {
    guide->SetBool("Idle", true);
    guide->SetBool("Action", false);
  }
  while (!OnLastLine()) co_await engine::NextFrame{};
  if (engine::Animator* guide = characterAnimator.Get()) {
    guide->SetBool("Idle", false);
    guide->SetBool("Action", true);
  }
  // No line is left to show, so the full-screen panel stops catching taps; the next SetString
  // turns it on again.
  if (PopupButton* panel = touchPanel.Get()) panel->GetGameObject().SetActive(false);
  co_await engine::WaitForSeconds(kEndPause);
  IsEndString = true;
}

namespace {

// The parameter names must match those StartTutorial sets. It gives the two flags opposite values,
// so once both are set just one transition has its condition met. The starting values match the
// waiting part of a sequence.
std::shared_ptr<const engine::AnimatorController> GuideController() {
  auto c = std::make_shared<engine::AnimatorController>();
  c->name = "TutorialGuide";
  c->parameters = {{"Idle", true}, {"Action", false}};
  c->states = {{"Idle", 1.0f, true}, {"Action", 0.6f, true}};
  c->transitions = {{"", "Action", {{"Action", true}}}, {"", "Idle", {{"Idle", true}}}};
  return c;
}

}  // namespace

PopupTutorialText* BuildPopupTutorialText(engine::Transform& parent) {
  using ui::Place;
  engine::RectTransform* root = ui::Node(parent, "PopupTutorialText");
  // Invisible, over the whole screen: a tap anywhere shows the next line.
  engine::RectTransform* touch = ui::Node(*root, "touchPanel");
  touch->GetGameObject().AddComponent<engine::Image>()->SetColor(engine::Color::Clear());
  auto* panel = touch->GetGameObject().AddComponent<PopupButton>();
  // The touch panel and the bubble are hidden one by one and the root is left on, since SetString
  // shows just these two again.
  touch->GetGameObject().SetActive(false);

  // The guide and its bubble, mirrored together about the middle to change sides.
  engine::RectTransform* bubble = ui::Node(*root, "popup", Place::Bottom({1080, 320}, 260));
  engine::Image* guide = ui::Icon(*bubble, "character", ui::Palette::kGuideSprite,
                                  Place::Centre({220, 220}, {-400, -20}));
  auto* animator = guide->GetGameObject().AddComponent<engine::Animator>();
  animator->SetController(GuideController());
  engine::Image* shape =
      ui::Icon(*bubble, "bubble", ui::Palette::kBubbleSprite, Place::Centre({760, 260}, {110, 10}));
  // The bubble picture takes no taps itself, so it does not keep them from the touch panel.
  shape->SetRaycastTarget(false);
  engine::Text* line = ui::Label(*bubble, "text", "", Place::Centre({700, 220}, {110, 10}));
  bubble->GetGameObject().SetActive(false);

  auto* popup = root->GetGameObject().AddComponent<PopupTutorialText>();
  popup->touchPanel = panel;
  popup->characterAnimator = animator;
  popup->popup = &bubble->GetGameObject();
  popup->text = line;
  return popup;
}

}  // namespace game
