#pragma once

#include <memory>
#include <vector>

namespace game {

// A saved list is shared by reference like its records: several owners hold the same list
// object, and an absent list (nullptr) is a state of its own, written as null.
template <class T>
using SaveList = std::shared_ptr<std::vector<std::shared_ptr<T>>>;

template <class T>
SaveList<T> MakeSaveList() {
  return std::make_shared<std::vector<std::shared_ptr<T>>>();
}

}  // namespace game
