/*
 * Runs the singleton's wake step, then loads the tables and etc document.
 */
#include "data/XmlLoader.h"

namespace game {

void XmlLoader::Awake() {
  Singleton<XmlLoader>::Awake();
  InitData();
  InitEtcData();
}

}  // namespace game
