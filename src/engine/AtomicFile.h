#pragma once

#include <filesystem>
#include <functional>
#include <string_view>

namespace engine {

// Whole-file replacement that a crash or power loss can never leave half-written: the
// bytes go to a temporary file in the same directory, which is synced and then renamed
// over the target, and the directory entry is synced too.
class AtomicFile {
 public:
  // Points a test can break to act out a failure in the middle of a write.
  enum class Step { AfterWrite, BeforeRename };
  using FaultHook = std::function<void(Step, const std::filesystem::path& target)>;

  // Throws std::runtime_error naming the path when any step fails; the earlier file, if
  // any, is then left as it was and the temporary file is removed.
  static void Write(const std::filesystem::path& target, std::string_view bytes);

  // Prefix of every temporary file, so listings can leave them out.
  static constexpr std::string_view kTempPrefix = ".orvessa-tmp-";
  static bool IsTempName(std::string_view fileName);
  // A temporary file no write will finish: its writer process is gone, or it is this
  // process (so ask before this process starts writing, at start). Other names are never
  // abandoned temporary files.
  static bool IsAbandonedTempName(std::string_view fileName);

  // A hook that throws makes the write fail at that step (tests only).
  static void SetFaultHookForTesting(FaultHook hook);
};

}  // namespace engine
