// A stage at work on the simulated clock: the sample stage 1-2 with its menu, two servers
// and a chef, and a large made-up floor of 100 tables and 30 staff on the same menu. Each
// iteration runs one simulated second in frames of 1/60 s; the floor keeps working from one
// iteration to the next. Figures are simulated seconds per wall second and per second of the
// benchmark thread's CPU time: on a shared machine the wall figure also counts waiting.
#include <benchmark/benchmark.h>
#include <time.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "core/CustomNumeric.h"
#include "core/Decimal.h"
#include "data/DataManager.h"
#include "data/Food_Data.h"
#include "data/SceneLoad.h"
#include "data/Upgrade_Data.h"
#include "data/XmlLoader.h"
#include "data/XmlTables.h"
#include "engine/Assets.h"
#include "engine/DateTime.h"
#include "engine/FakeAnalytics.h"
#include "engine/FakeDevice.h"
#include "engine/FakeNotifications.h"
#include "engine/FakeSettings.h"
#include "engine/Log.h"
#include "engine/Services.h"
#include "engine/World.h"
#include "scenes/GameScenes.h"
#include "scenes/StageLayoutReader.h"
#include "scenes/StageScene.h"
#include "stage/OrderManager.h"
#include "stage/StageLayout.h"
#include "stage/StageManager.h"
#include "ui/common/CommonPopupBase.h"
#include "ui/common/PopupGameService.h"
#include "ui/common/UIBuild.h"

namespace {

using namespace game;

constexpr int kFramesPerSecond = 60;

// The stage 1-2 layout grown to 100 tables of two seats in ten rows, with slots for 20
// servers and 10 chefs; kitchen and stations stay where they are.
StageLayout LargeFloor() {
  StageLayout layout = StageLayoutReader::Load(1, 2);
  const StageLayout::TableLayout model = layout.tables.front();
  layout.tables.clear();
  constexpr float kCell = StageLayout::kCellSize;
  for (int row = 0; row < 10; ++row) {
    for (int col = 0; col < 10; ++col) {
      StageLayout::TableLayout t = model;
      t.active = true;
      t.position = {kCell * static_cast<float>(3 * col - 3),
                    -kCell * static_cast<float>(3 + 3 * row)};
      t.chairs.resize(2);
      for (auto& chair : t.chairs) chair.active = true;
      layout.tables.push_back(t);
    }
  }
  layout.gridMin = {-5, -34};
  layout.gridMax = {28, 3};
  layout.guestStart = {-4.8f, -33 * kCell};
  layout.guestExit = {4.8f, -33 * kCell};
  layout.serverSlots.clear();
  for (int i = 0; i < 20; ++i)
    layout.serverSlots.push_back({kCell * static_cast<float>(i + 6), -kCell});
  layout.chefSlots.clear();
  for (int i = 0; i < 10; ++i)
    layout.chefSlots.push_back({kCell * static_cast<float>(i - 4), 2 * kCell});
  return layout;
}

// A player on stage 1-2 with its three dishes learned at level 20 and staff bought, in a
// data directory of its own, booted the way the first scene boots it.
class StageRun {
 public:
  StageRun(bool large, int servers, int chefs) {
    dir_ = std::filesystem::temp_directory_path() /
           ("orvessa-bench-" + std::to_string(::getpid()) + "-" + std::to_string(++made_));
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    engine::Services::Reset();
    engine::Assets::ResetRoot();
    engine::Services::SetDataDirectory(dir_);
    engine::Services::SetSettings(std::make_shared<engine::FakeSettings>());
    engine::Services::SetAnalytics(std::make_shared<engine::FakeAnalytics>());
    engine::Services::SetNotifications(std::make_shared<engine::FakeNotifications>());
    engine::Services::SetDevice(std::make_shared<engine::FakeDevice>());
    // Missing sounds are reported at every order; the figures are what is measured.
    engine::Log::SetConsoleLevel(engine::LogLevel::Error);

    world_ = std::make_unique<engine::World>();
    world_->GetClock().SetUtcNow(engine::DateTime(2026, 3, 10, 8, 0, 0, engine::DateTimeKind::Utc));
    world_->GetRandom().Seed(7);
    if (large) {
      const StageLayout layout = LargeFloor();
      world_->RegisterScene("Stage_1_2", [layout](engine::World& w) {
        RegisterStageTemplates();
        BuildStageFloor(w, layout);
        w.CreateGameObject("StageManager")->AddComponent<StageManager>();
        BuildCommonPopupBase(w);
      });
    } else {
      world_->RegisterScene("Stage_1_2", [](engine::World& w) { BuildStageScene(w, 1, 2); });
    }
    world_->RegisterScene("StageLoading", BuildLoadingScene);

    engine::Canvas* canvas = ui::ScreenCanvas(*world_, "PersistentCanvas", 100);
    BuildPopupGameService(canvas->GetTransform());
    // The stage is entered directly below; the scene flow's own start would load the
    // title, which this run has no use for.
    world_->CreateGameObject("SceneLoad")->AddComponent<SceneLoad>()->SetEnabled(false);
    BuildCommonPopupBase(*world_);
    engine::GameObject* managers = world_->CreateGameObject("DataManager");
    managers->AddComponent<XmlLoader>();
    data_ = managers->AddComponent<DataManager>();

    User_Data& user = *data_->all_data.user;
    user.localNum = data_->location = 1;
    user.stageNum = data_->stage = 2;
    user.tutorialStep = 20;
    data_->xmlLoader->LoadLocateStageData(1);
    for (int dish : {1, 2, 3}) SaveDish(dish, 20);
    SaveUpgrade(Upgrade_Type::servCount, static_cast<float>(servers));
    SaveUpgrade(Upgrade_Type::chefCount, static_cast<float>(chefs));

    SceneLoad* flow = SceneLoad::getInstance();
    flow->_localStage = *data_->GetCurrentStageData();
    flow->_isStartLoad = false;
    world_->LoadScene(SceneLoad::StageSceneName(*flow->_localStage));
    world_->Tick(1);
    stage_ = StageManager::CheckInstance();
    if (stage_ != nullptr) stage_->Customer_Cnt = static_cast<int>(stage_->Chairs.size());
  }
  ~StageRun() {
    world_.reset();
    engine::Services::Reset();
    engine::Assets::ResetRoot();
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
  }
  StageRun(const StageRun&) = delete;
  StageRun& operator=(const StageRun&) = delete;

  bool Ready() const { return stage_ != nullptr && stage_->Enabled(); }
  std::string Why() const {
    if (stage_ == nullptr) return "no stage manager";
    return "the stage did not open";
  }
  void Second() { world_->Tick(kFramesPerSecond); }
  StageManager& Stage() { return *stage_; }
  DataManager& Data() { return *data_; }

 private:
  // The saved record of a dish reached at `level`, with that level's row of the menu table.
  void SaveDish(int foodNum, int level) {
    const XmlRowList& rows = data_->xmlLoader->FoodDataList;
    for (std::size_t i = 0; i < rows.size(); ++i) {
      int st = 0, num = 0, lv = 0;
      XmlTables::GetData(rows[i], "stage_num", st);
      XmlTables::GetData(rows[i], "product_num", num);
      XmlTables::GetData(rows[i], "level", lv);
      if (st != 2 || num != foodNum || lv != level) continue;
      std::shared_ptr<Food_Data> dish = OrderManager::FoodDataFromRow(rows[i], i);
      dish->isLearn = true;
      dish->magProfit = 1;
      data_->all_data.user->listFoodData->push_back(dish);
      return;
    }
  }

  void SaveUpgrade(Upgrade_Type type, float option) {
    auto up = std::make_shared<Upgrade_Data>();
    up->stageNum = 2;
    up->upgradeType = type;
    up->option = option;
    up->isActive = true;
    data_->all_data.user->listUpgradeData->push_back(up);
  }

  static inline int made_ = 0;
  std::filesystem::path dir_;
  std::unique_ptr<engine::World> world_;
  DataManager* data_ = nullptr;
  StageManager* stage_ = nullptr;
};

// CPU seconds of the calling thread, as the benchmark library counts its CPU time.
double ThreadCpuSeconds() {
  timespec ts{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

void RunStage(benchmark::State& state, bool large, int servers, int chefs) {
  StageRun run(large, servers, chefs);
  if (!run.Ready()) {
    state.SkipWithError(run.Why().c_str());
    return;
  }
  // A minute of service first, so that the floor is full when measuring starts.
  for (int i = 0; i < 60; ++i) run.Second();
  const CustomNumeric before = *run.Data().GetUserDollarData();
  const double cpuBefore = ThreadCpuSeconds();
  for (auto _ : state) run.Second();
  const double cpu = ThreadCpuSeconds() - cpuBefore;
  const auto simulated = static_cast<double>(state.iterations());
  state.counters["sim_s_per_wall_s"] = benchmark::Counter(simulated, benchmark::Counter::kIsRate);
  state.counters["sim_s_per_cpu_s"] = cpu > 0 ? simulated / cpu : 0.0;
  state.counters["guests"] = static_cast<double>(run.Stage().aCustomers.size());
  state.counters["chairs"] = static_cast<double>(run.Stage().Chairs.size());
  state.SetLabel("earned " + (*run.Data().GetUserDollarData() - before).ToString());
}

void BM_SampleStage(benchmark::State& state) {
  RunStage(state, false, 2, 1);
}
// Real time: the rate counter then counts simulated seconds per wall second, not per
// second of CPU time.
BENCHMARK(BM_SampleStage)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

void BM_LargeFloor(benchmark::State& state) {
  RunStage(state, true, 20, 10);
}
BENCHMARK(BM_LargeFloor)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
