#pragma once

#include "core/Singleton.h"
#include "data/XmlTables.h"

namespace game {

// The persistent manager of the static tables: parses every table asset and
// the etc document when it wakes, and the per-location tables again on every
// play-scene load. It sits on the same object as the data manager, which reads
// from it in its own wake step.
class XmlLoader : public Singleton<XmlLoader>, public XmlTables {
 protected:
  void Awake() override;
};

}  // namespace game
