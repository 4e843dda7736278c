#pragma once

#include <cstdint>
#include <optional>

#include "base/async/task.h"
#include "engine/scene/component.h"
#include "game/social/people/done_player.h"
#include "game/ui/framework/element/base_ui_element.h"

namespace Tidewell {

class Button;
class ITimeService;
class IUserLevelProvider;
class TextTarget;

// The short summary of a farm that the state choice shows.
struct StateInfo {
  int Level = 0;
  int CurrentXp = 0;
  int Coins = 0;
  int Gems = 0;
  uint32_t SessionTime = 0;  // Server time in seconds of the farm's last session.
};

// Whether the farm on the device moves to an account, or the account's own is taken: from the two levels, and by
// asking the player when both farms are grown. True moves the device's farm.
class ClarifyIsStateMigrationRequiredCommand {
public:
  static constexpr int MIN_LEVEL = 2;

  explicit ClarifyIsStateMigrationRequiredCommand(std::optional<DonePlayer> otherPlayer)
      : _otherPlayer(std::move(otherPlayer)) {}

  Task<bool> Execute(this ClarifyIsStateMigrationRequiredCommand self);

private:
  std::optional<DonePlayer> _otherPlayer;
};

struct MigrationConfirmPopupModel final : BaseUiElementModel {
  StateInfo DeviceStateInfo;
  StateInfo CloudStateInfo;
  Action UseDeviceState;
  Action UseCloudState;
};

// One farm's summary in the state choice.
class MigrationConfirmStateInfoPanel final : public Component {
public:
  static constexpr int PLAYED_KEY_THRESHOLD = 180;

  Task<> Setup(StateInfo info, Ref<IUserLevelProvider> levelProvider, Ref<ITimeService> timeService);

private:
  Ref<TextTarget> _level;
  Ref<TextTarget> _xp;
  Ref<TextTarget> _coins;
  Ref<TextTarget> _gems;
  Ref<TextTarget> _lastPlayed;
  std::string _lastPlayedKey;
  std::string _playingRightNowKey;
  int _playerKeyThreshold = PLAYED_KEY_THRESHOLD;

  STORED(MigrationConfirmStateInfoPanel, Component, _level, _xp, _coins, _gems, _lastPlayed, _lastPlayedKey,
         _playingRightNowKey);
};

// Which farm to keep, the device's or the account's. Only its two buttons close it: the account link waits for it.
class MigrationConfirmPopup final : public BaseUiElement<MigrationConfirmPopupModel> {
  void OnShow() override;
  void UseDeviceState();
  void UseCloudState();

  Ref<MigrationConfirmStateInfoPanel> _deviceStateInfoPanel;
  Ref<MigrationConfirmStateInfoPanel> _cloudStateInfoPanel;
  Ref<Button> _useDeviceStateButton;
  Ref<Button> _useCloudStateButton;
  bool _isChosen = false;

  STORED(MigrationConfirmPopup, BaseUiElement, _deviceStateInfoPanel, _cloudStateInfoPanel, _useDeviceStateButton,
         _useCloudStateButton);
};

}  // namespace Tidewell
