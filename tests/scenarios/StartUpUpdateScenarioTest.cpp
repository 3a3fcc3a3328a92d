/*
 * Boots the game with a fake store and a saved player who has accepted the terms, then checks
 * whether start-up brings up the new-version popup. The store, the device's reachability and the
 * save are all set before Boot.
 */
#include <gtest/gtest.h>

#include <memory>

#include "BootScenario.h"
#include "engine/FakeStore.h"
#include "ui/common/PopupNewVersion.h"

namespace game::testing {
namespace {

// The store's update check at start-up, as the executable wires it.
TEST_F(BootScenario, AnUpdateInTheStoreShowsTheNewVersionPromptAndTheTitleGoesOn) {
  auto store = std::make_shared<engine::FakeStore>();
  store->answer.availability = engine::UpdateAvailability::UpdateAvailable;
  engine::Services::SetStore(store);
  WriteSavedPlayer(/*termsAccepted=*/true);
  Boot();
  ASSERT_TRUE(RunUntil([&] { return PromptShown(); }, 3.0)) << "the title waited for the prompt";
  auto* prompt = h.world->FindObjectOfType<PopupNewVersion>(true);
  ASSERT_NE(prompt, nullptr);
  EXPECT_TRUE(prompt->GetGameObject().ActiveInHierarchy());
  EXPECT_EQ(store->checks.size(), 1u);
  EXPECT_EQ(h.world->FindObjectOfType<DataManager>()->all_data.user->currentVersion,
            h.device->appVersion);
}

TEST_F(BootScenario, WithoutAnUpdateOrANetworkNoPromptShows) {
  auto store = std::make_shared<engine::FakeStore>();
  engine::Services::SetStore(store);
  h.device->reachability = engine::NetworkReachability::NotReachable;
  WriteSavedPlayer(/*termsAccepted=*/true);
  Boot();
  // PromptShown turns true here although the new-version popup stays inactive, so it stands for
  // the title getting as far as its own prompt, not for an update being offered.
  ASSERT_TRUE(RunUntil([&] { return PromptShown(); }, 3.0));
  EXPECT_TRUE(ServerManager::getInstance()->CheckComplete);
  EXPECT_TRUE(store->checks.empty());
  // The popup is looked up while inactive and must still exist in the scene.
  EXPECT_FALSE(h.world->FindObjectOfType<PopupNewVersion>(true)->GetGameObject().ActiveSelf());
}

}  // namespace
}  // namespace game::testing
