#pragma once

#include <memory>
#include <optional>
#include <string>

#include "connection/authgate/Firebase/Google/GoogleSignIn.h"
#include "engine/Ref.h"
#include "engine/Task.h"
#include "engine/TaskCompletionSource.h"
#include "ui/common/UIBase.h"

namespace engine {
class Text;
}

namespace game {

class UIMenuButton;

// The window's account prompt of the sign-in: the player types the account name (at the
// keyboard) and confirms it, or cancels. It stands in for the phone's account chooser.
class UIAccountPrompt : public UIBase {
 public:
  // Longest name taken, in characters.
  static constexpr std::size_t kMaxLength = 40;

  engine::Ref<engine::Text> title;
  engine::Ref<engine::Text> nameText;
  engine::Ref<UIMenuButton> buttonConfirm;
  engine::Ref<UIMenuButton> buttonCancel;

  // Shows the prompt; the task ends with the name confirmed, or none on cancel (an empty
  // name counts as a cancel). A second ask while one is open cancels the first.
  engine::Task<std::optional<std::string>> Ask();
  const std::string& Name() const { return name_; }
  // Adds typed text: letters, digits and ". _ - @"; a backspace takes the last one away and
  // Enter confirms.
  void Type(std::string_view text);
  void Confirm();
  void Cancel();

 protected:
  void Awake() override;
  void Update() override;

 private:
  void Finish(std::optional<std::string> name);
  void Redraw();

  std::string name_;
  std::shared_ptr<engine::TaskCompletionSource<std::optional<std::string>>> pending_;
  bool bound_ = false;
};

// The account picker of a game in a window: asks through the scene's account prompt, and
// cancels where there is none.
class WindowAccountPicker : public AuthGate::Firebase::Google::IAccountPicker {
 public:
  engine::Task<std::optional<std::string>> PickAccount() override;
};

// The prompt's node tree under `parent`, hidden.
UIAccountPrompt* BuildUIAccountPrompt(engine::Transform& parent);

}  // namespace game
