/*
 * Checks how text assets are looked up: which extensions are tried in which order, and which paths
 * give an empty result. The fixture builds a folder per test, makes it the asset root and removes
 * it afterwards. The last test uses the default root instead and needs the sample data to be
 * there.
 */
#include "engine/Assets.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

class AssetsTest : public ::testing::Test {
 protected:
  // The seed and the test's name go into the folder name, so that tests do not see each other's
  // files.
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() /
           ("orvessa_assets_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
            "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(dir_ / "XmlData");
    engine::Assets::SetRoot(dir_);
  }
  void TearDown() override {
    // The root is shared by the whole process, so it has to go back to the default before the
    // folder disappears.
    engine::Assets::ResetRoot();
    std::filesystem::remove_all(dir_);
  }
  // An output stream does not create folders, so the target's folder must exist; SetUp provides
  // XmlData.
  void Write(const std::string& relative, const std::string& text) {
    std::ofstream(dir_ / relative) << text;
  }
  std::filesystem::path dir_;
};

TEST_F(AssetsTest, TriesXmlThenTxtThenTheBarePath) {
  Write("XmlData/Both.xml", "xml");
  Write("XmlData/Both.txt", "txt");
  Write("XmlData/Text.txt", "txt");
  Write("XmlData/Bare", "bare");
  EXPECT_EQ(engine::Assets::LoadText("XmlData/Both"), "xml");
  EXPECT_EQ(engine::Assets::LoadText("XmlData/Text"), "txt");
  EXPECT_EQ(engine::Assets::LoadText("XmlData/Bare"), "bare");
}

TEST_F(AssetsTest, MissingOrOutsideAssetsAreEmpty) {
  Write("Secret.xml", "no");
  EXPECT_EQ(engine::Assets::LoadText("XmlData/Nothing"), std::nullopt);
  EXPECT_EQ(engine::Assets::LoadText("XmlData"), std::nullopt);  // a folder is not an asset
  EXPECT_EQ(engine::Assets::LoadText("XmlData/../../Secret"), std::nullopt);
  // This file exists and lies inside the root, yet an absolute path is still refused.
  EXPECT_EQ(engine::Assets::LoadText((dir_ / "Secret").string()), std::nullopt);
  EXPECT_EQ(engine::Assets::LoadText(""), std::nullopt);
}

TEST(AssetsDefaultRoot, ReadsTheShippedSampleData) {
  engine::Assets::ResetRoot();
  auto etc = engine::Assets::LoadText("XmlData/Etc");
  ASSERT_TRUE(etc.has_value());
  EXPECT_NE(etc->find("<offline>"), std::string::npos);
}

}  // namespace
