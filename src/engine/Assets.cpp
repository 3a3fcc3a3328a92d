#include "engine/Assets.h"

#include <cstdlib>
#include <fstream>
#include <mutex>
#include <sstream>

namespace engine {

namespace {

std::mutex rootMutex;
std::optional<std::filesystem::path> rootOverride;

std::filesystem::path DefaultRoot() {
  if (const char* env = std::getenv("ORVESSA_ASSETS"); env != nullptr && *env != '\0') {
    return env;
  }
  return std::filesystem::path(ORVESSA_SOURCE_DIR) / "assets";
}

bool StaysInside(const std::filesystem::path& relative) {
  if (relative.empty() || relative.is_absolute() || relative.has_root_name()) return false;
  for (const auto& part : relative) {
    if (part == "..") return false;
  }
  return true;
}

std::optional<std::string> ReadFile(const std::filesystem::path& file) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec)) return std::nullopt;
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream text;
  text << in.rdbuf();
  return std::move(text).str();
}

}  // namespace

std::filesystem::path Assets::Root() {
  std::lock_guard lock(rootMutex);
  return rootOverride ? *rootOverride : DefaultRoot();
}

void Assets::SetRoot(std::filesystem::path root) {
  std::lock_guard lock(rootMutex);
  rootOverride = std::move(root);
}

void Assets::ResetRoot() {
  std::lock_guard lock(rootMutex);
  rootOverride.reset();
}

std::optional<std::string> Assets::LoadText(std::string_view path) {
  const std::filesystem::path relative(path);
  if (!StaysInside(relative)) return std::nullopt;
  const std::filesystem::path base = Root() / relative;
  for (const char* extension : {".xml", ".txt", ""}) {
    std::filesystem::path file = base;
    file += extension;
    if (auto text = ReadFile(file)) return text;
  }
  return std::nullopt;
}

}  // namespace engine
