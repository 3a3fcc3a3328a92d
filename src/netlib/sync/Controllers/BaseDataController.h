/*
 * Holds a single record with JSON as its text form: Deserialize builds a new record and swaps it
 * in, Serialize writes the current one, and both hooks do nothing unless a subclass overrides
 * them.
 */
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "netlib/common/CustomJson.h"
#include "netlib/sync/Controllers/IBaseController.h"

namespace AppSync::Controllers {

// One record, absent until the first Deserialize.
template <class T>
class BaseDataController : public IBaseController {
 public:
  explicit BaseDataController(std::string name) : name(std::move(name)) {}

  const std::string& Name() const override { return name; }

  std::string Serialize() override {
    if (!data) return "{}";
    std::string text = Pallomir::Common::CustomJson::SerializeObject(*data);
    return text.empty() ? "{}" : text;
  }

  void Deserialize(std::string_view json) override {
    // The text is read into a fresh record, so a throw while parsing leaves the old one in place
    // and nothing carries over from it.
    auto fresh = std::make_shared<T>();
    Pallomir::Common::CustomJson::PopulateObject(json.empty() ? std::string_view("{}") : json,
                                                 *fresh);
    data = std::move(fresh);
    OnDeserialize();
  }

  void CheckInit() override { OnCheckInit(); }

  virtual void OnDeserialize() {}
  virtual void OnCheckInit() {}

  const std::shared_ptr<T>& Data() const { return data; }

 protected:
  std::shared_ptr<T> data;
  std::string name;
};

}  // namespace AppSync::Controllers
