#pragma once

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "netlib/common/CustomJson.h"
#include "netlib/sync/Controllers/IBaseController.h"

namespace AppSync::Controllers {

// Records in insertion order, found by scanning; the order is the order of the files
// and of what is sent. Records are shared: a record found here and changed changes the
// controller.
template <class T, class Key>
class BaseListOnlyController : public IBaseController {
 public:
  using Record = std::shared_ptr<T>;
  using List = std::vector<Record>;

  explicit BaseListOnlyController(std::string name) : name(std::move(name)) {}

  std::string Serialize() override {
    std::string text = Pallomir::Common::CustomJson::SerializeObject(list);
    return text.empty() ? "[]" : text;
  }

  void Deserialize(std::string_view json) override {
    List parsed;
    Pallomir::Common::CustomJson::PopulateObject(json.empty() ? std::string_view("[]") : json,
                                                 parsed);
    if (std::any_of(parsed.begin(), parsed.end(), [](const Record& r) { return !r; })) {
      throw Pallomir::Common::JsonReadError("JSON list of " + name + " holds a null record");
    }
    CheckLoaded(parsed);
    list = std::move(parsed);
    OnDeserialize();
  }

  void CheckInit() override { OnCheckInit(); }
  const std::string& Name() const override { return name; }

  size_t Count() const { return list.size(); }
  bool Any() const { return !list.empty(); }

  // The live list.
  virtual List& ToList() { return list; }

  // Appends without a duplicate check; a null record is refused.
  virtual bool Add(Record data) {
    if (!data) throw std::invalid_argument("Add: null record");
    list.push_back(std::move(data));
    return true;
  }

  // The first record with this id.
  virtual bool TryGetValue(const Key& id, Record& outData) {
    for (const auto& r : list) {
      if (r->Id == id) {
        outData = r;
        return true;
      }
    }
    outData.reset();
    return false;
  }

  // Removes every record with this id; the number removed.
  virtual int Remove(const Key& id) {
    return static_cast<int>(std::erase_if(list, [&](const Record& r) { return r->Id == id; }));
  }

  virtual bool Exists(const Key& id) {
    Record found;
    return TryGetValue(id, found);
  }

  virtual void OnDeserialize() {}
  virtual void Clear() { list.clear(); }
  virtual void OnCheckInit() {}

 protected:
  // Runs on a freshly read list before it replaces the current one; throwing keeps
  // the current content.
  virtual void CheckLoaded(const List&) {}

  List list;
  std::string name;
};

}  // namespace AppSync::Controllers
