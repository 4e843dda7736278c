#pragma once

#include "base/object/object.h"

namespace Tidewell {

class IPointerModule;
class PointerTurns;

// The modules of the pointer provider, each in its own file.
Ref<IPointerModule> NewSimplePointerModule();
Ref<IPointerModule> NewActionMenuPointerModule();
Ref<IPointerModule> NewBubbleOverlapPointerModule();
Ref<IPointerModule> NewTutorialFingerModule();
Ref<IPointerModule> NewPointerTurnsModule(Ref<PointerTurns> turns);

}  // namespace Tidewell
