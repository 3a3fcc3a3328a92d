#include "engine/FileWriteQueue.h"

#include <algorithm>
#include <exception>
#include <thread>
#include <utility>

#include "engine/AtomicFile.h"

namespace engine {

FileWriteQueue& FileWriteQueue::Process() {
  static FileWriteQueue queue;
  return queue;
}

FileWriteQueue::~FileWriteQueue() {
  Flush();
}

std::shared_future<void> FileWriteQueue::Write(std::filesystem::path target, std::string bytes) {
  Job job{std::move(target), std::move(bytes), {}};
  std::promise<void> done;
  std::shared_future<void> result = done.get_future().share();
  std::lock_guard lock(mutex_);
  auto older = std::find_if(queue_.begin(), queue_.end(),
                            [&](const Job& queued) { return queued.target == job.target; });
  if (older != queue_.end()) {
    job.done = std::move(older->done);
    queue_.erase(older);
  }
  job.done.push_back(std::move(done));
  queue_.push_back(std::move(job));
  if (!running_) {
    try {
      std::thread([this] { Run(); }).detach();
    } catch (...) {
      // No thread to write it: the write fails at once.
      queue_.pop_back();
      throw;
    }
    running_ = true;
  }
  return result;
}

void FileWriteQueue::WaitFor(const std::filesystem::path& target) {
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [&] {
    return writing_ != target && std::none_of(queue_.begin(), queue_.end(),
                                              [&](const Job& job) { return job.target == target; });
  });
}

void FileWriteQueue::Flush() {
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [&] { return !running_; });
}

void FileWriteQueue::Run() {
  std::unique_lock lock(mutex_);
  while (!queue_.empty()) {
    Job job = std::move(queue_.front());
    queue_.pop_front();
    writing_ = job.target;
    lock.unlock();
    std::exception_ptr error;
    try {
      AtomicFile::Write(job.target, job.bytes);
    } catch (...) {
      error = std::current_exception();
    }
    for (auto& done : job.done) {
      if (error) {
        done.set_exception(error);
      } else {
        done.set_value();
      }
    }
    lock.lock();
    writing_.reset();
    changed_.notify_all();
  }
  // The last touch of this object: a waiter may destroy it as soon as the lock is free.
  running_ = false;
  changed_.notify_all();
}

}  // namespace engine
