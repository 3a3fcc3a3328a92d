#pragma once

#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <typeinfo>
#include <utility>

#include "netlib/common/CustomJson.h"

namespace Pallomir::Common {

// Any message record (a request going out, a reply coming in) behind one handle,
// with its type kept for checked access and its JSON writer captured, so the
// transport can queue and encode records it does not know.
class MessageObject {
 public:
  MessageObject() = default;

  template <class T>
  MessageObject(std::shared_ptr<T> object)  // NOLINT: implicit on purpose
      : object_(object),
        type_(object ? std::type_index(typeid(T)) : std::type_index(typeid(void))) {
    if (object) {
      serialize_ = [](const void* p) {
        return CustomJson::SerializeObject(*static_cast<const T*>(p));
      };
    }
  }

  template <class T>
  static MessageObject Make(T value) {
    return MessageObject(std::make_shared<T>(std::move(value)));
  }

  bool HasValue() const { return object_ != nullptr; }
  explicit operator bool() const { return HasValue(); }
  std::type_index Type() const { return type_; }

  template <class T>
  bool Is() const {
    return object_ && type_ == std::type_index(typeid(T));
  }

  // The object when it is exactly a T, else empty.
  template <class T>
  std::shared_ptr<T> As() const {
    if (!Is<T>()) return nullptr;
    return std::static_pointer_cast<T>(object_);
  }

  // The JSON of the object with the library's settings; "null" when empty.
  std::string Serialize() const { return object_ ? serialize_(object_.get()) : "null"; }

 private:
  std::shared_ptr<void> object_;
  std::type_index type_ = std::type_index(typeid(void));
  std::string (*serialize_)(const void*) = nullptr;
};

}  // namespace Pallomir::Common
