#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace game {

// Where the reader stands in the document, in the dotted form of error messages
// ("user.DR[2].LS"). Each level lives on the reader's stack and points at its parent, so
// the text is only built when a message needs it.
class JsonPath {
 public:
  JsonPath() = default;

  JsonPath Key(std::string_view key) const { return JsonPath(this, key, kNoIndex); }
  JsonPath Index(std::size_t index) const { return JsonPath(this, {}, index); }

  std::string ToString() const;

 private:
  static constexpr std::size_t kNoIndex = static_cast<std::size_t>(-1);

  JsonPath(const JsonPath* parent, std::string_view key, std::size_t index)
      : parent_(parent), key_(key), index_(index) {}
  void AppendTo(std::string& out) const;

  const JsonPath* parent_ = nullptr;
  std::string_view key_;
  std::size_t index_ = kNoIndex;
};

}  // namespace game
