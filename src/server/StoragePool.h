#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

#include "server/IStorage.h"

namespace server {

// The database connections of one storage, lent one to a request thread at a time.
// A connection needs SetDeadline(Deadline), which the pool sets for the borrower and
// clears on return, and Reusable(), which says whether it may serve the next
// borrower (one left inside a transaction or cut off is closed instead).
template <class Connection>
class StoragePool {
 public:
  using Opener = std::function<std::unique_ptr<Connection>(Deadline)>;

  // A borrowed connection, handed back to the pool when the lease ends.
  class Lease {
   public:
    Lease(StoragePool& owner, std::unique_ptr<Connection> c, bool reused)
        : owner_(&owner), c_(std::move(c)), reused_(reused) {}
    ~Lease() {
      if (c_) owner_->Return(std::move(c_));
    }
    Lease(Lease&& other) noexcept = default;
    Lease& operator=(Lease&&) = delete;
    Lease(const Lease&) = delete;
    Lease& operator=(const Lease&) = delete;

    Connection* operator->() const { return c_.get(); }
    Connection& operator*() const { return *c_; }
    // Whether the connection had served an earlier request: one that fails before
    // doing anything may only have gone stale while it waited in the pool.
    bool Reused() const { return reused_; }
    // Closes the connection now and takes a fresh one.
    void Renew(Deadline deadline) {
      c_ = owner_->open_(deadline);
      c_->SetDeadline(deadline);
      reused_ = false;
    }

   private:
    StoragePool* owner_;
    std::unique_ptr<Connection> c_;
    bool reused_;
  };

  StoragePool(Opener open, size_t maxIdle) : open_(std::move(open)), maxIdle_(maxIdle) {}

  Lease Borrow(Deadline deadline) {
    std::unique_ptr<Connection> c;
    {
      std::lock_guard lock(mutex_);
      if (!idle_.empty()) {
        c = std::move(idle_.back());
        idle_.pop_back();
      }
    }
    bool reused = c != nullptr;
    if (!c) c = open_(deadline);
    c->SetDeadline(deadline);
    return Lease(*this, std::move(c), reused);
  }

  // Keeps a connection the storage opened itself (its first, used for the schema).
  void Return(std::unique_ptr<Connection> connection) {
    if (!connection->Reusable()) return;
    connection->SetDeadline(NoDeadline());
    std::lock_guard lock(mutex_);
    if (idle_.size() < maxIdle_) idle_.push_back(std::move(connection));
  }

 private:
  Opener open_;
  size_t maxIdle_;
  std::mutex mutex_;
  std::vector<std::unique_ptr<Connection>> idle_;
};

}  // namespace server
