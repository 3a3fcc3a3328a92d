#pragma once

#include <cstddef>
#include <string_view>
#include <type_traits>
#include <vector>

#include "core/Singleton.h"
#include "engine/AudioSource.h"
#include "engine/Ref.h"

namespace game {

// Each member's number is its source's index in the matching array of SoundManager.
enum class ButtonSoundType { buttonClick = 0, buttonDown, buttonUp, buttonClose, buttonToolTip };
enum class EffectSoundType {
  effectStar = 0,
  effectOrder,
  effectUnlock,
  effectToy,
  effectCoverBox,
  effectNReward,
  effectBillTip,
  effectGoodsDrop,
  effectGoodsSum,
  effectShoppingBag,
  effectShoppingBagOpen,
  effectCostumeSynthesize,
  effectDropBox,
  effectOpenMenu,
  effectOpenClear,
  effectOpenClearLayer,
  businessTrip
};
enum class CommonSoundType { commonUI = 0, commonPopup, commonQuestion, commonBanner };

// The game's music, short sounds and its one vibration, each behind the player's option.
// It lives for the whole run; its sources come with the scene object that holds it, except
// the stage music, which each stage scene's camera hands over.
class SoundManager : public Singleton<SoundManager> {
 public:
  using Source = engine::Ref<engine::AudioSource>;

  // Option indexes of the saved options.
  static constexpr int kVibrateOption = 0;
  static constexpr int kEffectOption = 1;
  static constexpr int kSoundOption = 2;
  static constexpr int kVibeMilliseconds = 25;
  static constexpr int kVibeAmplitude = 50;

  void PlayBg(bool play);
  void SetBg(engine::AudioSource* source) { Bg = source; }

  // Nothing while the effect option is off, and for a type that is no sound type.
  template <typename T>
  void PlaySound(T value) {
    if constexpr (std::is_same_v<T, ButtonSoundType>) {
      Play(buttonSound, static_cast<int>(value), "button");
    } else if constexpr (std::is_same_v<T, EffectSoundType>) {
      Play(effectSound, static_cast<int>(value), "effect");
    } else if constexpr (std::is_same_v<T, CommonSoundType>) {
      Play(commonSound, static_cast<int>(value), "common");
    }
  }

  // A short buzz, while the vibrate option is on.
  void VibeOnce();

  Source Bg;
  Source SceneBgm;
  std::vector<Source> buttonSound;
  std::vector<Source> effectSound;
  std::vector<Source> commonSound;

 protected:
  void Start() override;

 private:
  // The saved option of that index; the defaults (all on) before any save is read.
  static bool OptionOn(int index);
  void Play(const std::vector<Source>& sources, int index, std::string_view kind);
};

}  // namespace game
