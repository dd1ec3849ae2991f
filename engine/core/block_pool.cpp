#include "engine/core/block_pool.h"

#include <array>
#include <mutex>
#include <new>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#define QS_POOL_BYPASS 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QS_POOL_BYPASS 1
#endif
#endif

namespace eng {
namespace {

#ifndef QS_POOL_BYPASS
constexpr std::size_t kGrain = 16;  // the heap's own alignment
constexpr std::size_t kLargest = 1024;
constexpr std::size_t kChunkBytes = 64 * 1024;

struct FreeBlock {
  FreeBlock* next;
};

class BlockPool {
 public:
  void* Allocate(std::size_t size) {
    const std::size_t c = ClassOf(size);
    std::lock_guard lock(mutex_);
    FreeBlock*& head = free_[c];
    if (!head) Grow(c);
    FreeBlock* b = head;
    head = b->next;
    return b;
  }

  void Release(void* p, std::size_t size) {
    const std::size_t c = ClassOf(size);
    std::lock_guard lock(mutex_);
    auto* b = static_cast<FreeBlock*>(p);
    b->next = free_[c];
    free_[c] = b;
  }

 private:
  static std::size_t ClassOf(std::size_t size) { return (size + kGrain - 1) / kGrain; }

  // Threads the new chunk's blocks in address order, so blocks handed out in
  // a row are neighbours.
  void Grow(std::size_t c) {
    const std::size_t block = c * kGrain;
    const std::size_t count = kChunkBytes / block;
    auto* chunk = static_cast<char*>(::operator new(count * block));
    chunks_.push_back(chunk);
    FreeBlock* next = free_[c];
    for (std::size_t i = count; i-- > 0;) {
      auto* b = reinterpret_cast<FreeBlock*>(chunk + i * block);
      b->next = next;
      next = b;
    }
    free_[c] = next;
  }

  std::mutex mutex_;
  std::array<FreeBlock*, kLargest / kGrain + 1> free_{};
  std::vector<char*> chunks_;  // kept for the life of the process
};

// Never destroyed: a static object's component may be freed after every
// other static is gone.
BlockPool& Pool() {
  static BlockPool* pool = new BlockPool;
  return *pool;
}
#endif

}  // namespace

void* PoolAllocate(std::size_t size) {
#ifndef QS_POOL_BYPASS
  if (size > 0 && size <= kLargest) return Pool().Allocate(size);
#endif
  return ::operator new(size);
}

void PoolRelease(void* p, [[maybe_unused]] std::size_t size) noexcept {
  if (!p) return;
#ifndef QS_POOL_BYPASS
  if (size > 0 && size <= kLargest) {
    Pool().Release(p, size);
    return;
  }
#endif
  ::operator delete(p);
}

}  // namespace eng
