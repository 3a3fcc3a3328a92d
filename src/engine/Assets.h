#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Assets of the build by path without extension ("XmlData/Food_Data_1" is the file
// assets/XmlData/Food_Data_1.xml). A missing asset is empty, not an error.
class Assets {
 public:
  // The folder the paths are relative to: ORVESSA_ASSETS when set, else the
  // source tree's assets/.
  static std::filesystem::path Root();
  static void SetRoot(std::filesystem::path root);
  // Back to the environment or built-in default.
  static void ResetRoot();

  // The text of the asset: tries ".xml", then ".txt", then the path as given.
  // Paths that leave the assets folder (absolute, or with a ".." part) are missing.
  static std::optional<std::string> LoadText(std::string_view path);
};

}  // namespace engine
