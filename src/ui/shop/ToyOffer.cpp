#include "ui/shop/ToyOffer.h"

#include <fmt/format.h>

namespace game {
namespace {

constexpr int kFirstToy = 1;
constexpr int kGiftedToy = 2;
constexpr int kGuestSpeedToy = static_cast<int>(Toy_Type::Customer_Speed);
constexpr int kOfflineTimeToy = static_cast<int>(Toy_Type::Off_Max_Time);
// From this effect on the effect reads as a percentage.
constexpr float kPercentFrom = 10.0f;

}  // namespace

int ToyOffer::Prerequisite(int idx, bool adSkip) {
  // The ad-free purchase grants the ad-boost-time toy, so the chain skips it.
  if (idx == kGuestSpeedToy && adSkip) return kOfflineTimeToy;
  return idx - 1;
}

ToyOffer ToyOffer::For(const Toy& row, const Toy_Data* owned, bool prerequisiteOwned,
                       bool giftToy2) {
  ToyOffer offer;
  if (owned != nullptr) {
    offer.level = owned->level;
    if (owned->level >= row.max_level) {
      offer.kind = Kind::Max;
      return offer;
    }
    offer.kind = Kind::LevelUp;
    offer.price = row.up_plus_price * owned->level;
    return offer;
  }
  // The first toy is the tutorial's gift; it is offered as free, so it charges nothing.
  if (row.idx == kFirstToy || (row.idx == kGiftedToy && giftToy2 && prerequisiteOwned)) {
    offer.kind = Kind::Buy;
    offer.free = true;
    return offer;
  }
  if (!prerequisiteOwned) return offer;
  offer.kind = Kind::Buy;
  offer.price = row.open_price;
  return offer;
}

std::string ToyOffer::EffectText(float effect) {
  return fmt::format("{}", effect);
}

std::string ToyOffer::IncreaseText(float now, float next) {
  if (now >= kPercentFrom) {
    return fmt::format("{}% -> <color=#FEA5A9> {}%", EffectText(now), EffectText(next));
  }
  return fmt::format("x{} -> <color=#FEA5A9> x{}", EffectText(now), EffectText(next));
}

}  // namespace game
