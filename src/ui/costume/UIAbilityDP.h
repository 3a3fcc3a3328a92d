#pragma once

#include <memory>

#include "economy/Costume_Ability.h"
#include "engine/Ref.h"
#include "ui/common/UIBase.h"

namespace engine {
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace game {

class CostumeDataManager;
class UIMenuButton;
enum class Costume_Popup_Type;

// One ability row of the costume pop-ups and the help-character screen: the ability's grade
// mark, its text and, while the costume has not reached that grade, the lock with the way to
// the direct grade-up.
class UIAbilityDP : public UIBase {
 public:
  engine::Ref<engine::Image> gradeImg;
  engine::Ref<engine::GameObject> lockImg;
  engine::Ref<engine::GameObject> blurImg;
  engine::Ref<engine::Text> explain;
  engine::Ref<UIMenuButton> buttonDirect;
  CostumeDataManager* costumeMgr = nullptr;

  UIAbilityDP() { awakeSet = true; }

  // A new or unlocked row; the kind is not read.
  void SetDP(const std::shared_ptr<Costume_Ability>& ability, int currentGrade,
             Costume_Popup_Type type, bool isInfo);
  // A reused row: its picture and colour stay as the last SetDP left them.
  void ResetDP(const std::shared_ptr<Costume_Ability>& ability, int currentGrade, bool isInfo);

  static std::string AbilityText(CostumeDataManager& costumes, const Costume_Ability& ability);

 protected:
  void Awake() override;

 private:
  CostumeDataManager* Manager();
  // Binds the grade-up button of a locked row, with the picture chosen by the caller.
  void BindLocked(const std::shared_ptr<Costume_Ability>& ability, bool plus, bool isInfo);
};

}  // namespace game
