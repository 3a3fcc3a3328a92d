#pragma once

#include <memory>
#include <stdexcept>
#include <type_traits>
#include <utility>

#include "data/DailyResetData.h"

namespace game {

// Holds one daily record while the data manager builds the daily list; never saved.
template <class T>
class ResetManager {
  static_assert(std::is_base_of_v<DailyResetData, T>, "ResetManager holds daily records");

 public:
  explicit ResetManager(std::shared_ptr<T> data) : data_(std::move(data)) {
    if (!data_) throw std::invalid_argument("ResetManager needs a record");
  }

  void ResetDailyData() { data_->ResetData(); }
  const std::shared_ptr<T>& GetData() const { return data_; }

 private:
  std::shared_ptr<T> data_;
};

}  // namespace game
