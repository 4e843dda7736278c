/*
 * Replaces the global allocation operators with ones that add one to a shared counter and then
 * take memory from malloc or aligned_alloc. The aligned forms of new go through AllocateAligned,
 * the others through Allocate. The forms of delete all call free, which fits both sources.
 */
#include "allocations.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

// Set up at compile time, so allocations by static constructors that run earlier are counted too.
std::atomic<uint64_t> Count{0};

void* Allocate(std::size_t size) {
  Count.fetch_add(1, std::memory_order_relaxed);
  // malloc may answer a size of 0 with null, which would look like a failure, so one byte is asked
  // for instead.
  if (void* memory = std::malloc(size ? size : 1)) return memory;
  throw std::bad_alloc();
}

// The size is rounded up: 20 bytes at alignment 16 become (20 + 15) / 16 * 16 = 32.
void* AllocateAligned(std::size_t size, std::align_val_t alignment) {
  Count.fetch_add(1, std::memory_order_relaxed);
  const auto align = static_cast<std::size_t>(alignment);
  // aligned_alloc wants a size that is a multiple of the alignment.
  if (void* memory = std::aligned_alloc(align, (size + align - 1) / align * align)) return memory;
  throw std::bad_alloc();
}

}  // namespace

uint64_t Allocations() { return Count.load(std::memory_order_relaxed); }

void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
void* operator new(std::size_t size, std::align_val_t alignment) { return AllocateAligned(size, alignment); }
void* operator new[](std::size_t size, std::align_val_t alignment) { return AllocateAligned(size, alignment); }
// The exception must be caught here, since one that left a noexcept function would end the
// program.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  try {
    return Allocate(size);
  } catch (...) {
    return nullptr;
  }
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  try {
    return Allocate(size);
  } catch (...) {
    return nullptr;
  }
}

void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete[](void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }
void operator delete[](void* memory, std::size_t) noexcept { std::free(memory); }
void operator delete(void* memory, std::align_val_t) noexcept { std::free(memory); }
void operator delete[](void* memory, std::align_val_t) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t, std::align_val_t) noexcept { std::free(memory); }
void operator delete[](void* memory, std::size_t, std::align_val_t) noexcept { std::free(memory); }
void operator delete(void* memory, const std::nothrow_t&) noexcept { std::free(memory); }
void operator delete[](void* memory, const std::nothrow_t&) noexcept { std::free(memory); }
