#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "connection/ServerManager.h"
#include "data/DataManager.h"
#include "data/LanguageData.h"
#include "data/SceneLoad.h"
#include "data/SoundManager.h"
#include "data/XmlLoader.h"
#include "engine/AudioClip.h"
#include "engine/AudioSource.h"
#include "scenes/GameScenes.h"
#include "ui/common/CommonPopupBase.h"
#include "ui/common/PopupGameService.h"
#include "ui/common/PopupNewVersion.h"
#include "ui/common/UIBuild.h"

namespace game {
namespace {

// Above the scenes' own screens, below the message box.
constexpr int kStartUpCanvasOrder = 100;
constexpr double kShortSoundSeconds = 0.5;
constexpr double kMusicSeconds = 60.0;

engine::AudioSource* MakeSource(engine::World& world, engine::Transform* parent,
                                std::string_view name, double seconds, bool loop) {
  engine::GameObject* go = world.CreateGameObject(std::string(name), parent);
  auto* source = go->AddComponent<engine::AudioSource>(std::string(name));
  source->SetClip(
      std::make_shared<engine::AudioClip>(engine::AudioClip{std::string(name), seconds}));
  source->SetLoop(loop);
  return source;
}

std::vector<SoundManager::Source> MakeSources(engine::World& world, engine::Transform* parent,
                                              std::initializer_list<std::string_view> names) {
  std::vector<SoundManager::Source> sources;
  for (std::string_view name : names) {
    sources.emplace_back(MakeSource(world, parent, name, kShortSoundSeconds, false));
  }
  return sources;
}

}  // namespace

// The sources are children of the manager's object, so they stay with it for the whole run.
void BuildSoundManager(engine::World& world) {
  engine::GameObject* go = world.CreateGameObject("SoundManager");
  go->SetActive(false);
  engine::Transform* root = &go->GetTransform();
  engine::GameObject* buttons = world.CreateGameObject("Button", root);
  engine::GameObject* effects = world.CreateGameObject("Effect", root);
  engine::GameObject* common = world.CreateGameObject("Common", root);
  auto* sound = go->AddComponent<SoundManager>();
  sound->SceneBgm = MakeSource(world, root, "SceneBgm", kMusicSeconds, true);
  // In member order: a source's index is its enumeration number.
  sound->buttonSound =
      MakeSources(world, &buttons->GetTransform(),
                  {"buttonClick", "buttonDown", "buttonUp", "buttonClose", "buttonToolTip"});
  sound->effectSound = MakeSources(
      world, &effects->GetTransform(),
      {"effectStar", "effectOrder", "effectUnlock", "effectToy", "effectCoverBox", "effectNReward",
       "effectBillTip", "effectGoodsDrop", "effectGoodsSum", "effectShoppingBag",
       "effectShoppingBagOpen", "effectCostumeSynthesize", "effectDropBox", "effectOpenMenu",
       "effectOpenClear", "effectOpenClearLayer", "businessTrip"});
  sound->commonSound = MakeSources(world, &common->GetTransform(),
                                   {"commonUI", "commonPopup", "commonQuestion", "commonBanner"});
  go->SetActive(true);
}

void BuildFirstScene(engine::World& world) {
  // Before the data manager: its wake step asks the scene flow for the play scene.
  world.CreateGameObject("SceneLoad")->AddComponent<SceneLoad>();

  // Before the data manager, which looks for it, and persistent: a new player may still
  // be reading it when the title replaces this scene. Above the scenes' own canvases.
  // The new-version prompt shares it: the connection manager may show it on the title too.
  engine::Canvas* canvas = ui::ScreenCanvas(world, "PersistentCanvas", kStartUpCanvasOrder);
  world.DontDestroyOnLoad(&canvas->GetGameObject());
  BuildPopupGameService(canvas->GetTransform());
  BuildPopupNewVersion(canvas->GetTransform());

  BuildCommonPopupBase(world);

  // The data manager reads the tables in its wake step, and the language manager the
  // language list the data manager left.
  engine::GameObject* managers = world.CreateGameObject("DataManager");
  managers->AddComponent<XmlLoader>();
  managers->AddComponent<DataManager>();
  world.CreateGameObject("LanguageData")->AddComponent<LanguageData>();

  BuildSoundManager(world);
  world.CreateGameObject("ServerManager")->AddComponent<ServerManager>();
}

}  // namespace game
