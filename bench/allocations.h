#pragma once

#include <cstdint>

// How many times the program has asked for memory through `new`, on any thread, since it began. The bench replaces
// the global `operator new` to count them; the memory itself comes from malloc as before.
uint64_t Allocations();
