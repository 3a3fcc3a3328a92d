/*
 * Renders a reader position as text by walking its parent links.
 */
#include "data/JsonPath.h"

namespace game {

std::string JsonPath::ToString() const {
  std::string out;
  AppendTo(out);
  return out;
}

void JsonPath::AppendTo(std::string& out) const {
  if (parent_ == nullptr) return;
  // Ancestors append first, so the root's key leads the text.
  parent_->AppendTo(out);
  if (index_ != kNoIndex) {
    out += '[';
    out += std::to_string(index_);
    out += ']';
    return;
  }
  if (!out.empty()) out += '.';
  out += key_;
}

}  // namespace game
