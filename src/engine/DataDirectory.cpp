#include "engine/DataDirectory.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <system_error>

#include <fmt/format.h>

#include "engine/AtomicFile.h"
#include "engine/FileWriteQueue.h"

namespace engine {
namespace fs = std::filesystem;

DataDirectory::DataDirectory(fs::path root)
    : root_(fs::absolute(std::move(root)).lexically_normal()) {
  // A trailing separator would leave an empty last component in the normal form.
  if (!root_.has_filename() && root_.has_parent_path() && root_ != root_.root_path()) {
    root_ = root_.parent_path();
  }
}

std::optional<fs::path> DataDirectory::FindFlag(int argc, const char* const* argv) {
  constexpr std::string_view kFlag = "--data-dir";
  std::optional<fs::path> found;
  for (int i = 1; i < argc; ++i) {
    std::string_view arg = argv[i];
    if (arg == kFlag && i + 1 < argc) {
      found = fs::path(argv[++i]);
    } else if (arg.size() > kFlag.size() + 1 && arg.substr(0, kFlag.size()) == kFlag &&
               arg[kFlag.size()] == '=') {
      found = fs::path(std::string(arg.substr(kFlag.size() + 1)));
    }
  }
  return found;
}

std::optional<std::string> DataDirectory::ProcessEnv(std::string_view name) {
  const char* value = std::getenv(std::string(name).c_str());
  if (value == nullptr) return std::nullopt;
  return std::string(value);
}

fs::path DataDirectory::ResolveRoot(const std::optional<fs::path>& flag, const EnvLookup& env) {
  if (flag && !flag->empty()) return *flag;
  if (auto dir = env("ORVESSA_DATA_DIR"); dir && !dir->empty()) return *dir;
  if (auto xdg = env("XDG_DATA_HOME"); xdg && !xdg->empty()) return fs::path(*xdg) / "orvessa";
  if (auto home = env("HOME"); home && !home->empty()) {
    return fs::path(*home) / ".local" / "share" / "orvessa";
  }
  // No home at all (a bare service account): keep the data beside the working directory.
  return fs::path("orvessa-data");
}

fs::path DataDirectory::ResolveRoot(const std::optional<fs::path>& flag) {
  return ResolveRoot(flag, &DataDirectory::ProcessEnv);
}

fs::path DataDirectory::Resolve(std::string_view relative) const {
  fs::path rel = fs::path(std::string(relative)).lexically_normal();
  if (rel.is_absolute() || rel.has_root_name() || rel.has_root_directory()) {
    throw std::runtime_error(fmt::format("Path outside the data directory: {}", relative));
  }
  if (!rel.empty() && *rel.begin() == "..") {
    throw std::runtime_error(fmt::format("Path outside the data directory: {}", relative));
  }
  if (rel.empty() || rel == ".") return root_;
  return root_ / rel;
}

std::optional<std::string> DataDirectory::ReadText(std::string_view relative) const {
  fs::path path = Resolve(relative);
  FileWriteQueue::Process().WaitFor(path);
  std::error_code ec;
  if (!fs::exists(path, ec)) return std::nullopt;
  if (fs::is_directory(path, ec)) {
    throw std::runtime_error(fmt::format("Cannot read file {}: is a directory", path.string()));
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error(fmt::format("Cannot read file {}", path.string()));
  std::ostringstream text;
  text << in.rdbuf();
  if (in.bad()) throw std::runtime_error(fmt::format("Cannot read file {}", path.string()));
  return std::move(text).str();
}

fs::path DataDirectory::WritablePath(std::string_view relative) const {
  fs::path path = Resolve(relative);
  if (path == root_) {
    throw std::runtime_error(fmt::format("Cannot write file {}: is a directory", path.string()));
  }
  fs::create_directories(path.parent_path());
  return path;
}

void DataDirectory::WriteText(std::string_view relative, std::string_view text) const {
  fs::path path = WritablePath(relative);
  // After the writes asked for before it, as the queue would have put it.
  FileWriteQueue::Process().WaitFor(path);
  AtomicFile::Write(path, text);
}

std::shared_future<void> DataDirectory::WriteTextLater(std::string_view relative,
                                                       std::string text) const {
  return FileWriteQueue::Process().Write(WritablePath(relative), std::move(text));
}

bool DataDirectory::Exists(std::string_view relative) const {
  fs::path path = Resolve(relative);
  FileWriteQueue::Process().WaitFor(path);
  std::error_code ec;
  return fs::exists(path, ec);
}

bool DataDirectory::IsDirectory(std::string_view relative) const {
  std::error_code ec;
  return fs::is_directory(Resolve(relative), ec);
}

bool DataDirectory::Delete(std::string_view relative) const {
  fs::path path = Resolve(relative);
  if (path == root_) {
    throw std::runtime_error("Refusing to delete the data directory itself");
  }
  // A queued write would bring back what is deleted (the path may be a whole directory).
  FileWriteQueue::Process().Flush();
  return fs::remove_all(path) > 0;
}

void DataDirectory::CreateDirectories(std::string_view relative) const {
  fs::create_directories(Resolve(relative));
}

std::vector<std::string> DataDirectory::List(std::string_view relative) const {
  std::vector<std::string> names;
  fs::path path = Resolve(relative);
  std::error_code ec;
  if (!fs::is_directory(path, ec)) return names;
  for (const auto& entry : fs::directory_iterator(path)) {
    std::string name = entry.path().filename().string();
    if (!AtomicFile::IsTempName(name)) names.push_back(std::move(name));
  }
  std::sort(names.begin(), names.end());
  return names;
}

int DataDirectory::RemoveAbandonedTempFiles() const {
  int removed = 0;
  std::error_code ec;
  fs::recursive_directory_iterator it(root_, fs::directory_options::skip_permission_denied, ec);
  for (; !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
    const fs::directory_entry& entry = *it;
    std::error_code typeEc;
    if (!entry.is_regular_file(typeEc) || entry.is_symlink(typeEc)) continue;
    if (!AtomicFile::IsAbandonedTempName(entry.path().filename().string())) continue;
    std::error_code removeEc;
    if (fs::remove(entry.path(), removeEc)) ++removed;
  }
  return removed;
}

}  // namespace engine
