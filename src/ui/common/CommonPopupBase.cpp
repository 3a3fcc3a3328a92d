#include "ui/common/CommonPopupBase.h"

#include <utility>

#include "core/Extensions.h"
#include "engine/Canvas.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/RectTransform.h"
#include "engine/Text.h"
#include "engine/World.h"
#include "ui/common/UIBuild.h"
#include "ui/common/UIMenuButton.h"

namespace game {

namespace {

void HideNode(engine::Component* c) {
  if (c != nullptr) c->GetGameObject().SetActive(false);
}

void ShowNode(engine::Component* c) {
  if (c != nullptr) c->GetGameObject().SetActive(true);
}

void SetFirstLabel(engine::Image* holder, std::string_view text) {
  if (holder == nullptr) return;
  if (auto* label = holder->GetComponentInChildren<engine::Text>(true)) {
    label->SetText(std::string(text));
  }
}

}  // namespace

bool CommonPopupBase::IsShown() const {
  return GetGameObject().ActiveInHierarchy();
}

void CommonPopupBase::StopAutoClose() {
  if (autoClose_) StopCoroutine(autoClose_);
  autoClose_ = {};
}

CommonPopupBase* CommonPopupBase::Create() {
  // A running auto-close belongs to the message being replaced: left running it would hide
  // this one early.
  StopAutoClose();
  ResetButton();
  ResetObject();
  return this;
}

CommonPopupBase* CommonPopupBase::Title(std::string_view text) {
  if (engine::Text* label = title.Get()) {
    label->SetText(std::string(text));
    ShowNode(label);
  }
  return this;
}

CommonPopupBase* CommonPopupBase::TitleImg(std::string_view path, float scale,
                                           std::optional<engine::Vector2> pos) {
  engine::Image* image = imgTitle.Get();
  if (image == nullptr) return this;
  // A missing picture must not leave the last message's one standing in for it.
  image->SetSprite(nullptr);
  Extensions::SetImgSprite(*image, path, scale);
  if (!image->GetSprite()) {
    HideNode(image);
    return this;
  }
  ShowNode(image);
  if (auto* rect = image->GetRectTransform())
    rect->SetAnchoredPosition(pos.value_or(engine::Vector2{}));
  return this;
}

CommonPopupBase* CommonPopupBase::MainText(std::string_view text) {
  SetFirstLabel(mainTextPanel.Get(), text);
  ShowNode(mainTextPanel.Get());
  return this;
}

CommonPopupBase* CommonPopupBase::ContentImg(std::string_view path) {
  engine::Image* image = contentImg.Get();
  if (image == nullptr) return this;
  image->SetSprite(nullptr);
  Extensions::SetImgSprite(*image, path, true);
  if (image->GetSprite()) ShowNode(image);
  return this;
}

CommonPopupBase* CommonPopupBase::SubText(std::string_view text) {
  SetFirstLabel(subTextPanel.Get(), text);
  ShowNode(subTextPanel.Get());
  return this;
}

CommonPopupBase* CommonPopupBase::CloseButton() {
  if (UIMenuButton* close = buttonClose.Get()) {
    close->SetCloseUI(&GetGameObject());
    ShowNode(close);
  }
  return this;
}

CommonPopupBase* CommonPopupBase::OneButton(std::string_view buttonText,
                                            std::function<void()> action) {
  UIMenuButton* confirm = buttonConfirm.Get();
  if (confirm == nullptr) return this;
  confirm->SetText(buttonText);
  confirm->SetAction(std::move(action));
  engine::Ref<engine::GameObject> box(&GetGameObject());
  confirm->SetAction([box] {
    if (engine::GameObject* go = box.Get()) go->SetActive(false);
  });
  ShowNode(confirm);
  return this;
}

CommonPopupBase* CommonPopupBase::TwoButton(std::string_view buttonText1,
                                            std::string_view buttonText2,
                                            std::function<void()> action1,
                                            std::function<void()> action2) {
  if (UIMenuButton* first = button1.Get()) {
    first->SetText(buttonText1);
    first->SetAction(std::move(action1));
    ShowNode(first);
  }
  if (UIMenuButton* second = button2.Get()) {
    second->SetText(buttonText2);
    second->SetAction(std::move(action2));
    ShowNode(second);
  }
  return this;
}

CommonPopupBase* CommonPopupBase::SetTime(int time) {
  remainTime = time;
  return this;
}

void CommonPopupBase::Show() {
  if (engine::RectTransform* box = panel.Get()) {
    engine::Image* sub = subTextPanel.Get();
    const bool withSub = sub != nullptr && sub->GetGameObject().ActiveSelf();
    box->SetSizeDelta({kWidth, withSub ? kHeightWithSubText : kHeight});
  }
  GetGameObject().SetActive(true);
  StopAutoClose();
  if (remainTime != 0) autoClose_ = StartCoroutine(StartPopup(remainTime));
}

void CommonPopupBase::CloseUI() {
  UIMenuButton* close = buttonClose.Get();
  if (close == nullptr) {
    GetGameObject().SetActive(false);
    return;
  }
  close->SetCloseUI(&GetGameObject());
  close->PlayAction();
}

void CommonPopupBase::ResetButton() {
  if (UIMenuButton* close = buttonClose.Get()) close->ReLoadScale();
  for (const engine::Ref<UIMenuButton>& ref : {buttonClose, buttonConfirm, button1, button2}) {
    if (UIMenuButton* b = ref.Get()) {
      b->ClearAction();
      HideNode(b);
    }
  }
}

void CommonPopupBase::ResetObject() {
  remainTime = 0;
  HideNode(title.Get());
  HideNode(imgTitle.Get());
  HideNode(contentImg.Get());
  HideNode(subTextPanel.Get());
  HideNode(mainTextPanel.Get());
}

engine::Routine CommonPopupBase::StartPopup(int sec) {
  for (int count = 0; count < sec; ++count) co_await engine::WaitForSeconds(1);
  GetGameObject().SetActive(false);
}

CommonPopupBase* BuildCommonPopupBase(engine::Transform& parent) {
  using ui::Place;
  engine::RectTransform* root = ui::Node(parent, "CommonPopupBase");
  root->GetGameObject().SetActive(false);
  ui::Dim(*root);
  engine::Image* panel =
      ui::Panel(*root, "panel", Place::Centre({CommonPopupBase::kWidth, CommonPopupBase::kHeight}));
  engine::Transform& p = panel->GetTransform();

  engine::Text* title = ui::Label(p, "title", "", Place::Top({700, 70}, 64),
                                  ui::Palette::kTitleSize, ui::Palette::kText, /*bold=*/true);
  // The picture sits on the panel's top edge, half above it.
  engine::Image* imgTitle =
      ui::Icon(p, "imgTitle", "", Place{{0, 0}, {120, 120}, {0.5f, 1}, {0.5f, 0.5f}});
  engine::Image* mainPanel = ui::Inset(p, "mainTextPanel", Place::Top({720, 150}, 145));
  ui::Label(mainPanel->GetTransform(), "text", "", Place::Fill(16));
  engine::Image* content = ui::Icon(p, "contentImg", "", Place::Centre({120, 120}, {0, 10}));
  engine::Image* subPanel = ui::Inset(p, "subTextPanel", Place::Top({720, 72}, 305));
  ui::Label(subPanel->GetTransform(), "text", "", Place::Fill(8), ui::Palette::kSmallSize);

  UIMenuButton* confirm = ui::Button(p, "buttonConfirm", "", Place::Bottom({320, 104}, 36));
  UIMenuButton* first =
      ui::Button(p, "button1", "", Place::Bottom({300, 104}, 36, -170), ui::Look::Blue);
  UIMenuButton* second = ui::Button(p, "button2", "", Place::Bottom({300, 104}, 36, 170));
  UIMenuButton* close = ui::CloseButton(p);

  auto* box = root->GetGameObject().AddComponent<CommonPopupBase>();
  box->panel = panel->GetRectTransform();
  box->title = title;
  box->imgTitle = imgTitle;
  box->mainTextPanel = mainPanel;
  box->contentImg = content;
  box->subTextPanel = subPanel;
  box->button1 = first;
  box->button2 = second;
  box->buttonClose = close;
  box->buttonConfirm = confirm;
  box->ResetButton();
  box->ResetObject();
  return box;
}

CommonPopupBase* BuildCommonPopupBase(engine::World& world) {
  engine::Canvas* canvas = ui::ScreenCanvas(world, "MessageCanvas", CommonPopupBase::kCanvasOrder);
  return BuildCommonPopupBase(canvas->GetTransform());
}

}  // namespace game
