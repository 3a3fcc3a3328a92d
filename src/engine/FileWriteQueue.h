#pragma once

#include <condition_variable>
#include <deque>
#include <filesystem>
#include <future>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace engine {

// Whole-file replacements (AtomicFile::Write) done on a thread of their own, one at a time
// and in the order they were asked for, so that the caller never waits for the disk. A newer
// write of a file whose earlier write has not started yet takes that one's place at the end
// of the queue: the older bytes are never written, so a file never goes back to them.
class FileWriteQueue {
 public:
  // The queue of the process, which every durable write off the frame goes through.
  static FileWriteQueue& Process();

  FileWriteQueue() = default;
  // Waits for every queued write.
  ~FileWriteQueue();
  FileWriteQueue(const FileWriteQueue&) = delete;
  FileWriteQueue& operator=(const FileWriteQueue&) = delete;

  // Ready once the bytes are in the file, or holding what AtomicFile::Write threw. A write
  // that a newer one replaced ends with that one.
  std::shared_future<void> Write(std::filesystem::path target, std::string bytes);
  // Returns once no write of `target` is queued or under way.
  void WaitFor(const std::filesystem::path& target);
  // Returns once every write asked for so far has ended.
  void Flush();

 private:
  struct Job {
    std::filesystem::path target;
    std::string bytes;
    std::vector<std::promise<void>> done;
  };
  // The writer: runs while there are jobs, then ends. A thread per run of jobs, rather than
  // one for the whole process, leaves nothing behind in a forked child once the queue is idle.
  void Run();

  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<Job> queue_;
  std::optional<std::filesystem::path> writing_;
  bool running_ = false;
};

}  // namespace engine
