#include "ui/special/UISpecialBanner.h"

#include <memory>
#include <utility>
#include <vector>

#include "core/Extensions.h"
#include "data/LanguageData.h"
#include "data/SoundManager.h"
#include "engine/Animator.h"
#include "engine/AnimatorController.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/RectTransform.h"
#include "engine/Text.h"
#include "stage/StageManager.h"
#include "ui/common/UIBuild.h"

namespace game {
namespace {

constexpr const char* kOpenFlag = "Open";
constexpr const char* kCloseFlag = "Close";

void Show(engine::Component* part, bool shown) {
  if (part != nullptr) part->GetGameObject().SetActive(shown);
}

engine::Animator* AnimatorOf(engine::Image* banner) {
  return banner != nullptr ? banner->GetComponent<engine::Animator>() : nullptr;
}

}  // namespace

void UISpecialBanner::Update() {
  ManagerCheck();
  StageManager* stage = stageMgr.Get();
  if (stage == nullptr) return;
  // The requests stay listed (the stage keeps them as its record); the banner takes each new
  // one once.
  for (; seen_ < stage->bannerRequests.size(); ++seen_) {
    const StageManager::BannerRequest r = stage->bannerRequests[seen_];
    if (r.imagePosition || r.isTwoText || r.imageScale != 1.0f) {
      OpenBanner(r.titleKey, r.isTwoText, r.imagePath, r.subKey, r.imageScale, r.imagePosition);
    } else {
      OpenBanner(r.titleKey, r.imagePath, r.subKey, r.remainTime);
    }
  }
}

bool UISpecialBanner::Begin(const std::string& subtext) {
  if (sequence_.IsRunning()) return false;
  const bool hasSub = !subtext.empty();
  Show(dotLine.Get(), hasSub);
  Show(subText.Get(), hasSub);
  if (hasSub) {
    if (engine::Text* s = subText.Get()) s->SetText(LanguageData::LoadStr(subtext));
  }
  return true;
}

void UISpecialBanner::Run() {
  engine::Image* b = banner.Get();
  if (b == nullptr) return;
  b->GetGameObject().SetActive(true);
  if (engine::Animator* animator = AnimatorOf(b)) {
    animator->SetBool(kCloseFlag, false);
    animator->SetBool(kOpenFlag, true);
  }
  sequence_ = StartCoroutine(ClosePopup());
}

void UISpecialBanner::OpenBanner(const std::string& text, const std::string& titlePath,
                                 const std::string& subtext, float remainT) {
  ManagerCheck();
  if (!Begin(subtext)) return;
  Show(title.Get(), true);
  Show(middleText.Get(), false);
  if (engine::Text* t = title.Get()) t->SetText(LanguageData::LoadStr(text));
  if (engine::Image* img = titleImg.Get()) {
    // The picture keeps the place the last banner gave it.
    if (!titlePath.empty()) Extensions::SetImgSprite(*img, titlePath, true);
    img->GetGameObject().SetActive(!titlePath.empty());
  }
  remainTime = remainT;
  Run();
}

void UISpecialBanner::OpenBanner(const std::string& text, bool isTwoText,
                                 const std::string& titlePath, const std::string& subtext,
                                 float imgScale, std::optional<engine::Vector2> imgPos) {
  ManagerCheck();
  if (!Begin(subtext)) return;
  engine::Text* line = isTwoText ? title.Get() : middleText.Get();
  Show(title.Get(), isTwoText);
  Show(middleText.Get(), !isTwoText);
  if (line != nullptr) line->SetText(LanguageData::LoadStr(text));
  if (engine::Image* img = titleImg.Get()) {
    if (!titlePath.empty()) Extensions::SetImgSprite(*img, titlePath, imgScale);
    img->GetGameObject().SetActive(!titlePath.empty());
    if (auto* rect = dynamic_cast<engine::RectTransform*>(&img->GetTransform())) {
      rect->SetAnchoredPosition(imgPos.value_or(engine::Vector2{0, 0}));
    }
  }
  remainTime = 1;
  Run();
}

engine::Routine UISpecialBanner::ClosePopup() {
  if (SoundManager* sound = soundMgr.Get()) sound->PlaySound(CommonSoundType::commonBanner);
  engine::Ref<engine::Animator> animator(AnimatorOf(banner.Get()));
  co_await engine::WaitForSeconds(0.1);
  co_await engine::WaitForNormalizedTime(animator, 0.9f);
  if (engine::Animator* a = animator.Get()) a->SetBool(kOpenFlag, false);
  co_await engine::WaitForSeconds(remainTime);
  if (engine::Animator* a = animator.Get()) a->SetBool(kCloseFlag, true);
  co_await engine::WaitForSeconds(0.1);
  co_await engine::WaitForNormalizedTime(animator, 0.9f);
  sequence_ = {};
  if (engine::Image* b = banner.Get()) b->GetGameObject().SetActive(false);
}

UISpecialBanner* BuildUISpecialBanner(engine::Transform& parent) {
  using ui::Place;
  engine::RectTransform* root = ui::Node(parent, "UISpecialBanner");
  engine::Image* panel = ui::Panel(*root, "banner", Place::Top({960, 220}, 300));
  panel->SetRaycastTarget(false);
  auto controller = std::make_shared<engine::AnimatorController>();
  controller->name = "Banner_Controller";
  controller->parameters = {{kOpenFlag, false}, {kCloseFlag, false}};
  controller->states = {
      {"Idle", 1.0f, true}, {"BannerOpen", 0.3f, false}, {"BannerClose", 0.3f, false}};
  controller->transitions = {{"", "BannerOpen", {{kOpenFlag, true}}},
                             {"", "BannerClose", {{kCloseFlag, true}}}};
  panel->GetGameObject().AddComponent<engine::Animator>()->SetController(controller);
  engine::Transform& p = panel->GetTransform();
  engine::Image* img =
      ui::Icon(p, "titleImg", ui::Palette::kGemSprite, Place::Left({140, 140}, 30));
  img->SetRaycastTarget(false);
  engine::Text* title = ui::Label(p, "title", "", Place::Centre({700, 60}, {80, 45}),
                                  ui::Palette::kTitleSize, ui::Palette::kText, true);
  engine::Image* dot = ui::Inset(p, "dotLine", Place::Centre({640, 4}, {80, 5}));
  dot->SetRaycastTarget(false);
  engine::Text* sub =
      ui::Label(p, "subText", "", Place::Centre({700, 50}, {80, -40}), ui::Palette::kSmallSize);
  engine::Text* middle = ui::Label(p, "middleText", "", Place::Centre({700, 60}, {80, 0}),
                                   ui::Palette::kTitleSize, ui::Palette::kText, true);
  panel->GetGameObject().SetActive(false);

  auto* screen = root->GetGameObject().AddComponent<UISpecialBanner>();
  screen->banner = panel;
  screen->titleImg = img;
  screen->dotLine = dot;
  screen->title = title;
  screen->subText = sub;
  screen->middleText = middle;
  return screen;
}

}  // namespace game
