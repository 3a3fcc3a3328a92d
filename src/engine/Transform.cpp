/*
 * Keeps a tree of nodes with local position, rotation in degrees about z, and scale, and derives
 * world values by climbing the parents. World positions are cached when read. A node's keptBelow_
 * mark says that a descendant may hold such a cached value, so a move walks down only where
 * something could be stale. Code that changes local placement must therefore call Moved()
 * afterwards. Sibling order is the order of the parent's child list, or of the world's root list
 * for a node without a parent.
 */
#include "engine/Transform.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>

#include "engine/World.h"

namespace engine {

namespace {

Vector3 Rotate(float degrees, Vector3 v) {
  if (degrees == 0) return v;
  double r = degrees * std::numbers::pi / 180.0;
  double c = std::cos(r), s = std::sin(r);
  return {static_cast<float>(c * v.x - s * v.y), static_cast<float>(s * v.x + c * v.y), v.z};
}

float SafeDivide(float a, float b) {
  // A zero scale has flattened the axis and cannot be undone, so the result is 0 rather than
  // infinity or NaN.
  return b == 0 ? 0 : a / b;
}

Vector3 Unscale(Vector3 v, Vector3 scale) {
  return {SafeDivide(v.x, scale.x), SafeDivide(v.y, scale.y), SafeDivide(v.z, scale.z)};
}

}  // namespace

// A unit scale multiplies and divides to the very same value, so those steps are skipped:
// most nodes above a walking figure have one, and the divisions are the dear part.
Vector3 Transform::TransformPoint(Vector3 local) const {
  // Scale comes first, then rotation, then the offset. With position (10, 0), rotation 90 and
  // scale 2, the local point (1, 0) becomes (2, 0), then (0, 2), then (10, 2).
  const Vector3 scaled = localScale_ == Vector3::One() ? local : Vector3::Scale(localScale_, local);
  Vector3 p = localPosition_ + Rotate(localRotation_, scaled);
  return parent_ ? parent_->TransformPoint(p) : p;
}

Vector3 Transform::InverseTransformPoint(Vector3 world) const {
  // Undoes the steps in reverse, starting from the outermost ancestor.
  Vector3 p = parent_ ? parent_->InverseTransformPoint(world) : world;
  const Vector3 turned = Rotate(-localRotation_, p - localPosition_);
  return localScale_ == Vector3::One() ? turned : Unscale(turned, localScale_);
}

Vector3 Transform::Position() const {
  if (positionKept_) return position_;
  // The local position is already in the parent's space, so the node's own rotation and scale play
  // no part.
  position_ = parent_ ? parent_->TransformPoint(localPosition_) : localPosition_;
  positionKept_ = true;
  // Marks the ancestors so that their moves reach this cached value. The climb stops at the first
  // marked one, relying on those above it being marked already.
  for (const Transform* up = parent_; up != nullptr && !up->keptBelow_; up = up->parent_) {
    up->keptBelow_ = true;
  }
  return position_;
}

// Drops the cached position and passes the move on to the children. Several moves between two
// reads bump the counters only once.
void Transform::ForgetPositions() {
  // A kept position was read and is now wrong; one not kept was not read since it changed.
  if (positionKept_) {
    if (moveCounters_[0] != nullptr) ++*moveCounters_[0];
    if (moveCounters_[1] != nullptr) ++*moveCounters_[1];
  }
  positionKept_ = false;
  // Without the mark no descendant has a cached position to drop, so the subtree is skipped.
  if (!keptBelow_) return;
  keptBelow_ = false;
  for (Transform* child : children_) child->Moved();
}

// Registers a counter to be bumped through the raw pointer, so it must stay alive until
// StopCountingMovesIn. Returns false when no slot is free.
bool Transform::CountMovesIn(uint64_t* counter) {
  for (uint64_t*& slot : moveCounters_) {
    // All slots are searched for the counter before a free one is taken; otherwise a gap ahead of
    // it could register it twice.
    if (slot == counter) return true;
  }
  for (uint64_t*& slot : moveCounters_) {
    if (slot == nullptr) {
      slot = counter;
      return true;
    }
  }
  return false;
}

void Transform::StopCountingMovesIn(uint64_t* counter) {
  for (uint64_t*& slot : moveCounters_) {
    if (slot == counter) slot = nullptr;
  }
}

void Transform::SetPosition(Vector3 world) {
  localPosition_ = parent_ ? parent_->InverseTransformPoint(world) : world;
  Moved();
}

float Transform::Rotation() const {
  // Angles add up without wrapping, so 350 under 20 gives 370.
  return parent_ ? parent_->Rotation() + localRotation_ : localRotation_;
}

void Transform::SetRotation(float worldDegrees) {
  localRotation_ = parent_ ? worldDegrees - parent_->Rotation() : worldDegrees;
  Moved();
}

Vector3 Transform::LossyScale() const {
  return parent_ ? Vector3::Scale(parent_->LossyScale(), localScale_) : localScale_;
}

Transform& Transform::Root() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return *t;
}

bool Transform::IsChildOf(const Transform& ancestor) const {
  for (const Transform* t = this; t; t = t->parent_) {
    if (t == &ancestor) return true;
  }
  return false;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
  if (parent == parent_) return;
  // IsChildOf counts the node itself, so this also rejects making a node its own parent.
  if (parent && parent->IsChildOf(*this)) {
    throw std::runtime_error("SetParent would put '" + Name() + "' under itself");
  }
  // World values must be read before the parent changes, as they are derived through the old one.
  Vector3 position = Position();
  float rotation = Rotation();
  Vector3 scale = LossyScale();
  GetWorld().Reparent(*this, parent);
  if (worldPositionStays) {
    SetPosition(position);
    SetRotation(rotation);
    // A world scale of 3 under a parent scaled by 2 becomes a local scale of 1.5.
    localScale_ = parent_ ? Unscale(scale, parent_->LossyScale()) : scale;
    Moved();
  }
}

Transform* Transform::GetChild(int index) const {
  if (index < 0 || index >= ChildCount()) {
    throw std::out_of_range("Transform child out of bounds");
  }
  return children_[static_cast<size_t>(index)];
}

// Follows a slash-separated path of names downwards. The first child with a matching name is taken
// at each level without backtracking, so "a/b" misses a "b" that sits under a second "a".
Transform* Transform::Find(std::string_view path) const {
  const Transform* at = this;
  while (at) {
    size_t slash = path.find('/');
    std::string_view name = path.substr(0, slash);
    const Transform* next = nullptr;
    for (Transform* child : at->children_) {
      if (child->Name() == name) {
        next = child;
        break;
      }
    }
    if (!next || slash == std::string_view::npos) return const_cast<Transform*>(next);
    at = next;
    path = path.substr(slash + 1);
  }
  return nullptr;
}

// Returns the live list, so edits through the reference reorder the siblings themselves.
std::vector<Transform*>& Transform::SiblingList() const {
  return parent_ ? parent_->children_ : GetWorld().roots_;
}

int Transform::GetSiblingIndex() const {
  auto& list = SiblingList();
  auto it = std::find(list.begin(), list.end(), this);
  return static_cast<int>(it - list.begin());
}

void Transform::SetSiblingIndex(int index) {
  auto& list = SiblingList();
  auto it = std::find(list.begin(), list.end(), this);
  if (it == list.end()) return;
  list.erase(it);
  // The index refers to the list with this node already removed: moving A to 1 in A, B, C gives B,
  // A, C. Out-of-range values go to the nearest end.
  size_t at = static_cast<size_t>(std::clamp(index, 0, static_cast<int>(list.size())));
  list.insert(list.begin() + static_cast<std::ptrdiff_t>(at), this);
}

void Transform::SetAsLastSibling() {
  // The size is one past the last valid place once the node is removed, and clamping brings it
  // back to the end.
  SetSiblingIndex(static_cast<int>(SiblingList().size()));
}

}  // namespace engine
