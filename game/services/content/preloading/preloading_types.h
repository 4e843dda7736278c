#pragma once

#include "base/object/enum.h"
#include "base/object/object.h"

namespace Tidewell {

// A smaller value is more urgent.
enum class PreloadingPriority {
  Immediate = 0,
  Offer = 100,
  FirstPermanentLocation = 150,
  BattlePass = 200,
  EventLocation = 300,
  PermanentLocation = 400,
  NextPermanentLocation = 500,
};
ENUM_NAMES(PreloadingPriority, Immediate, Offer, FirstPermanentLocation, BattlePass, EventLocation, PermanentLocation,
           NextPermanentLocation);

enum class PreloadingType { Offer = 100, PermanentLocation = 200, EventLocation = 300, BattlePass = 400 };
ENUM_NAMES(PreloadingType, Offer, PermanentLocation, EventLocation, BattlePass);

enum class PreloaderStatus { None = 0, Process = 1, Paused = 2, Failed = 3, Success = 4 };
ENUM_NAMES(PreloaderStatus, None, Process, Paused, Failed, Success);

// How urgent a preload is, and whether the player watches it.
class PreloaderParameters final : public virtual Object {
public:
  PreloaderParameters() = default;
  explicit PreloaderParameters(PreloadingPriority priority) : Priority(priority) {}

  PreloadingPriority Priority = PreloadingPriority::Immediate;
  bool SkipPreloadingInMemory = false;  // Carried along; nothing reads it.
  bool ShowLoadingPopup = false;        // The download shows its progress, and asks to retry when it fails.
};

}  // namespace Tidewell
