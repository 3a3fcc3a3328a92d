#include "engine/Object.h"

#include <deque>
#include <mutex>
#include <vector>

namespace engine {

namespace {

// Records live at fixed addresses (a deque grows without moving them) for the whole run:
// left to the end of the process, so that objects going during static destruction still
// find theirs.
struct LifePool {
  std::mutex mutex;
  std::deque<ObjectLife> records;
  std::vector<ObjectLife*> free;
};

LifePool& Pool() {
  static LifePool* pool = new LifePool;
  return *pool;
}

}  // namespace

Object::~Object() {
  if (!life_) return;
  LifePool& pool = Pool();
  std::lock_guard lock(pool.mutex);
  life_->object = nullptr;
  ++life_->generation;
  pool.free.push_back(life_);
}

ObjectLife& Object::Life() {
  if (!life_) {
    LifePool& pool = Pool();
    std::lock_guard lock(pool.mutex);
    if (pool.free.empty()) {
      life_ = &pool.records.emplace_back();
    } else {
      life_ = pool.free.back();
      pool.free.pop_back();
    }
    life_->object = this;
  }
  return *life_;
}

}  // namespace engine
