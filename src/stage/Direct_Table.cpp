#include "stage/Direct_Table.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/SpriteRenderer.h"
#include "stage/Chair.h"
#include "stage/FloorDepth.h"
#include "stage/NearestAnchor.h"
#include "stage/StageManager.h"

namespace game {

void Direct_Table::TableSet() {
  _table = std::make_shared<Table>();
  _imgs.clear();
  _directions.clear();
  _inActiveChair.clear();
  for (engine::Transform* child : GetTransform().Children()) {
    const engine::GameObject& go = child->GetGameObject();
    const std::string& name = go.Name();
    if (name == kChair) {
      (go.ActiveSelf() ? _table->Chair : _inActiveChair).emplace_back(child);
    } else if (name == kTip) {
      _table->Tip.emplace_back(child);
    } else if (name == kOrder) {
      _table->Order.emplace_back(child);
    } else if (name == kImg) {
      _imgs.emplace_back(child);
    } else if (name == kDirection) {
      _directions.emplace_back(child);
    }
  }
  SetPosition_Order();
  // A copy: registering a chair must not disturb the walk.
  std::vector<engine::Ref<engine::Transform>> seats = _table->Chair;
  for (const auto& seat : seats) SetChair(seat.Get());
}

void Direct_Table::SetPosition_Order() {
  const float y = GetTransform().Position().y;
  float lastBottom = 0;
  for (const auto& ref : _imgs) {
    engine::Transform* img = ref.Get();
    if (img == nullptr) continue;
    lastBottom = FloorDepth::BottomOf(y, *img);
    if (auto* sprite = img->GetGameObject().GetComponent<engine::SpriteRenderer>()) {
      sprite->SetSortingOrder(FloorDepth::Order(lastBottom, -1000));
    }
  }
  _sortingOrder = _imgs.empty() ? 0 : FloorDepth::Order(lastBottom, -1010);

  auto orderSeat = [y](const engine::Ref<engine::Transform>& ref) {
    engine::Transform* seat = ref.Get();
    if (seat == nullptr) return;
    if (auto* sprite = seat->GetGameObject().GetComponent<engine::SpriteRenderer>()) {
      sprite->SetSortingOrder(FloorDepth::Order(y + seat->LocalPosition().y, -1000));
    }
  };
  for (const auto& seat : _table->Chair) orderSeat(seat);
  for (const auto& seat : _inActiveChair) orderSeat(seat);
}

void Direct_Table::SetChair(engine::Transform* chairTransform) {
  if (chairTransform == nullptr) return;
  if (!_table) _table = std::make_shared<Table>();
  auto chair = std::make_shared<Chair>();
  const engine::Vector3 seat = chairTransform->Position();
  chair->CPosition = chairTransform;
  chair->TPosition = NearestAnchor(_table->Tip, seat).anchor;
  NearestAnchorResult order = NearestAnchor(_table->Order, seat);
  chair->OPosition = order.anchor;
  chair->TipOrder = _sortingOrder;
  // Only a direction nearer than the seat's own order anchor turns the guest.
  chair->FPosition = NearestAnchor(_directions, seat, order.distance).anchor;
  StageManager::getInstance()->Set_Empty_Chair(std::move(chair));
}

int Direct_Table::NewChairSet(int count) {
  if (count <= 0) return 0;
  const size_t take = std::min(static_cast<size_t>(count), _inActiveChair.size());
  std::vector<engine::Ref<engine::Transform>> seats(_inActiveChair.begin(),
                                                    _inActiveChair.begin() + take);
  _inActiveChair.erase(_inActiveChair.begin(), _inActiveChair.begin() + take);
  // A seat destroyed meanwhile seats no one, so it does not count towards the capacity.
  int opened = 0;
  for (const auto& ref : seats) {
    engine::Transform* seat = ref.Get();
    if (seat == nullptr) continue;
    seat->GetGameObject().SetActive(true);
    SetChair(seat);
    ++opened;
  }
  return opened;
}

void Direct_Table::ChangeTable() {
  size_t shown = 0;
  while (shown < _imgs.size() && _imgs[shown].Get() != nullptr &&
         _imgs[shown]->GetGameObject().ActiveSelf()) {
    ++shown;
  }
  if (shown >= _imgs.size()) return;
  for (size_t i = 0; i < shown; ++i) _imgs[i]->GetGameObject().SetActive(false);
  if (engine::Transform* next = _imgs[shown].Get()) next->GetGameObject().SetActive(true);
}

}  // namespace game
