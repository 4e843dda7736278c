#pragma once

#include <cstddef>

namespace Tidewell::AssetUnloading {

// Forgets the loaded assets that nothing but the store holds, and answers how many there were. An asset that only
// such assets held goes with them.
size_t UnloadUnused();

}  // namespace Tidewell::AssetUnloading
