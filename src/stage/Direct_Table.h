#pragma once

#include <memory>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Ref.h"
#include "engine/Transform.h"
#include "stage/Table.h"

namespace game {

// A dining table: finds its anchors among its direct children by name, gives its looks and
// seats their depth, and registers one chair per seat in use with the stage manager. It
// does nothing by itself; the stage set-up, the table upgrades and the covers call it.
class Direct_Table : public engine::Behaviour {
 public:
  // Child names it sorts by.
  static constexpr const char* kChair = "Chair";
  static constexpr const char* kTip = "Tip";
  static constexpr const char* kOrder = "Order";
  static constexpr const char* kImg = "Img";
  static constexpr const char* kDirection = "Direction";

  // Made anew by every TableSet.
  std::shared_ptr<Table> _table;
  // The table's looks, in child order.
  std::vector<engine::Ref<engine::Transform>> _imgs;
  // Seats placed but not yet in use (inactive at set-up), in child order.
  std::vector<engine::Ref<engine::Transform>> _inActiveChair;
  std::vector<engine::Ref<engine::Transform>> _directions;
  // The table surface's order; its chairs' tips draw 100 above it.
  int _sortingOrder = 0;

  void TableSet();
  void SetPosition_Order();
  void SetChair(engine::Transform* chairTransform);
  // Brings up to `count` spare seats into service, in list order; how many it took.
  int NewChairSet(int count);
  // The next bigger look after seats were added.
  void ChangeTable();
};

}  // namespace game
