#pragma once

#include <string>
#include <vector>

#include "engine/Audio.h"
#include "engine/AudioSource.h"

namespace engine {

// Records each start and stop of a source, for tests.
class FakeAudio : public Audio {
 public:
  struct Entry {
    std::string source;
    std::string clip;
    bool started;
    bool operator==(const Entry&) const = default;
  };

  int StartCount(std::string_view source) const {
    int n = 0;
    for (const auto& e : entries) n += e.started && e.source == source ? 1 : 0;
    return n;
  }

  std::vector<Entry> entries;

 protected:
  void OnStarted(const AudioSource& source) override { Record(source, true); }
  void OnStopped(const AudioSource& source) override { Record(source, false); }

 private:
  void Record(const AudioSource& source, bool started) {
    entries.push_back({source.Label(), source.Clip() ? source.Clip()->name : "", started});
  }
};

}  // namespace engine
