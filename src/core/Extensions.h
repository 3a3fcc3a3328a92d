#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/CustomNumeric.h"
#include "engine/DateTime.h"
#include "engine/GameObject.h"
#include "engine/Random.h"
#include "engine/TimeSpan.h"
#include "engine/Vector2.h"

namespace engine {
class Image;
class RectTransform;
class SpriteRenderer;
class Text;
}  // namespace engine

namespace game {

// Helpers shared by the whole game: display texts, the money parser, a date-range test and a
// weighted draw. Texts use the invariant culture.
class Extensions {
 public:
  Extensions() = delete;

  // Money text as saved and shown: the leading run of digits and "." is the mantissa, the
  // rest the suffix; nothing is normalised ("1500" stays 1500 at index 0).
  // Throws ArgumentError "Input string cannot be null or empty." or
  // "Invalid numeric part in input string : " + text.
  static CustomNumeric ToNumeric(std::string_view text);

  // Hours are whole total hours (25 for a day and an hour); minutes and seconds the 0..59
  // components. 3,725 s gives 1H2m05s, 1h2m05s, "1H 02M 05S" and 1H2M in the order below.
  static std::string ToTimeString(const engine::TimeSpan& time);
  static std::string ToTimeString(int seconds);
  static std::string ToTimeString(const engine::TimeSpan& time, bool secondView);
  // The character is not read; the overload exists for the compact countdown form.
  static std::string ToTimeString(const engine::TimeSpan& time, char unused);

  // The language texts hold their one value as "{0}": each "{0}" becomes `value`; a text
  // without one stays as it is.
  static std::string WithValue(std::string text, std::string_view value);

  // "x3" for 3.
  static std::string ValueString(int qty);
  // "+15%", "0%", "-5%", "+1,500%".
  static std::string RateString(int num);
  // The fullwidth won sign and the amount with thousands separators: "￦1,200".
  static std::string PriceString(int price);

  // Both texts as "yyyy-MM-dd HH:mm:ss" in UTC; true when start <= now <= end. Throws
  // ArgumentError for a text that does not match the pattern.
  static bool IsCurrentDateInRange(std::string_view start, std::string_view end,
                                   const engine::DateTime& nowUtc);

  // A comma-separated list of integer weights; draws r in [0, sum) and returns the first
  // index whose running sum exceeds r, so each index wins in proportion to its weight and a
  // zero weight never wins (0 when nothing qualifies, e.g. all weights zero). Throws
  // ArgumentError for a list that is not integers or whose sum does not fit an int.
  static int PickRateIndex(std::string_view pre, engine::Random& random);

  // Sprites and materials by asset path. A path that names no asset changes nothing: the
  // current sprite or material and the size stay. Sizes are in the sprite's pixels.

  // Sets the sprite; when the object has a rectangle, scales it uniformly (z stays 1) so the
  // sprite's longer side spans size.x (wide or square sprites) or size.y (tall ones). A sprite
  // of no pixels leaves the scale alone.
  static void SetImgSprite(engine::SpriteRenderer& renderer, std::string_view path,
                           engine::Vector2 size);
  // Sets the sprite; with resizing the rectangle takes `size`, or the sprite's pixel size.
  static void SetImgSprite(engine::Image& image, std::string_view path, bool resizing,
                           std::optional<engine::Vector2> size = std::nullopt);
  // Sets the sprite; the rectangle takes the sprite's pixel size times `scale`.
  static void SetImgSprite(engine::Image& image, std::string_view path, float scale);
  // Sets the sprite; the rectangle takes the sprite's pixel size, shrunk so the longer side is
  // `maxSize` when it is longer, each side rounded to 2 decimals (ties to even). An integer
  // argument picks this overload, a float the scale one.
  static void SetImgSprite(engine::Image& image, std::string_view path, int maxSize);

  // The text's font material becomes the material at the path.
  static void SetTextMtrl(engine::Text& text, std::string_view path);

  // Direct children whose own active flag is set (the parent's being hidden does not matter).
  static int ActiveChildCount(const engine::Transform& parent);

  // The first T in each direct child's subtree in turn, never the parent's own; hidden
  // objects are searched only when `active` is true. Null when there is none.
  template <typename T>
  static T* GetComponentInOnlyChildren(const engine::Transform& parent, bool active = false) {
    for (engine::Transform* child : parent.Children()) {
      if (T* found = child->GetGameObject().GetComponentInChildren<T>(active)) return found;
    }
    return nullptr;
  }

  // The T on each direct child itself (at most one each, hidden children included), in child
  // order; grandchildren are not searched. The flag is not read.
  template <typename T>
  static std::vector<T*> GetComponentsInOnlyChildren(const engine::Transform& parent,
                                                     bool /*active*/ = false) {
    std::vector<T*> found;
    for (engine::Transform* child : parent.Children()) {
      if (T* c = child->GetGameObject().GetComponent<T>()) found.push_back(c);
    }
    return found;
  }

  // Sets the pivot. With rePosition the anchored position moves so the rectangle stays where
  // it was on screen (by size x (new - old pivot) for an unscaled, unrotated rectangle on
  // point anchors); without it the anchored position stays and the rectangle moves.
  static void SetPivot(engine::RectTransform& rect, engine::Vector2 newPivot, bool rePosition);
};

}  // namespace game
