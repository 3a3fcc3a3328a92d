#include "data/CustomNumericConverter.h"

#include "core/Extensions.h"
#include "data/SaveCodec.h"

namespace game {

void CustomNumericConverter::Write(std::string& out, const std::shared_ptr<CustomNumeric>& value) {
  if (!value) {
    out += "null";
    return;
  }
  SaveCodec::WriteString(out, value->ToString());
}

void CustomNumericConverter::Read(const nlohmann::json& json, std::shared_ptr<CustomNumeric>& value,
                                  const JsonPath&) {
  static const std::string kNoText;
  const std::string& text = json.is_string() ? json.get_ref<const std::string&>() : kNoText;
  value = std::make_shared<CustomNumeric>(Extensions::ToNumeric(text));
}

void CustomNumericConverter::Missing(std::shared_ptr<CustomNumeric>& value) {
  if (!value) value = std::make_shared<CustomNumeric>();
}

}  // namespace game
