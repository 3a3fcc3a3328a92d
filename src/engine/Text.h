#pragma once

#include <memory>
#include <string>

#include "engine/Graphic.h"

namespace engine {

// A text label on a canvas. Its size is estimated, not measured, since nothing is laid out
// here: each character is a fixed share of the font size wide (full width for East Asian
// characters), and the widest line counts.
class Text : public Graphic {
 public:
  enum class Alignment { Left, Center, Right };

  const std::string& GetText() const { return text_; }
  void SetText(std::string text) { text_ = std::move(text); }

  float FontSize() const { return fontSize_; }
  void SetFontSize(float size) { fontSize_ = size; }
  // The font's material (outline, gray look); null is the font's own.
  const std::shared_ptr<const Material>& FontMaterial() const { return fontMaterial_; }
  void SetFontMaterial(std::shared_ptr<const Material> material) {
    fontMaterial_ = std::move(material);
  }

  bool Bold() const { return bold_; }
  void SetBold(bool bold) { bold_ = bold; }
  // Where the lines sit across the rectangle; they are always centred up and down.
  Alignment GetAlignment() const { return alignment_; }
  void SetAlignment(Alignment alignment) { alignment_ = alignment; }

  float PreferredWidth() const;
  float PreferredHeight() const;

  // Share of the font size one narrow character takes.
  static constexpr float kNarrowAdvance = 0.55f;
  static constexpr float kLineHeight = 1.2f;

 private:
  std::string text_;
  float fontSize_ = 36;
  std::shared_ptr<const Material> fontMaterial_;
  bool bold_ = false;
  Alignment alignment_ = Alignment::Center;
};

}  // namespace engine
