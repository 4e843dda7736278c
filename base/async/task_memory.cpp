#include "base/async/task_memory.h"

#include <new>
#include <utility>
#include <vector>

namespace Tidewell::Detail {

#ifdef TIDEWELL_GENERAL_TASK_MEMORY

void* TakeTaskMemory(std::size_t size) { return ::operator new(size); }
void GiveTaskMemory(void* block, std::size_t) noexcept { ::operator delete(block); }

#else

namespace {

// Blocks of up to 2 KiB are kept, up to 64 KiB of each size for each thread: a frame of fifty quests holds a few
// hundred states of one size at once.
constexpr std::size_t Step = 16;
constexpr std::size_t Sizes = 128;
constexpr std::size_t KeptBytes = 64 << 10;

constexpr std::size_t SizeIndex(std::size_t size) { return size == 0 ? 0 : (size - 1) / Step; }

struct Pool {
  std::vector<void*> Blocks[Sizes];

  Pool() {
    for (std::size_t index = 0; index < Sizes; ++index) Blocks[index].reserve(KeptBytes / ((index + 1) * Step));
  }

  ~Pool() {
    for (const auto& blocks : Blocks)
      for (void* const block : blocks) ::operator delete(block);
  }
};

// Plain pointers, so that blocks freed while the thread's other objects are destroyed, after its pool, find none.
thread_local Pool* threadPool = nullptr;
thread_local bool threadEnds = false;

struct PoolOwner {
  ~PoolOwner() {
    threadEnds = true;
    delete std::exchange(threadPool, nullptr);
  }
};

Pool* ThreadPool() {
  if (threadPool || threadEnds) return threadPool;
  thread_local PoolOwner owner;
  threadPool = new Pool;
  return threadPool;
}

}  // namespace

void* TakeTaskMemory(std::size_t size) {
  const std::size_t index = SizeIndex(size);
  if (index >= Sizes) return ::operator new(size);
  if (Pool* const pool = ThreadPool(); pool && !pool->Blocks[index].empty()) {
    void* const block = pool->Blocks[index].back();
    pool->Blocks[index].pop_back();
    return block;
  }
  return ::operator new((index + 1) * Step);
}

// Within the capacity reserved at the start, keeping a block allocates nothing.
void GiveTaskMemory(void* block, std::size_t size) noexcept {
  if (!block) return;
  const std::size_t index = SizeIndex(size);
  auto* const blocks = index < Sizes && threadPool ? &threadPool->Blocks[index] : nullptr;
  if (blocks && blocks->size() < blocks->capacity())
    blocks->push_back(block);
  else
    ::operator delete(block);
}

#endif

}  // namespace Tidewell::Detail
