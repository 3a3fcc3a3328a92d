#pragma once

#include <fmt/format.h>

#include <stdexcept>
#include <string>
#include <unordered_map>
#include <utility>

#include "netlib/sync/Controllers/BaseListOnlyController.h"

namespace AppSync::Controllers {

// The list plus an index by id holding exactly the records of the list.
template <class T, class Key>
class BaseController : public BaseListOnlyController<T, Key> {
 public:
  using Base = BaseListOnlyController<T, Key>;
  using typename Base::List;
  using typename Base::Record;
  using Map = std::unordered_map<Key, Record>;

  explicit BaseController(std::string name) : Base(std::move(name)) {}

  // False and no change when the id is already held.
  bool Add(Record data) override {
    if (!data) throw std::invalid_argument("Add: null record");
    if (map.contains(data->Id)) return false;
    map.emplace(data->Id, data);
    this->list.push_back(std::move(data));
    return true;
  }

  bool TryGetValue(const Key& id, Record& outData) override {
    auto it = map.find(id);
    if (it == map.end()) {
      outData.reset();
      return false;
    }
    outData = it->second;
    return true;
  }

  int Remove(const Key& id) override {
    map.erase(id);
    return Base::Remove(id);
  }

  // Rebuilds the index from the list; a repeated id throws and keeps the old index.
  void OnDeserialize() override { map = BuildMap(this->list); }

  void Clear() override {
    this->list.clear();
    map.clear();
  }

 protected:
  // A loaded list that repeats an id is refused as a whole, so the controller keeps
  // its previous list and index rather than a list the index does not match.
  void CheckLoaded(const List& loaded) override { BuildMap(loaded); }

  Map BuildMap(const List& records) const {
    Map built;
    built.reserve(records.size());
    for (const auto& r : records) {
      if (!built.emplace(r->Id, r).second) {
        throw std::runtime_error(fmt::format("Duplicate Id {} in {}", r->Id, this->name));
      }
    }
    return built;
  }

  Map map;
};

}  // namespace AppSync::Controllers
