#pragma once

#include <filesystem>
#include <functional>
#include <future>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The app's private data directory. Every path handed in is relative to the root; a path
// that would leave the root (absolute, or climbing out with "..") is refused, since some
// names come from save files and the server.
class DataDirectory {
 public:
  using EnvLookup = std::function<std::optional<std::string>(std::string_view name)>;

  explicit DataDirectory(std::filesystem::path root);

  const std::filesystem::path& Root() const { return root_; }

  // The value of "--data-dir DIR" or "--data-dir=DIR" when the command line has one.
  static std::optional<std::filesystem::path> FindFlag(int argc, const char* const* argv);
  // Flag, else ORVESSA_DATA_DIR, else $XDG_DATA_HOME/orvessa, else ~/.local/share/orvessa.
  static std::filesystem::path ResolveRoot(const std::optional<std::filesystem::path>& flag,
                                           const EnvLookup& env);
  static std::filesystem::path ResolveRoot(const std::optional<std::filesystem::path>& flag);
  static std::optional<std::string> ProcessEnv(std::string_view name);

  // Absolute path of `relative` under the root; throws std::runtime_error when it escapes.
  std::filesystem::path Resolve(std::string_view relative) const;

  // Empty when the file does not exist; throws when it exists but cannot be read. Both wait
  // for a write of the file still on the process's write queue.
  std::optional<std::string> ReadText(std::string_view relative) const;
  bool Exists(std::string_view relative) const;
  // Atomic replacement, after any write of the file still queued; creates missing parent
  // directories.
  void WriteText(std::string_view relative, std::string_view text) const;
  // The same replacement done on the process's write queue (FileWriteQueue), so that the
  // caller does not wait for the disk; the result tells how the write ended. Throws at once
  // for a path that escapes the root or a parent directory that cannot be made.
  std::shared_future<void> WriteTextLater(std::string_view relative, std::string text) const;
  bool IsDirectory(std::string_view relative) const;
  // Removes a file or a whole directory tree, once the queued writes are done; false when
  // there was nothing to remove.
  bool Delete(std::string_view relative) const;
  void CreateDirectories(std::string_view relative) const;
  // Entry names of a directory, sorted, without temporary files of unfinished writes;
  // empty when the directory does not exist.
  std::vector<std::string> List(std::string_view relative) const;
  // Removes, anywhere under the root, the temporary files of writes that a kill or a crash
  // cut short (AtomicFile::IsAbandonedTempName); every other file stays. Call it at start,
  // before this process writes. Returns how many were removed.
  int RemoveAbandonedTempFiles() const;

 private:
  // The absolute path of a file to write, its parent directories made.
  std::filesystem::path WritablePath(std::string_view relative) const;

  std::filesystem::path root_;
};

}  // namespace engine
