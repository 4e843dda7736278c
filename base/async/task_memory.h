#pragma once

#include <cstddef>

namespace Tidewell::Detail {

#if defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || __has_feature(memory_sanitizer)
#define TIDEWELL_GENERAL_TASK_MEMORY
#endif
#endif

#ifdef TIDEWELL_GENERAL_TASK_MEMORY
inline constexpr bool KeepsTaskMemory = false;
#else
inline constexpr bool KeepsTaskMemory = true;
#endif

// Coroutine frames and the states of tasks are made and dropped by the thousand in a busy frame. Each thread keeps the
// small blocks that it frees, by size, for the next ones of that size, so that most of them never reach the general
// allocator. A build with a sanitizer always uses the general allocator, which sees every misuse.
void* TakeTaskMemory(std::size_t size);
void GiveTaskMemory(void* block, std::size_t size) noexcept;

// The same blocks for a standard container or a shared pointer's control block.
template <class T>
struct TaskAllocator {
  using value_type = T;

  TaskAllocator() = default;
  template <class U>
  TaskAllocator(const TaskAllocator<U>&) {}

  T* allocate(std::size_t count) { return static_cast<T*>(TakeTaskMemory(count * sizeof(T))); }
  void deallocate(T* block, std::size_t count) noexcept { GiveTaskMemory(block, count * sizeof(T)); }

  template <class U>
  bool operator==(const TaskAllocator<U>&) const {
    return true;
  }
};

}  // namespace Tidewell::Detail
