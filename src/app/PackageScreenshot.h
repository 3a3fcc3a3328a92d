#pragma once

namespace engine {
class World;
}  // namespace engine

namespace game {

// A package info page for its screenshot, opened by taps as a player opens it: one of the
// HUD's direct offers when one leads to it, else the package shop's main offer or a banner
// of its carousel. With `bought`, the page's package is then bought (the local store pays at
// once) and the purchase result shows; with `costumeInfo`, the page's first costume reward is
// tapped instead and its costume's info shows. Throws std::runtime_error when no tap leads
// there.
void TapToPackageInfo(engine::World& world, int page, bool bought, bool costumeInfo = false);

}  // namespace game
