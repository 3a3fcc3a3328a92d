#pragma once

#include <string_view>

#include "engine/Behaviour.h"
#include "engine/Ref.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace game {

class DataManager;
class SoundManager;
class StageManager;

// Base of every screen, list cell and widget: it keeps the three managers nearly all
// interface code reaches and defines the overridable steps (creation, first frame, per
// frame and the gray look).
//
// The managers are looked up, never made: a screen outside the stage scene must not bring
// an empty stage manager into its scene, so a manager that is missing stays empty until a
// later ManagerCheck finds it.
class UIBase : public engine::Behaviour {
 public:
  // Direction of a pop-up (UIBasePopup). There is no 2.
  enum class UI_Direction { LeftToRight = 0, RightToLeft = 1, BottomToTop = 3, TopToBottom = 4 };

  engine::Ref<DataManager> dataMgr;
  engine::Ref<SoundManager> soundMgr;
  engine::Ref<StageManager> stageMgr;
  // The creation step fills the managers only while this is set.
  bool awakeSet = true;

  bool AwakeSet() const { return awakeSet; }
  void SetAwakeSet(bool set) { awakeSet = set; }

  // The creation step's look-up without its flag: list cells run it before they fill
  // themselves, since a cell may be filled before it woke.
  void ManagerCheck();

  virtual void SetGray(bool set) { (void)set; }

  // Loads the sprite into the object's image, sized to the sprite; nothing without the
  // object, its image or the sprite.
  static void SetImageSprite(engine::GameObject* object, std::string_view fullPath);
  // Fits the first shown child rectangle of `parent` to the screen's safe area by its
  // anchors, once.
  static void ApplySafeArea(engine::Transform& parent);

 protected:
  void Awake() override;
  void Start() override {}
  void Update() override {}
  void OnDestroy() override;
};

}  // namespace game
