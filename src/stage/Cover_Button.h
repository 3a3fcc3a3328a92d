#pragma once

#include <cstdint>
#include <functional>
#include <type_traits>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Event.h"
#include "engine/GameObject.h"
#include "engine/PointerHandlers.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/SortingGroup.h"
#include "engine/SpriteRenderer.h"
#include "engine/Transform.h"
#include "engine/World.h"

namespace game {

class Chef;
class Server;

// A box over something the player has already paid for: a menu station's new bench, a staff
// member on its slot or a closed table with seats to open. A tap plays the opening, makes what is
// behind it, and fades the box away. Covers are not saved: a scene set-up rebuilds their content
// directly.
class Cover_Button : public engine::Behaviour, public engine::PointerClickHandler {
 public:
  // The server and chef values are also the character kinds the stage manager creates.
  enum class buttonType : std::int32_t {
    workBench = 0,
    server = 1,
    chef = 2,
    workBenchGem = 3,
    table = 4
  };

  // The staff cover's box animation state that makes the character half-way through.
  static constexpr const char* kOpenState = "Carrier_Open_Ani";
  static constexpr const char* kOpenFlag = "Open";
  static constexpr float kBenchFadeSpeed = 1.5f;
  static constexpr float kStaffFadeSpeed = 1.5f;
  static constexpr float kTableFadeSpeed = 1.0f;
  // How far above a gem bench cover its gem bubble stands.
  static constexpr float kGemOfferRise = 1.2f;
  // Highlight slot of the cover's guide child at step 4 of group A.
  static constexpr int kTutorialGuideSlot = 14;
  static constexpr int kTutorialGuideStep = 4;

  // Every sprite under the cover, hidden ones too, collected at creation; the fade works on
  // them.
  std::vector<engine::Ref<engine::SpriteRenderer>> sprites;
  std::int32_t benchNum = 0;
  // An optional speech bubble over the cover.
  engine::Ref<engine::GameObject> popup;
  buttonType bType = buttonType::workBench;
  // For a table cover: the table, and the seats still to open.
  engine::Ref<engine::Transform> purpose;
  std::int32_t remainCount = 0;
  // Off from the moment the opening starts, so further taps do nothing.
  bool isTouchEnabled = true;
  // Run by every tap before the cover reacts.
  engine::Event<> buttonAction;

  void SetAction(std::function<void()> callData) { buttonAction += std::move(callData); }

  // A new cover from a stage template under `parent`; null (logged) without the template.
  static Cover_Button* FromTemplate(engine::World& world, const char* path,
                                    engine::Transform* parent);

  // Binds a bench cover to its bench slot; with dia it is the gem-offer kind.
  void SetOpenTarget(engine::Transform* target, bool dia);

  void SetTable(engine::Transform* table, std::int32_t count);
  // Binds a staff cover to its slot; T is Server or Chef.
  template <typename T>
  void SetCharacter(engine::Transform* slot) {
    if constexpr (std::is_same_v<T, Server>) {
      PlaceOver(slot, StaffDepth(slot), buttonType::server);
    } else if constexpr (std::is_same_v<T, Chef>) {
      PlaceOver(slot, StaffDepth(slot), buttonType::chef);
    } else {
      PlaceOver(slot, StaffDepth(slot), bType);
    }
  }

  // Starts the staff opening.
  void CreateStart();
  // Starts the table opening; the table and its seats are open when this returns.
  void PreTableSet();

  bool IsStaffCover() const { return bType == buttonType::server || bType == buttonType::chef; }
  bool IsBenchCover() const {
    return bType == buttonType::workBench || bType == buttonType::workBenchGem;
  }
  // Still waiting for its tap.
  bool IsWaiting() const { return isTouchEnabled; }
  // A staff cover that has not made its character yet, opening or not: its slot is taken.
  bool HoldsSlot() const { return IsStaffCover() && !characterMade_; }

  void OnPointerClick(engine::PointerEventData& eventData) override;

  // Starts the bench cover's removal; its station has opened the bench already.
  void StartRemove();

  engine::Routine Remove();
  engine::Routine CreateCharacter();
  engine::Routine CreateTable();

 protected:
  void Awake() override;
  void Start() override;

 private:
  static int StaffDepth(const engine::Transform* slot);
  // Adds `depth` to the draw order and moves the cover next to the target.
  void PlaceOver(engine::Transform* target, int depth, buttonType type);
  // Touch off, the bubble hidden, the box told to open.
  void BeginOpening();
  void LeaveGemOffer();
  void ShowParticles(bool drawAbove);
  engine::Routine Fade(float speed);
  int SortingOrder() const;

  bool characterMade_ = false;
  engine::RoutineHandle opening_;
};

}  // namespace game
