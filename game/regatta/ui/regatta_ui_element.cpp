#include "base/text/format.h"
#include "engine/canvas/controls/button.h"
#include "engine/canvas/graphics/image.h"
#include "engine/render/sprite.h"
#include "engine/scene/rect_transform.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/set_active.h"
#include "game/core/messages/other_messages.h"
#include "game/core/session/session.h"
#include "game/core/timers/timer.h"
#include "game/regatta/config/regatta_season_info.h"
#include "game/regatta/logic/i_regatta_provider.h"
#include "game/regatta/logic/regatta_task.h"
#include "game/regatta/regatta_extension.h"
#include "game/regatta/regatta_messages.h"
#include "game/regatta/ui/regatta_commands.h"
#include "game/regatta/ui/tasks/regatta_task_icon.h"
#include "game/regatta/ui/tasks/regatta_task_tooltip_model.h"
#include "game/services/localization/i_localization_service.h"
#include "game/services/localization/localization_utility.h"
#include "game/ui/framework/element/base_ui_element.h"
#include "game/ui/targets/text_target.h"
#include "game/ui/tooltips/tooltip_presenters.h"
#include "game/ui/widgets/texts/flying_text_commands.h"
#include "game/ui/widgets/texts/pill_fit.h"

namespace Tidewell {
// The regatta on the town screen: the time the race has left, the task in progress, a flag while something waits to
// be collected, and for a moment the end of the player's last task. A tap shows the task, or opens the regatta.
class RegattaUiElement final : public SimpleUiElement {
  Task<> OnCreateElement() override {
    co_await SimpleUiElement::OnCreateElement();
    _regattaProvider = Session::Provider::TryGet<IRegattaProvider>();
    if (!_regattaProvider) co_return;
    if (_regattaProvider->RegattaInitialized()) {
      Initialize();
      co_return;
    }
    _initialized = Message::Regatta::Initialized::Subscribe(this, [this](const auto&) {
      _initialized = {};
      Initialize();
    });
  }

  void Initialize() {
    EngineEvents() += _button->OnClick.Subscribe(this, &RegattaUiElement::OnClick);
    _localizationService = Session::Service::TryGet<ILocalizationService>();
    _compositeDisposable += Message::Regatta::Update::Subscribe(this, [this](const auto&) {
      if (_taskClosed) return;
      // A step of the task shown changes its count alone: each crop of a sweep is one.
      const auto task = _regattaProvider->CurrentTask();
      if (task && task == _shownTask && task->State() == RegattaTaskState::StateActive) return ShowCount(task);
      Refresh();
    });
    // A clan found sitting this regatta out counts to the next one's start from then on.
    _compositeDisposable += Message::Regatta::StateChanged::Subscribe(this, [this](const auto&) {
      if (!_taskClosed) Refresh();
    });
    _compositeDisposable +=
        Message::Regatta::CompleteTask::Subscribe(this, [this](const Message::Regatta::CompleteTask& done) {
          ShowClosedTask(true);
          AnnounceDone(done.TokensNumber);
        });
    _compositeDisposable += Message::Regatta::ShipPopupShowed::Subscribe(this, [this](const auto&) {
      _taskClosed = false;
      Refresh();
    });
    _compositeDisposable +=
        Message::Regatta::FailedTask::Subscribe(this, [this](const auto&) { ShowClosedTask(false); });
    Refresh();
    _presenter = New<LayoutTooltipPresenter>(New<RegattaTaskTooltipModel>(), _tooltipTemplate, -1.0f);
  }

  void Refresh() {
    _shownTask = nullptr;
    for (const auto& look : {_baseState, _finishState, _taskState, _taskComplete, _taskFailed}) SetActive(look, false);
    RefreshTimer();
    const auto task = _regattaProvider->CurrentTask();
    if (task && task->State() == RegattaTaskState::StateActive) return ShowTask(task);
    const auto info = _regattaProvider->GetCurrentRegattaInfo();
    if ((info && info->IsWaitingForResults()) || _regattaProvider->HasUnTakenRegattaRewards() ||
        _regattaProvider->HasUnTakenCheckPointsRewards())
      return SetActive(_finishState, true);
    SetActive(_baseState, true);
  }

  void RefreshTimer() {
    const auto info = _regattaProvider->GetCurrentRegattaInfo();
    SetActive(_nextRaceMark, false);
    SetActive(_raceEndsMark, false);
    ReleaseTimer();
    // A player who sits the regatta under way out (no clan, no yacht club in time, or no boat) waits for the next
    // one: the sticker counts to its start, and says so; else it counts to the end of the race under way, and says
    // that.
    const auto next =
        RegattaExtension::SitsOutRegatta(*_regattaProvider) ? _regattaProvider->FindNextRegattaInfo() : nullptr;
    if (!info && !next) return _textTimer->SetLocalizationKey("regatta.soon");
    SetActive(_nextRaceMark, next != nullptr);
    SetActive(_raceEndsMark, next == nullptr);
    _regattaTimer = next ? next->StartTimer() : info->EndTimer();
    _textTimer->SetLocalizationKey({});
    if (!_regattaTimer) return;
    _timerEvents += _regattaTimer->TickEvent.Subscribe(this, &RegattaUiElement::OnTick);
    // The next regatta's start changes what the sticker counts, also where no state of the race wakes for it.
    if (next) _timerEvents += _regattaTimer->CompletedEvent.Subscribe(this, [this](const Ref<Timer>&) { Refresh(); });
    if (_localizationService)
      _timerEvents += _localizationService->LanguageChangedEvent().Subscribe(this, &RegattaUiElement::OnTick);
    OnTick();
  }

  void ReleaseTimer() {
    _timerEvents.Clear();
    _regattaTimer = nullptr;
  }

  void OnTick() {
    if (!_regattaTimer) return;
    _textTimer->SetText(LocalizationUtility::Durations().ToLocalizedTimeString(_regattaTimer->TimeLeft(), 2, false));
    _timerPill.Fit(_textTimer, nullptr);
    // A race whose time is up waits for its results: nothing is left to end.
    if (_raceEndsMark && _raceEndsMark->IsActiveSelf() && _regattaTimer->TimeLeft() <= TimeSpan{})
      SetActive(_raceEndsMark, false);
  }

  void ShowCount(const Ref<RegattaTask>& task) {
    _textTask->SetText(Format("{0}/{1}", task->Counter(), task->Number()));
  }

  void ShowTask(const Ref<RegattaTask>& task) {
    _shownTask = task;
    SetActive(_taskState, true);
    SetActive(_textTask->Owner(), true);
    ShowCount(task);
    ShowRegattaTaskIcon(task, _taskIcon, _taskIconBackground);
  }

  void ShowClosedTask(bool completed) {
    _taskClosed = true;
    SetActive(_textTask->Owner(), false);
    SetActive(_baseState, false);
    SetActive(_finishState, false);
    SetActive(_taskState, true);
    SetActive(_taskComplete, completed);
    SetActive(_taskFailed, !completed);
  }

  // The task's end is said where its count stood: what it did for the boat, and the tokens it brought.
  void AnnounceDone(int tokens) const {
    if (tokens > 0)
      ShowUiFlyingTextCommand("regatta.task_done_tokens", _button->Owner()->Position(),
                              LocalizationTag("tokens", Format("{0}", tokens)))
          .Execute()
          .Forget();
    else
      ShowUiFlyingTextCommand("regatta.task_done", _button->Owner()->Position()).Execute().Forget();
  }

  void OnClick() {
    const auto task = _regattaProvider->CurrentTask();
    if (!task) {
      ShowRegattaAutoCommand().Execute().Forget();
      Message::Regatta::GoRegattaViaSticker::Publish();
      return;
    }
    // A report that failed is tried again from here, once the task has counted all that it asks for.
    if (_taskClosed && task->Counter() >= task->Number()) task->UpdateTaskStatus();
    const auto model = New<RegattaTaskTooltipModel>();
    model->TargetRectTransform = _tooltipAnchor;
    model->Background = _taskIconBackground ? _taskIconBackground->GetSprite() : nullptr;
    model->TaskIcon = _taskIcon->GetSprite();
    model->Task = task;
    _presenter->SetBaseModel(model);
    _presenter->ShowTarget();
    Message::Other::Event::Publish(std::string("RegattaEvent.ACTIVE_STICKER_CLICKED"));
  }

  Task<> OnDestroyElement() override {
    co_await SimpleUiElement::OnDestroyElement();
    _compositeDisposable.Clear();
    _initialized = {};
    ReleaseTimer();
    if (_presenter) std::exchange(_presenter, nullptr)->Dispose();
  }

  Ref<SceneObject> _baseState;
  Ref<SceneObject> _finishState;
  Ref<SceneObject> _taskState;
  Ref<SceneObject> _taskComplete;
  Ref<SceneObject> _taskFailed;
  Ref<SceneObject> _nextRaceMark;
  Ref<SceneObject> _raceEndsMark;
  Ref<Button> _button;
  Ref<Image> _taskIcon;
  Ref<Image> _taskIconBackground;
  Ref<TextTarget> _textTask;
  Ref<TextTarget> _textTimer;
  PillFit _timerPill;  // wider for a longer time
  AssetReference _tooltipTemplate;
  Ref<RectTransform> _tooltipAnchor;

  Ref<IRegattaProvider> _regattaProvider;
  Ref<ILocalizationService> _localizationService;
  Ref<LayoutTooltipPresenter> _presenter;
  Subscriptions _compositeDisposable;
  Subscriptions _timerEvents;
  Subscription _initialized;
  bool _taskClosed = false;
  Ref<Timer> _regattaTimer;
  Ref<RegattaTask> _shownTask;

  STORED(RegattaUiElement, SimpleUiElement, _baseState, _finishState, _taskState, _taskComplete, _taskFailed, _button,
         _taskIcon, _taskIconBackground, _textTask, _textTimer, _tooltipTemplate, _tooltipAnchor, _nextRaceMark,
         _raceEndsMark);
};

// A screen of the regatta with a way home. Nothing opens it, and its home button does nothing yet.
struct RegattaScreenModel final : BaseUiElementModel {};

class RegattaScreen final : public BaseUiElement<RegattaScreenModel> {
  void OnShow() override {
    EngineEvents() += _homeButton->OnClick.Subscribe(this, [] {});
  }

  Ref<Button> _homeButton;

  STORED(RegattaScreen, BaseUiElement, _homeButton);
};

REGISTER_STORED(RegattaUiElement);
REGISTER_STORED(RegattaScreen);

}  // namespace Tidewell
