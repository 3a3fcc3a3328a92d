#pragma once

#include <any>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "engine/Material.h"
#include "engine/Sprite.h"

namespace engine {

// The unloading started by Assets::UnloadUnusedAssets; done on the next frame.
struct AssetUnloadOperation {
  bool done = false;
  int released = 0;
  bool IsDone() const { return done; }
};

// Assets of the build by path without extension ("XmlData/Etc"). A missing asset is empty,
// never an error. Text and picture files live under the root (ORVESSA_ASSETS, else the
// source tree's assets/); materials and object templates are registered by code.
class Assets {
 public:
  static void SetRoot(std::filesystem::path root);
  static std::filesystem::path Root();
  // Back to the environment or built-in default.
  static void ResetRoot();

  // Tries path + ".xml", path + ".txt", then the bare path. Paths that leave the assets
  // folder (absolute, or with a ".." part) are missing.
  static std::optional<std::string> LoadText(std::string_view path);

  // A registered sprite, else path + ".png" (its size read from the file); null when missing.
  static std::shared_ptr<const Sprite> LoadSprite(std::string_view path);
  static void RegisterSprite(std::string path, int width, int height);
  // The whole record, shape included, under its own path.
  static void RegisterSprite(Sprite sprite);

  static std::shared_ptr<const Material> LoadMaterial(std::string_view path);
  static void RegisterMaterial(std::string path, Material material);

  // Templates are builder functions; Sig is the builder's signature, e.g.
  // Assets::RegisterTemplate<Ref<GameObject>(World&)>("Object/Tip", build).
  template <typename Sig>
  static void RegisterTemplate(std::string path, std::function<Sig> builder) {
    RegisterTemplateAny(std::move(path), std::any(std::move(builder)));
  }
  static bool HasTemplate(std::string_view path);
  // Empty when no template has that path; std::runtime_error when it has another signature.
  template <typename Sig, typename... Args>
  static auto Instantiate(std::string_view path, Args&&... args)
      -> std::optional<typename std::function<Sig>::result_type> {
    std::any builder = FindTemplate(path);
    if (!builder.has_value()) return std::nullopt;
    auto* fn = std::any_cast<std::function<Sig>>(&builder);
    if (fn == nullptr) {
      throw std::runtime_error("Template " + std::string(path) + " has another signature");
    }
    return (*fn)(std::forward<Args>(args)...);
  }

  // Releases loaded sprites and materials that nothing holds any more, on the next frame.
  static std::shared_ptr<const AssetUnloadOperation> UnloadUnusedAssets();
  // The frame loop calls this at the start of every frame.
  static void OnFrame();

  // Back to the default root with nothing registered or loaded (tests).
  static void Reset();

 private:
  static void RegisterTemplateAny(std::string path, std::any builder);
  static std::any FindTemplate(std::string_view path);
};

}  // namespace engine
