/*
 * Moves the game's clock by changing the time lapse kept in the state model, and offers this as
 * fixed skips, a reset and a popup. The commands change the lapse inside an UpdateModelCommand on
 * IStateModel; the ones meant for a running session also publish TimeLapsChanged within that
 * update. The popup turns its four fields into a total lapse and hands the commands only the
 * difference from the stored one, because they add to the lapse and do not set it.
 */
#include <cstdint>
#include <limits>

#include "base/text/format.h"
#include "base/text/text.h"
#include "engine/canvas/controls/button.h"
#include "engine/canvas/controls/input_field.h"
#include "engine/device/device_info.h"
#include "engine/loop/waits.h"
#include "game/cheats/state/time_cheat_commands.h"
#include "game/cheats/state/time_shift_texts.h"
#include "game/core/log/log.h"
#include "game/core/messages/other_messages.h"
#include "game/core/time/i_time_service.h"
#include "game/network/commands/reload_game_command.h"
#include "game/profile/models/update_model_command.h"
#include "game/profile/service/i_profile_service.h"
#include "game/profile/state/state_model.h"
#include "game/services/cheats/cheats.h"
#include "game/ui/framework/element/base_ui_element.h"
#include "game/ui/framework/element/base_ui_element_model.h"
#include "game/ui/targets/text_target.h"

namespace Tidewell {

// Takes self by value, so the coroutine frame owns a copy: callers start it on a temporary and
// forget the task.
Task<> SkipTimeCheatCommand::Execute(this SkipTimeCheatCommand self) {
  co_await UpdateModelCommand<IStateModel>([duration = self._duration](const Ref<IStateModel>& state) {
    state->SetTimeLapse(state->TimeLapse() + duration);
    // Published after the change, so listeners get the new total and the step: a lapse of 3600
    // skipped by 60 sends 3660 and 60.
    Message::Other::TimeLapsChanged::Publish(state->TimeLapse(), duration);
  }).Execute();
}

Task<> SkipTimeAndReloadCheatCommand::Execute(this SkipTimeAndReloadCheatCommand self) {
  co_await UpdateModelCommand<IStateModel>([duration = self._duration](const Ref<IStateModel>& state) {
    state->SetTimeLapse(state->TimeLapse() + duration);
  }).Execute();
  // Counted only after the update has been awaited, so the reload cannot start before the lapse is
  // changed.
  co_await Delay(4s);
  ReloadGameCommand(TimeSpan{}).Execute().Forget();
}

Task<> ResetSkippedTimeCheatCommand::Execute(this ResetSkippedTimeCheatCommand) {
  co_await UpdateModelCommand<IStateModel>([](const Ref<IStateModel>& state) {
    state->SetTimeLapse(0);
    // The step is sent as 0, not as the lapse taken back: after a lapse of 3600 listeners get 0
    // and 0, not 0 and -3600.
    Message::Other::TimeLapsChanged::Publish(int64_t{0}, int64_t{0});
  }).Execute();
}

namespace TimeShiftTexts {

// 1, 2, 3 and 4 give 86400 + 7200 + 180 + 4 = 93784.
int64_t TypedLapse(std::string_view days, std::string_view hours, std::string_view minutes, std::string_view seconds) {
  const auto field = [](std::string_view text) -> int64_t {
    const auto value = ParseInteger(text);
    // The 32-bit limit also keeps the sum within 64 bits: the largest day count times 86400 is
    // about 1.9e14.
    if (!value || *value < std::numeric_limits<int32_t>::min() || *value > std::numeric_limits<int32_t>::max())
      return 0;
    return *value;
  };
  return field(days) * 86400 + field(hours) * 3600 + field(minutes) * 60 + field(seconds);
}

std::array<int64_t, 4> SplitLapse(int64_t lapse) {
  // Division truncates toward zero, so -3661 splits into 0, -1, -1, -1, and TypedLapse adds these
  // up to -3661 again.
  return {lapse / 86400, lapse % 86400 / 3600, lapse % 3600 / 60, lapse % 60};
}

ShiftLook Compare(int64_t current, int64_t typed) {
  if (current < typed) return {Color{0.42f, 0.79f, 0.25f, 1}, true, true};
  if (current > typed) return {Color{0.85f, 0.29f, 0.24f, 1}, false, true};
  return {Color::White(), false, false};
}

std::string DateTimeText(DateTime local) {
  const DateTime::Calendar at = local.ToCalendar();
  return Format("{:04}-{:02}-{:02} {:02}:{:02}:{:02}", at.Year, at.Month, at.Day, at.Hour, at.Minute, at.Second);
}

}  // namespace TimeShiftTexts

namespace {

// Without a state model the lapse counts as 0.
int64_t CurrentLapse() {
  const auto state = ProfileServiceUtility::GetModel<IStateModel>();
  return state ? state->TimeLapse() : 0;
}

// What the skip commands take: a lapse far out of range moves as far as a 32-bit count can.
int32_t Clamp32(int64_t seconds) {
  // Clamped before the cast, which would otherwise wrap: 3000000000 becomes 2147483647, about 68
  // years.
  return static_cast<int32_t>(
      std::clamp<int64_t>(seconds, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

}  // namespace

// Moves the clock on by a fixed number of seconds.
class SkipTimeCheat final : public BaseCheat {
  void Use() override { SkipTimeCheatCommand(_seconds).Execute().Forget(); }

  int32_t _seconds = 0;

  STORED(SkipTimeCheat, BaseCheat, _seconds);
};

class ResetSkippedTimeCheat final : public BaseCheat {
  void Use() override { ResetSkippedTimeCheatCommand().Execute().Forget(); }

  STORED(ResetSkippedTimeCheat, BaseCheat);
};

// Sets the lapse to a typed span: later at once, or earlier (or later) with a restart. The time it shows is where
// the clock would stand, green ahead, red behind.
class TimeShiftPopup final : public BaseUiElement<EmptyModel> {
  Task<> OnCreateElement() override {
    co_await BaseUiElement::OnCreateElement();
    EngineEvents() += _apply->OnClick.Subscribe(this, &TimeShiftPopup::Apply);
    EngineEvents() += _applyAndReload->OnClick.Subscribe(this, &TimeShiftPopup::ApplyAndReload);
    // Any change refreshes the whole popup; the new text is ignored because Refresh reads all four
    // fields.
    for (const auto& input : Inputs())
      EngineEvents() += input->OnValueChanged.Subscribe(this, [this](const std::string&) { Refresh(); });
    const auto parts = TimeShiftTexts::SplitLapse(CurrentLapse());
    // Filled after subscribing, and with the notifying setter, since nothing else here calls
    // Refresh for the first look.
    for (size_t index = 0; index < parts.size(); ++index) Inputs()[index]->SetText(std::to_string(parts[index]));
  }

  // The order must stay that of SplitLapse, whose parts are matched by index.
  std::array<Ref<InputField>, 4> Inputs() const { return {_days, _hours, _minutes, _seconds}; }

  int64_t TypedLapse() const {
    return TimeShiftTexts::TypedLapse(_days->Text(), _hours->Text(), _minutes->Text(), _seconds->Text());
  }

  void Refresh() {
    const int64_t typed = TypedLapse();
    const int64_t current = CurrentLapse();
    // Now() already contains the current lapse, so only the difference is added: with 3600 stored
    // and 5400 typed, the text shows 1800 s from now, in the device's local time.
    const DateTime local = ITimeService::Now() + DeviceInfo::Current().UtcOffset + Seconds(typed - current);
    const TimeShiftTexts::ShiftLook look = TimeShiftTexts::Compare(current, typed);
    _timeText->SetText(TimeShiftTexts::DateTimeText(local));
    _timeText->SetColor(look.TextColor);
    _apply->SetInteractable(look.CanApply);
    _applyAndReload->SetInteractable(look.CanApplyAndReload);
  }

  void Apply() {
    const int64_t typed = TypedLapse();
    const int64_t current = CurrentLapse();
    // Compared again at the click, by the rule that enables the button; an equal lapse is refused
    // like an earlier one.
    if (current < typed)
      SkipTimeCheatCommand(Clamp32(typed - current)).Execute().Forget();
    else
      Log::Error("TimeShiftPopup can't shit time to past");
    Hide();
  }

  void ApplyAndReload() {
    // The difference may have either sign here, as the restart can also go back.
    SkipTimeAndReloadCheatCommand(Clamp32(TypedLapse() - CurrentLapse())).Execute().Forget();
    Hide();
  }

  Ref<InputField> _days;
  Ref<InputField> _hours;
  Ref<InputField> _minutes;
  Ref<InputField> _seconds;
  Ref<TextTarget> _timeText;
  Ref<Button> _apply;
  Ref<Button> _applyAndReload;

  STORED(TimeShiftPopup, BaseUiElement, _days, _hours, _minutes, _seconds, _timeText, _apply, _applyAndReload);
};

REGISTER_STORED(SkipTimeCheat);
REGISTER_STORED(ResetSkippedTimeCheat);
REGISTER_STORED(TimeShiftPopup);

}  // namespace Tidewell
