#include "engine/Assets.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>
#include <system_error>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/Log.h"
#include "engine/Services.h"

namespace engine {
namespace fs = std::filesystem;
namespace {

struct State {
  std::mutex mutex;
  std::optional<fs::path> root;
  std::map<std::string, std::pair<int, int>, std::less<>> spriteSizes;
  // Sprites registered whole (shapes), by path.
  std::map<std::string, Sprite, std::less<>> spriteRecords;
  // The root's sprite list, read on first need.
  std::optional<std::map<std::string, std::pair<int, int>, std::less<>>> listedSprites;
  std::map<std::string, Material, std::less<>> materials;
  std::map<std::string, std::any, std::less<>> templates;
  std::map<std::string, std::shared_ptr<const Sprite>, std::less<>> loadedSprites;
  std::map<std::string, std::shared_ptr<const Material>, std::less<>> loadedMaterials;
  std::vector<std::shared_ptr<AssetUnloadOperation>> pendingUnloads;
};

State& S() {
  static State state;
  return state;
}

fs::path DefaultRoot() {
  if (const char* env = std::getenv("ORVESSA_ASSETS"); env != nullptr && *env != '\0') {
    return env;
  }
  return fs::path(ORVESSA_SOURCE_DIR) / "assets";
}

fs::path RootLocked(State& s) {
  if (!s.root) s.root = DefaultRoot();
  return *s.root;
}

// Asset names come from tables, so one that could climb out of the root counts as missing.
std::optional<fs::path> Under(const fs::path& root, std::string_view path) {
  fs::path rel{std::string(path)};
  bool inside = !rel.empty() && !rel.is_absolute() && !rel.has_root_name();
  for (const auto& part : rel) inside = inside && part != "..";
  if (!inside) {
    Log::Debug("Asset path refused: {}", path);
    return std::nullopt;
  }
  return root / rel;
}

std::optional<std::string> ReadRegularFile(const fs::path& path) {
  std::error_code ec;
  if (!fs::is_regular_file(path, ec)) return std::nullopt;
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream text;
  text << in.rdbuf();
  return std::move(text).str();
}

// Width and height from a PNG's header chunk.
std::optional<std::pair<int, int>> PngSize(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::array<unsigned char, 24> head{};
  if (!in.read(reinterpret_cast<char*>(head.data()), head.size())) return std::nullopt;
  static constexpr std::array<unsigned char, 8> kSignature{0x89, 'P',  'N',  'G',
                                                           '\r', '\n', 0x1a, '\n'};
  if (!std::equal(kSignature.begin(), kSignature.end(), head.begin())) return std::nullopt;
  if (head[12] != 'I' || head[13] != 'H' || head[14] != 'D' || head[15] != 'R') {
    return std::nullopt;
  }
  auto be32 = [&](size_t at) {
    return (std::uint32_t{head[at]} << 24) | (std::uint32_t{head[at + 1]} << 16) |
           (std::uint32_t{head[at + 2]} << 8) | std::uint32_t{head[at + 3]};
  };
  std::uint32_t w = be32(16), h = be32(20);
  if (w == 0 || h == 0 || w > 0x7fffffff || h > 0x7fffffff) return std::nullopt;
  return std::pair<int, int>(static_cast<int>(w), static_cast<int>(h));
}

// The sprites the sample data names, with their pixel sizes, listed in Sprites.json under
// the root ({"Food/food_1": [90, 90], ...}): the art itself is not part of the program, and
// the renderer draws each as a placeholder of that size. A broken list is logged and ignored.
const std::map<std::string, std::pair<int, int>, std::less<>>& ListedSprites(State& s) {
  if (s.listedSprites) return *s.listedSprites;
  s.listedSprites.emplace();
  const fs::path file = RootLocked(s) / "Sprites.json";
  std::optional<std::string> text = ReadRegularFile(file);
  if (!text) return *s.listedSprites;
  try {
    const nlohmann::json list = nlohmann::json::parse(*text);
    for (const auto& [path, size] : list.at("sprites").items()) {
      const int w = size.at(0).get<int>();
      const int h = size.at(1).get<int>();
      if (w <= 0 || h <= 0) throw std::runtime_error("size of " + path + " is not positive");
      s.listedSprites->emplace(path, std::pair<int, int>(w, h));
    }
  } catch (const std::exception& e) {
    s.listedSprites->clear();
    Log::Warning("Sprite list {} is ignored: {}", file.string(), e.what());
  }
  return *s.listedSprites;
}

}  // namespace

void Assets::SetRoot(fs::path root) {
  std::lock_guard lock(S().mutex);
  S().root = std::move(root);
  S().listedSprites.reset();
  S().loadedSprites.clear();
}

void Assets::ResetRoot() {
  std::lock_guard lock(S().mutex);
  S().root.reset();
  S().listedSprites.reset();
  S().loadedSprites.clear();
}

fs::path Assets::Root() {
  std::lock_guard lock(S().mutex);
  return RootLocked(S());
}

std::optional<std::string> Assets::LoadText(std::string_view path) {
  auto base = Under(Root(), path);
  if (!base) return std::nullopt;
  for (const char* ext : {".xml", ".txt", ""}) {
    if (auto text = ReadRegularFile(base->string() + ext)) return text;
  }
  return std::nullopt;
}

std::shared_ptr<const Sprite> Assets::LoadSprite(std::string_view path) {
  State& s = S();
  std::lock_guard lock(s.mutex);
  if (auto it = s.loadedSprites.find(path); it != s.loadedSprites.end()) return it->second;
  if (auto it = s.spriteRecords.find(path); it != s.spriteRecords.end()) {
    auto sprite = std::make_shared<const Sprite>(it->second);
    s.loadedSprites.emplace(std::string(path), sprite);
    return sprite;
  }
  std::optional<std::pair<int, int>> size;
  if (auto it = s.spriteSizes.find(path); it != s.spriteSizes.end()) {
    size = it->second;
  } else if (auto base = Under(RootLocked(s), path)) {
    fs::path file = base->string() + ".png";
    std::error_code ec;
    if (fs::is_regular_file(file, ec)) {
      size = PngSize(file);
      if (!size) Log::Warning("Sprite {} is not a readable PNG", path);
    } else {
      const auto& listed = ListedSprites(s);
      if (auto it = listed.find(path); it != listed.end()) size = it->second;
    }
  }
  if (!size) return nullptr;
  auto sprite =
      std::make_shared<const Sprite>(Sprite{std::string(path), size->first, size->second});
  s.loadedSprites.emplace(std::string(path), sprite);
  return sprite;
}

void Assets::RegisterSprite(std::string path, int width, int height) {
  std::lock_guard lock(S().mutex);
  S().loadedSprites.erase(path);
  S().spriteRecords.erase(path);
  S().spriteSizes[std::move(path)] = {width, height};
}

void Assets::RegisterSprite(Sprite sprite) {
  std::lock_guard lock(S().mutex);
  S().loadedSprites.erase(sprite.path);
  S().spriteSizes.erase(sprite.path);
  std::string path = sprite.path;
  S().spriteRecords[std::move(path)] = std::move(sprite);
}

std::shared_ptr<const Material> Assets::LoadMaterial(std::string_view path) {
  State& s = S();
  std::lock_guard lock(s.mutex);
  if (auto it = s.loadedMaterials.find(path); it != s.loadedMaterials.end()) return it->second;
  auto it = s.materials.find(path);
  if (it == s.materials.end()) return nullptr;
  auto material = std::make_shared<const Material>(it->second);
  s.loadedMaterials.emplace(std::string(path), material);
  return material;
}

void Assets::RegisterMaterial(std::string path, Material material) {
  std::lock_guard lock(S().mutex);
  S().loadedMaterials.erase(path);
  S().materials[std::move(path)] = std::move(material);
}

void Assets::RegisterTemplateAny(std::string path, std::any builder) {
  std::lock_guard lock(S().mutex);
  S().templates[std::move(path)] = std::move(builder);
}

bool Assets::HasTemplate(std::string_view path) {
  std::lock_guard lock(S().mutex);
  return S().templates.find(path) != S().templates.end();
}

std::any Assets::FindTemplate(std::string_view path) {
  std::lock_guard lock(S().mutex);
  auto it = S().templates.find(path);
  return it == S().templates.end() ? std::any() : it->second;
}

std::shared_ptr<const AssetUnloadOperation> Assets::UnloadUnusedAssets() {
  Services::AttachToCurrentWorld();
  auto op = std::make_shared<AssetUnloadOperation>();
  std::lock_guard lock(S().mutex);
  S().pendingUnloads.push_back(op);
  return op;
}

void Assets::OnFrame() {
  State& s = S();
  std::lock_guard lock(s.mutex);
  if (s.pendingUnloads.empty()) return;
  int released = 0;
  auto sweep = [&](auto& loaded) {
    for (auto it = loaded.begin(); it != loaded.end();) {
      if (it->second.use_count() == 1) {
        it = loaded.erase(it);
        ++released;
      } else {
        ++it;
      }
    }
  };
  sweep(s.loadedSprites);
  sweep(s.loadedMaterials);
  for (auto& op : s.pendingUnloads) {
    op->released = released;
    op->done = true;
  }
  s.pendingUnloads.clear();
}

void Assets::Reset() {
  State& s = S();
  std::lock_guard lock(s.mutex);
  s.root.reset();
  s.spriteSizes.clear();
  s.spriteRecords.clear();
  s.listedSprites.reset();
  s.materials.clear();
  s.templates.clear();
  s.loadedSprites.clear();
  s.loadedMaterials.clear();
  s.pendingUnloads.clear();
}

}  // namespace engine
