#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/Component.h"
#include "engine/Vector3.h"

namespace engine {

// Place in the tree: parent, ordered children, and position, scale and rotation
// about z (degrees) relative to the parent. UI layout derives from it.
class Transform : public Component {
 public:
  Transform() = default;
  ~Transform() override = default;

  Vector3 LocalPosition() const { return localPosition_; }
  void SetLocalPosition(Vector3 p) {
    localPosition_ = p;
    Moved();
  }
  Vector3 LocalScale() const { return localScale_; }
  void SetLocalScale(Vector3 s) {
    localScale_ = s;
    Moved();
  }
  float LocalRotation() const { return localRotation_; }
  void SetLocalRotation(float degrees) {
    localRotation_ = degrees;
    Moved();
  }

  // Worked out through the parents as TransformPoint does, and kept until this node or one
  // above it moves: figures ask for it several times a frame.
  Vector3 Position() const;
  void SetPosition(Vector3 world);
  float Rotation() const;
  void SetRotation(float worldDegrees);
  Vector3 LossyScale() const;

  Vector3 TransformPoint(Vector3 local) const;
  Vector3 InverseTransformPoint(Vector3 world) const;

  // From now on `counter` goes up whenever this node moves, turns or scales in the world
  // (itself or through a parent) after its Position() was read. A node keeps two counters,
  // so that two kinds of watcher (a collider, a canvas) can share it; a third is refused.
  bool CountMovesIn(uint64_t* counter);
  void StopCountingMovesIn(uint64_t* counter);

  Transform* Parent() const { return parent_; }
  Transform& Root();
  bool IsChildOf(const Transform& ancestor) const;
  // With worldPositionStays the object keeps its place, scale and rotation on
  // screen; without it the local values are kept.
  void SetParent(Transform* parent, bool worldPositionStays = true);

  int ChildCount() const { return static_cast<int>(children_.size()); }
  Transform* GetChild(int index) const;
  const std::vector<Transform*>& Children() const { return children_; }
  // Child by name or path ("body/balloon_ribbon"), inactive ones included.
  Transform* Find(std::string_view path) const;

  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  void SetAsLastSibling();

 private:
  friend class World;
  std::vector<Transform*>& SiblingList() const;
  // Forgets the kept positions of this node and all below it. Each node knows whether one
  // below it may be kept, so forgetting visits only the parts of the tree that keep any.
  void Moved() {
    if (positionKept_ || keptBelow_) ForgetPositions();
  }
  void ForgetPositions();

  mutable Vector3 position_;
  mutable bool positionKept_ = false;
  mutable bool keptBelow_ = false;
  Vector3 localPosition_;
  Vector3 localScale_ = Vector3::One();
  float localRotation_ = 0;
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  uint64_t* moveCounters_[2] = {nullptr, nullptr};
};

}  // namespace engine

#include "engine/GameObject.h"
