#include "ui/option/UIAccountPrompt.h"

#include <cctype>
#include <utility>

#include "data/LanguageData.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Input.h"
#include "engine/RectTransform.h"
#include "engine/Text.h"
#include "engine/World.h"
#include "ui/common/UIBuild.h"
#include "ui/common/UIMenuButton.h"

namespace game {

namespace {

bool Allowed(char c) {
  const auto u = static_cast<unsigned char>(c);
  return std::isalnum(u) || c == '.' || c == '_' || c == '-' || c == '@';
}

}  // namespace

void UIAccountPrompt::Awake() {
  UIBase::Awake();
  if (bound_) return;
  bound_ = true;
  engine::Ref<UIAccountPrompt> self(this);
  if (UIMenuButton* ok = buttonConfirm.Get()) {
    ok->SetAction([self] {
      if (UIAccountPrompt* p = self.Get()) p->Confirm();
    });
  }
  if (UIMenuButton* cancel = buttonCancel.Get()) {
    cancel->SetAction([self] {
      if (UIAccountPrompt* p = self.Get()) p->Cancel();
    });
  }
}

engine::Task<std::optional<std::string>> UIAccountPrompt::Ask() {
  if (pending_) Finish(std::nullopt);
  pending_ = std::make_shared<engine::TaskCompletionSource<std::optional<std::string>>>();
  auto asked = pending_;
  name_.clear();
  GetGameObject().SetActive(true);
  if (engine::Text* t = title.Get()) t->SetText(LanguageData::LoadStr("log_in"));
  Redraw();
  return asked->GetTask();
}

void UIAccountPrompt::Type(std::string_view text) {
  for (char c : text) {
    if (c == '\b') {
      if (!name_.empty()) name_.pop_back();
    } else if (c == '\n' || c == '\r') {
      Confirm();
      return;
    } else if (Allowed(c) && name_.size() < kMaxLength) {
      name_.push_back(c);
    }
  }
  Redraw();
}

void UIAccountPrompt::Confirm() {
  Finish(name_.empty() ? std::nullopt : std::optional<std::string>(name_));
}

void UIAccountPrompt::Cancel() {
  Finish(std::nullopt);
}

void UIAccountPrompt::Finish(std::optional<std::string> name) {
  if (auto pending = std::exchange(pending_, nullptr)) pending->SetResult(std::move(name));
  GetGameObject().SetActive(false);
}

void UIAccountPrompt::Update() {
  if (const std::string& typed = engine::Input::InputString(); !typed.empty()) Type(typed);
}

void UIAccountPrompt::Redraw() {
  // The caret shows where the next letter goes.
  if (engine::Text* t = nameText.Get()) t->SetText(name_ + "_");
}

engine::Task<std::optional<std::string>> WindowAccountPicker::PickAccount() {
  UIAccountPrompt* prompt = engine::World::Current().FindObjectOfType<UIAccountPrompt>(true);
  if (prompt == nullptr) co_return std::nullopt;
  co_return co_await prompt->Ask();
}

UIAccountPrompt* BuildUIAccountPrompt(engine::Transform& parent) {
  using ui::Look;
  using ui::Place;
  namespace Palette = ui::Palette;
  engine::RectTransform* root = ui::Node(parent, "UIAccountPrompt");
  ui::Dim(*root);
  engine::Image* panel = ui::Panel(*root, "panel", Place::Centre({800, 520}));
  engine::Transform& at = panel->GetTransform();
  engine::Text* title = ui::Header(at, LanguageData::LoadStr("log_in"));
  ui::Label(at, "ment", LanguageData::LoadStr("account_name"), Place::Top({720, 60}, 150),
            Palette::kSmallSize);
  engine::Image* field = ui::Inset(at, "field", Place::Top({680, 100}, 230));
  engine::Text* name = ui::Label(field->GetTransform(), "nameText", "_", Place::Left({640, 90}, 20),
                                 Palette::kBodySize, Palette::kText, true);
  name->SetAlignment(engine::Text::Alignment::Left);
  UIMenuButton* cancel = ui::Button(at, "buttonCancel", LanguageData::LoadStr("cancel"),
                                    Place::Bottom({300, 90}, 30, -170), Look::Gray);
  UIMenuButton* ok = ui::Button(at, "buttonConfirm", LanguageData::LoadStr("check"),
                                Place::Bottom({300, 90}, 30, 170));
  root->GetGameObject().SetActive(false);
  auto* prompt = root->GetGameObject().AddComponent<UIAccountPrompt>();
  prompt->title = title;
  prompt->nameText = name;
  prompt->buttonConfirm = ok;
  prompt->buttonCancel = cancel;
  return prompt;
}

}  // namespace game
