#include "core/Extensions.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <vector>

#include "core/ArgumentError.h"
#include "engine/Assets.h"
#include "engine/Image.h"
#include "engine/RectTransform.h"
#include "engine/SpriteRenderer.h"
#include "engine/Text.h"

namespace game {

namespace {

// Integer text padded with zeros to `width` digits, the sign in front ("-05").
std::string Padded(long long value, int width) {
  bool negative = value < 0;
  std::uint64_t magnitude =
      negative ? ~static_cast<std::uint64_t>(value) + 1 : static_cast<std::uint64_t>(value);
  std::string digits = std::to_string(magnitude);
  if (static_cast<int>(digits.size()) < width) {
    digits.insert(0, static_cast<std::size_t>(width) - digits.size(), '0');
  }
  return negative ? "-" + digits : digits;
}

// Thousands separators "," and no decimals.
std::string Grouped(long long value) {
  std::string text = Padded(value, 1);
  std::size_t firstDigit = text[0] == '-' ? 1 : 0;
  for (std::size_t i = text.size(); i > firstDigit + 3; i -= 3) text.insert(i - 3, 1, ',');
  return text;
}

struct TimeParts {
  long long hours;
  int minutes;
  int seconds;
};

TimeParts Split(const engine::TimeSpan& time) {
  return {time.Ticks() / engine::TimeSpan::TicksPerHour, time.Minutes(), time.Seconds()};
}

// Hours, then minutes and seconds unless only seconds are left.
std::string CompactTime(const engine::TimeSpan& time, char hourMark) {
  TimeParts p = Split(time);
  std::string text;
  bool hasHours = p.hours > 0;
  if (hasHours) text += std::to_string(p.hours) + hourMark;
  if (p.minutes > 0 || hasHours) text += Padded(p.minutes, 1) + "m";
  return text + Padded(p.seconds, 2) + "s";
}

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

std::optional<long long> ParseWeight(std::string_view s) {
  s = Trim(s);
  bool negative = false;
  if (!s.empty() && (s[0] == '+' || s[0] == '-')) {
    negative = s[0] == '-';
    s.remove_prefix(1);
  }
  if (s.empty()) return std::nullopt;
  long long value = 0;
  for (char c : s) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
    if (value > std::numeric_limits<int>::max()) return std::nullopt;
  }
  return negative ? -value : value;
}

engine::DateTime ParseUtc(std::string_view text) {
  auto parsed = engine::DateTime::TryParseExact(text, "yyyy-MM-dd HH:mm:ss");
  if (!parsed) {
    throw ArgumentError("String '" + std::string(text) +
                        "' was not recognized as a valid DateTime.");
  }
  return engine::DateTime::SpecifyKind(*parsed, engine::DateTimeKind::Utc);
}

// Sizes the image's rectangle, when it has one; the anchors stay.
void SizeImage(engine::Image& image, engine::Vector2 size) {
  if (engine::RectTransform* rect = image.GetRectTransform()) rect->SetSize(size);
}

// Two decimals, the midpoint to the even neighbour, as the layout values are stored.
float RoundToCents(float value) {
  return static_cast<float>(std::nearbyint(static_cast<double>(value) * 100.0) / 100.0);
}

}  // namespace

CustomNumeric Extensions::ToNumeric(std::string_view text) {
  if (text.empty()) throw ArgumentError("Input string cannot be null or empty.");
  std::size_t n = 0;
  while (n < text.size() && ((text[n] >= '0' && text[n] <= '9') || text[n] == '.')) ++n;
  auto number = Decimal::TryParse(text.substr(0, n));
  if (!number) {
    throw ArgumentError("Invalid numeric part in input string : " + std::string(text));
  }
  return CustomNumeric(*number, std::string(text.substr(n)));
}

std::string Extensions::ToTimeString(const engine::TimeSpan& time) {
  return CompactTime(time, 'H');
}

std::string Extensions::ToTimeString(int seconds) {
  return CompactTime(
      engine::TimeSpan(static_cast<std::int64_t>(seconds) * engine::TimeSpan::TicksPerSecond), 'h');
}

std::string Extensions::ToTimeString(const engine::TimeSpan& time, bool secondView) {
  TimeParts p = Split(time);
  std::string text;
  bool hasHours = p.hours > 0;
  if (hasHours) text += std::to_string(p.hours) + "H";
  if (p.minutes > 0 || hasHours) text += " " + Padded(p.minutes, 2) + "M";
  if (secondView) text += " " + Padded(p.seconds, 2) + "S";
  return text;
}

std::string Extensions::ToTimeString(const engine::TimeSpan& time, char /*unused*/) {
  TimeParts p = Split(time);
  std::string text;
  bool hasHours = p.hours > 0;
  if (hasHours) text += std::to_string(p.hours) + "H";
  if (p.minutes > 0 || hasHours) text += Padded(p.minutes, 1) + "M";
  if (!hasHours) text += Padded(p.seconds, 2) + "S";
  return text;
}

std::string Extensions::WithValue(std::string text, std::string_view value) {
  constexpr std::string_view kMark = "{0}";
  for (auto at = text.find(kMark); at != std::string::npos;
       at = text.find(kMark, at + value.size())) {
    text.replace(at, kMark.size(), value);
  }
  return text;
}

std::string Extensions::ValueString(int qty) {
  return "x" + std::to_string(qty);
}

std::string Extensions::RateString(int num) {
  long long n = num;
  if (n > 0) return "+" + Grouped(n) + "%";
  if (n < 0) return "-" + Grouped(-n) + "%";
  return "0%";
}

std::string Extensions::PriceString(int price) {
  return "\xEF\xBF\xA6" + Grouped(price);
}

bool Extensions::IsCurrentDateInRange(std::string_view start, std::string_view end,
                                      const engine::DateTime& nowUtc) {
  engine::DateTime from = ParseUtc(start);
  engine::DateTime to = ParseUtc(end);
  return from <= nowUtc && nowUtc <= to;
}

int Extensions::PickRateIndex(std::string_view pre, engine::Random& random) {
  std::vector<long long> weights;
  long long sum = 0;
  std::size_t begin = 0;
  for (;;) {
    std::size_t comma = pre.find(',', begin);
    std::string_view field =
        pre.substr(begin, comma == std::string_view::npos ? std::string_view::npos : comma - begin);
    auto weight = ParseWeight(field);
    if (!weight) throw ArgumentError("Invalid rate list : " + std::string(pre));
    weights.push_back(*weight);
    sum += *weight;
    if (sum > std::numeric_limits<int>::max() || sum < std::numeric_limits<int>::min()) {
      throw ArgumentError("Invalid rate list : " + std::string(pre));
    }
    if (comma == std::string_view::npos) break;
    begin = comma + 1;
  }
  int r = random.Range(0, static_cast<int>(sum));
  long long running = 0;
  for (std::size_t i = 0; i < weights.size(); ++i) {
    running += weights[i];
    if (running > r) return static_cast<int>(i);
  }
  return 0;
}

void Extensions::SetImgSprite(engine::SpriteRenderer& renderer, std::string_view path,
                              engine::Vector2 size) {
  auto sprite = engine::Assets::LoadSprite(path);
  if (!sprite) return;
  renderer.SetSprite(sprite);
  auto* rect = renderer.GetComponent<engine::RectTransform>();
  if (!rect) return;
  // An empty picture has no side to fit; an infinite scale would hide the object for good.
  bool wide = sprite->width >= sprite->height;
  int side = wide ? sprite->width : sprite->height;
  if (side <= 0) return;
  float s = (wide ? size.x : size.y) / static_cast<float>(side);
  rect->SetLocalScale({s, s, 1});
}

void Extensions::SetImgSprite(engine::Image& image, std::string_view path, bool resizing,
                              std::optional<engine::Vector2> size) {
  auto sprite = engine::Assets::LoadSprite(path);
  if (!sprite) return;
  image.SetSprite(sprite);
  if (resizing) SizeImage(image, size.value_or(sprite->PixelSize()));
}

void Extensions::SetImgSprite(engine::Image& image, std::string_view path, float scale) {
  auto sprite = engine::Assets::LoadSprite(path);
  if (!sprite) return;
  image.SetSprite(sprite);
  SizeImage(image, sprite->PixelSize() * scale);
}

void Extensions::SetImgSprite(engine::Image& image, std::string_view path, int maxSize) {
  auto sprite = engine::Assets::LoadSprite(path);
  if (!sprite) return;
  image.SetSprite(sprite);
  engine::Vector2 size = sprite->PixelSize();
  float longer = std::max(size.x, size.y);
  if (longer > static_cast<float>(maxSize)) {
    float factor = static_cast<float>(maxSize) / longer;
    size = {RoundToCents(size.x * factor), RoundToCents(size.y * factor)};
  }
  SizeImage(image, size);
}

void Extensions::SetTextMtrl(engine::Text& text, std::string_view path) {
  if (auto material = engine::Assets::LoadMaterial(path)) text.SetFontMaterial(material);
}

int Extensions::ActiveChildCount(const engine::Transform& parent) {
  return static_cast<int>(
      std::count_if(parent.Children().begin(), parent.Children().end(),
                    [](const engine::Transform* c) { return c->GetGameObject().ActiveSelf(); }));
}

void Extensions::SetPivot(engine::RectTransform& rect, engine::Vector2 newPivot, bool rePosition) {
  // The rectangle's own placement keeps its corner put under scale, rotation and stretched
  // anchors too, where moving by size x pivot change alone would shift it.
  rect.SetPivot(newPivot, rePosition);
}

}  // namespace game
