#pragma once

namespace game {

// The offline-earnings settings of the etc entry "offline".
struct Offline_Data {
  int minTime = 0;  // seconds away that must be exceeded before anything is paid
  int maxTime = 0;  // seconds paid at most
  int priceM = 0;
  float adPriceM = 0.0f;
};

}  // namespace game
