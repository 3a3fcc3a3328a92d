#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "engine/ServicesScope.h"
#include "engine/World.h"
#include "netlib/AppHarness.h"
#include "netlib/app/WebClient.h"
#include "server/ClientHarness.h"
#include "server/ServerFixture.h"
#include "server/TableDownload.h"

using harness::RecordingHandler;
using harness::RecordingTable;
using harness::TableRows;

namespace {

// The client's table cache against the real server on a loopback port. Each Launch is
// a new client process over the same data directory.
struct TableDownload : ::testing::Test {
  engine::testing::ServicesScope services;
  engine::World world;
  harness::ServerFixture server;
  std::shared_ptr<RecordingHandler> handler = std::make_shared<RecordingHandler>();
  std::unique_ptr<RecordingTable> table;
  std::unique_ptr<App::WebClient> client;

  void SetUp() override {
    server.Start();
    Launch();
  }
  void TearDown() override { client.reset(); }

  void Launch() {
    client.reset();
    table = std::make_unique<RecordingTable>();
    client = harness::ConnectTables(server.game->BaseUrl(), handler, *table);
  }
  // One version check with whatever downloads it leads to.
  void Check() { ASSERT_TRUE(harness::CheckTables(*client, *table)) << "no table completion"; }
  void Put(const std::string& name, const std::string& json) {
    server.storage->PutTable(name, json);
  }
};

TEST_F(TableDownload, AFreshInstallAgainstAServerWithoutTables) {
  Check();
  EXPECT_EQ(table->fullChecks, 0);
  EXPECT_TRUE(table->batches.empty());
  EXPECT_TRUE(table->LoadCompleted());
}

TEST_F(TableDownload, OnlyNewerTablesAreDownloadedAndARestartDownloadsNothing) {
  Put("BT_AD", R"([{"id":1,"reset_value":3}])");
  Put("BT_SHOP", R"([{"id":7,"name":"gems"}])");
  Check();
  ASSERT_EQ(table->batches.size(), 1u);
  EXPECT_EQ(table->batches[0], (std::vector<std::string>{"BT_AD", "BT_SHOP"}));
  EXPECT_EQ(table->AdMap.at(1).reset_value, 3);

  // Equal: nothing to fetch.
  Check();
  EXPECT_EQ(table->batches.size(), 1u);

  Put("BT_SHOP", R"([{"id":7,"name":"more gems"}])");
  Check();
  ASSERT_EQ(table->batches.size(), 2u);
  EXPECT_EQ(table->batches[1], std::vector<std::string>{"BT_SHOP"});
  EXPECT_EQ(table->ShopMap.at(7).name, "more gems");

  Launch();
  Check();
  EXPECT_EQ(table->fullChecks, 0);
  EXPECT_TRUE(table->batches.empty());
  EXPECT_EQ(table->ShopMap.at(7).name, "more gems");
  EXPECT_EQ(table->AdMap.at(1).reset_value, 3);
  EXPECT_TRUE(handler->patchFailed.empty());
}

TEST_F(TableDownload, DownloadsGoInBatchesOfAbout200KiB) {
  const std::vector<std::string> names = {"BT_AD", "BT_ASSET", "BT_REWARD", "BT_SHOP", "BT_URL"};
  size_t rows = 0;
  for (const auto& name : names) {
    auto json = TableRows::OfChars(100000, &rows);
    ASSERT_LE(json.size(), 102400u);  // two of them stay within one batch
    Put(name, json);
  }
  Check();
  ASSERT_EQ(table->batches.size(), 2u);
  EXPECT_EQ(table->batches[0], (std::vector<std::string>{"BT_AD", "BT_ASSET", "BT_REWARD"}));
  EXPECT_EQ(table->batches[1], (std::vector<std::string>{"BT_SHOP", "BT_URL"}));
  EXPECT_EQ(table->Ads.size(), rows);
  EXPECT_EQ(table->Urls.size(), rows);

  // A table past the batch size goes alone.
  Put("BT_ASSET", TableRows::OfChars(300000));
  Put("BT_SHOP", R"([{"id":1}])");
  Check();
  ASSERT_EQ(table->batches.size(), 4u);
  EXPECT_EQ(table->batches[2], std::vector<std::string>{"BT_ASSET"});
  EXPECT_EQ(table->batches[3], std::vector<std::string>{"BT_SHOP"});
}

TEST_F(TableDownload, ABrokenTableKeepsTheOldRowsAndTheConnectGoesOn) {
  Put("BT_SHOP", R"([{"id":7,"name":"gems"}])");
  Check();
  // Stored past the import check, as an older server or a hand-made database might.
  Put("BT_SHOP", R"([{"id":"seven"}])");
  Put("BT_AD", R"([{"id":2}])");
  Check();
  EXPECT_EQ(handler->patchFailed, std::vector<std::string>{"BT_SHOP"});
  EXPECT_EQ(table->ShopMap.at(7).name, "gems");
  EXPECT_EQ(table->AdMap.count(2), 1u);
  EXPECT_TRUE(table->LoadCompleted());

  // The old rows survive a restart too; a mended table comes with the next version.
  Launch();
  Check();
  EXPECT_EQ(table->ShopMap.at(7).name, "gems");
  Put("BT_SHOP", R"([{"id":7,"name":"mended"}])");
  Check();
  EXPECT_EQ(table->batches, std::vector<std::vector<std::string>>{{"BT_SHOP"}});
  EXPECT_EQ(table->ShopMap.at(7).name, "mended");
}

}  // namespace
