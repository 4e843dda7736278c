/*
 * Fills a tooltip from its model when it is shown, wires its buttons, and keeps a countdown
 * running until it is hidden. OnShow writes the texts and pictures first and hands the task to
 * UpdateTimer last. The methods share _timer and _timerEvents: UpdateTimer sets them and OnHide
 * takes them down. The buttons that lead elsewhere hide the tooltip before they start their
 * command.
 */
#include <algorithm>
#include <utility>

#include "base/text/format.h"
#include "engine/canvas/controls/button.h"
#include "engine/canvas/graphics/image.h"
#include "engine/scene/rect_transform.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/set_active.h"
#include "game/core/global/global.h"
#include "game/core/global/localization_constants.h"
#include "game/core/timers/timer.h"
#include "game/economy/consumables/configs/item_consumable_config.h"
#include "game/regatta/logic/regatta_task.h"
#include "game/regatta/regatta_extension.h"
#include "game/regatta/regatta_messages.h"
#include "game/regatta/ui/regatta_commands.h"
#include "game/regatta/ui/tasks/regatta_task_tooltip_model.h"
#include "game/services/localization/localization_utility.h"
#include "game/ui/framework/element/base_ui_element.h"
#include "game/ui/targets/text_target.h"
#include "game/ui/widgets/texts/time_left_text.h"

namespace Tidewell {

namespace Masks = Global::Localization::Masks;

// The player's current task, from the town sticker: its good, progress, score and time, the way to the regatta
// and to the item that serves it.
class RegattaTaskTooltip final : public BaseUiElement<RegattaTaskTooltipModel> {
  void OnShow() override {
    BaseUiElement::OnShow();
    const auto& model = *Model();
    const auto& task = model.Task;
    if (!task) return;
    _score->SetText(Format("{0}", task->Score()));
    _textTitle->SetLocalizationKey(Masks::GetKey(Masks::REGATTA_TASK_TYPE, task->Type()));
    // A null background hides its image, whereas a null icon leaves the sprite that is already
    // there.
    SetActive(_taskBackground, model.Background != nullptr);
    if (model.Background) _taskBackground->SetSprite(model.Background);
    if (model.TaskIcon) _taskIcon->SetSprite(model.TaskIcon);
    // Counted as the sticker counts it, with the good by name where the task is on one.
    const auto& good = task->ConsumableConfig();
    _progress->SetLocalizationKey(good ? "tooltip.regatta.ready_good" : "tooltip.regatta.ready");
    // The counter stops at the goal: a counter of 12 with a number of 10 shows as 10.
    _progress->AddContextTag({"counter", Format("{0}", std::min(task->Counter(), task->Number()))});
    _progress->AddContextTag({"number", Format("{0}", task->Number())});
    if (good)
      _progress->AddContextTag(
          {"item", LocalizationUtility::Localize(Masks::GetKey(Masks::CONSUMABLE_NAME, good->Uid()))});
    // Comes after the last tag, so that the text is built with counter, number and item in place.
    _progress->RefreshLocalization();
    EngineEvents() += _buttonRegatta->OnClick.Subscribe(this, [this] {
      Hide();
      ShowRegattaAutoCommand().Execute().Forget();
      Message::Regatta::GoRegattaViaTaskInfo::Publish();
    });
    EngineEvents() += _buttonSearch->OnClick.Subscribe(this, [this] {
      // The reference is taken before Hide, so the search doesn't depend on what the model holds
      // afterwards.
      const auto current = Model()->Task;
      Hide();
      RegattaExtension::FocusOnTaskRequiredItem(current, 0).Forget();
    });
    if (_buttonClose) EngineEvents() += _buttonClose->OnClick.Subscribe(this, [this] { Hide(); });
    if (model.TargetRectTransform) Owner()->SetPosition(model.TargetRectTransform->Owner()->Position());
    UpdateTimer(task);
  }

  void UpdateTimer(const Ref<RegattaTask>& task) {
    // A zero duration means no time limit of the task's own: it gets a fixed text and no timer.
    if (task->Duration() == TimeSpan::zero())
      return _textTime->SetLocalizationKey("popup.regatta_tasks.to_the_regatta_end");
    _timer = Timer::Create(task->EndTime());
    _timerEvents += ShowCountdown(_textTime, _timer);
  }

  void OnHide() override {
    BaseUiElement::OnHide();
    // The countdown's subscriptions go first, so that none is left when the timer is released.
    _timerEvents.Clear();
    // No timer exists if the model had no task or the duration was zero. The exchange empties the
    // field, so a second call finds nothing to release.
    if (_timer) std::exchange(_timer, nullptr)->Release();
  }

  Ref<Image> _taskIcon;
  Ref<Image> _taskBackground;
  Ref<TextTarget> _textTime;
  Ref<TextTarget> _textTitle;
  Ref<TextTarget> _progress;
  Ref<TextTarget> _score;
  Ref<Button> _buttonRegatta;
  Ref<Button> _buttonSearch;
  Ref<Button> _buttonClose;
  Ref<Timer> _timer;
  Subscriptions _timerEvents;

  STORED(RegattaTaskTooltip, BaseUiElement, _taskIcon, _taskBackground, _textTime, _textTitle, _progress, _score,
         _buttonRegatta, _buttonSearch, _buttonClose);
};

REGISTER_STORED(RegattaTaskTooltip);

}  // namespace Tidewell
