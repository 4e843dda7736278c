#include "game/ui/framework/queue/ui_popups_queue.h"

#include <algorithm>
#include <utility>

#include "base/async/scope_guard.h"
#include "base/async/when.h"
#include "base/text/format.h"
#include "base/text/text.h"
#include "engine/input/input.h"
#include "engine/loop/waits.h"
#include "game/analytics/advertising/ad_calm_moment.h"
#include "game/core/collections/lists.h"
#include "game/core/log/log.h"
#include "game/core/session/session.h"
#include "game/ui/framework/behaviours/popup_behaviour.h"
#include "game/ui/framework/element/base_ui_element_model.h"
#include "game/ui/framework/queue/delayed_visibility_handler.h"
#include "game/ui/framework/queue/player_work.h"
#include "game/ui/framework/queue/ui_elements_config.h"
#include "game/ui/framework/service/ui_element_handler.h"
#include "game/ui/framework/service/ui_elements_module.h"
#include "game/ui/framework/service/ui_service.h"

namespace Tidewell {

namespace {

using Handlers = IUiPopupsQueue::Handlers;

// The group of the popups that pay (a level's, a gift's): after one, as after an announcement, the next announcement
// waits for a calm moment.
constexpr std::string_view REWARD_GROUP = "Reward";

class GroupNode final : public IUiElementNode {
public:
  GroupNode(const UiElementGroup& group, int priority)
      : _uid(group.Uid()), _priority(priority), _comparer(group.Comparer()) {
    if (!_comparer) _comparer = New<DefaultGroupComparer>();
  }

  int Priority() const override { return _priority; }
  const std::string& Uid() const override { return _uid; }
  Handlers Elements() const override { return _handlers; }

  void Add(const Ref<IUiElementHandler>& handler) {
    if (Contains(_handlers, handler)) return;
    const auto isAbove = [&](const Ref<IUiElementHandler>& other) { return _comparer->IsBefore(*handler, *other); };
    _handlers.insert(std::ranges::find_if(_handlers, isAbove), handler);
    Renumber();
  }

  void Remove(const Ref<IUiElementHandler>& handler) {
    std::erase(_handlers, handler);
    Renumber();
  }

private:
  void Renumber() const {
    int priority = _priority;
    for (const auto& handler : _handlers) handler->Priority = ++priority + static_cast<int>(handler->Id());
  }

  std::string _uid;
  int _priority;
  Ref<IGroupComparer> _comparer;
  Handlers _handlers;
};

Ref<IPopupBehaviour> PopupBehaviourOf(const Ref<IUiElementHandler>& handler) {
  return As<IPopupBehaviour>(handler->Behaviour());
}

Handlers TopFirst(const Handlers& handlers) { return {handlers.rbegin(), handlers.rend()}; }

}  // namespace

class UiPopupsQueue final : public IUiPopupsQueue {
public:
  explicit UiPopupsQueue(const IUiElementsConfig& config) : _defaultGroupUid(config.DefaultGroupUid()) {
    AddGroups(config.RootGroups());
    WatchToolWork();
  }

private:
  static constexpr int PRIORITY_STEP = 1000;

  void AddGroups(const std::vector<Ref<UiElementGroup>>& groups) {
    for (const auto& group : groups) {
      _nodes.push_back(New<GroupNode>(*group, static_cast<int>(_nodes.size() + 1) * PRIORITY_STEP));
      AddGroups(group->SubGroups());
    }
  }

  Ref<IUiElementHandler> ActiveElement() const override { return _activeElement; }
  Handlers ActivatedElements() const override { return _activatedElements; }
  Handlers VisibleElements() const override { return _visibleElements; }
  Ref<IUiElementNode> TryGetNode(const std::string& groupUid) const override { return FindNode(groupUid); }
  bool IsWaitingOutOfSight(const IUiElementHandler& handler) const override {
    return handler.IsValidState() && IsHeld(handler);
  }

  // Of two groups with one uid, the later counts.
  Ref<GroupNode> FindNode(const std::string& uid) const {
    const auto found =
        std::find_if(_nodes.rbegin(), _nodes.rend(), [&](const auto& node) { return node->Uid() == uid; });
    return found == _nodes.rend() ? nullptr : *found;
  }

  void Register(const Ref<IUiElementHandler>& handler) override {
    _pendingElementsAdd.push_back(handler);
    RequestPass();
  }

  void Unregister(const Ref<IUiElementHandler>& handler) override {
    if (Contains(_inSight, handler) &&
        (handler->Parameters().ComesByItself || handler->GroupUid() == REWARD_GROUP || handler->AskedByPlayer))
      _isResting = true;
    if (handler->DelayHandler && !handler->DelayHandler->IsDisposed())
      StartDelay(handler->DelayHandler, handler->VisibilityChecker).Forget();
    std::erase(_pendingElementsAdd, handler);
    _pendingElementsRemove.push_back(handler);
    RequestPass();
  }

  void Dispose() override {
    _isDisposed = true;
    _disposal.Cancel();
    _inSight.clear();
    _covered.clear();
    OnUpdateVisibleElements.Clear();
    _nodes.clear();
    _pendingElementsAdd = _pendingElementsRemove = _activatedElements = _visibleElements = {};
    _activeElement = nullptr;
  }

  // The popups that were held back come forward also when somebody cuts the delay short.
  Task<> StartDelay(Ref<IUIElementDelayHandler> delay, Ref<IUIElementVisibilityChecker> checker) {
    _visibilityChecker = checker;
    co_await WasCancelled(delay->StartDelay());
    delay->Dispose();
    if (_visibilityChecker == checker) _visibilityChecker = nullptr;
    RequestPass();
  }

  void RequestPass() {
    _isPassWanted = true;
    if (!_isSorting) UpdateQueue().Forget();
  }

  // A pass lasts until its animations have played; what is asked for meanwhile waits for the next.
  Task<> UpdateQueue() {
    _isSorting = true;
    const ScopeGuard idle([this] { _isSorting = false; });
    while (std::exchange(_isPassWanted, false) && !_isDisposed) {
      try {
        co_await UpdateQueueInternal();
      } catch (const CancelledError&) {
      } catch (const std::exception& error) {
        Log::Exception(error);
      }
    }
  }

  Task<> UpdateQueueInternal() {
    ApplyPendingChanges();
    const Handlers open = OpenHandlers();
    _activatedElements = Where(open, [](const auto& handler) { return PopupBehaviourOf(handler) != nullptr; });
    _visibleElements.clear();

    for (const auto& handler : open)
      if (IsHeldForWork(*handler) && !Contains(_heldForWork, handler)) _heldForWork.push_back(handler);
    std::vector<Task<>> changes;
    if (!_activatedElements.empty()) changes = ShowAndHide(open);
    NoteCovered();
    _inSight = _visibleElements;
    std::erase_if(_heldForWork, [this](const auto& handler) { return Contains(_inSight, handler); });
    OnUpdateVisibleElements.Invoke(VisibleElements());
    // The calm counts from the close of the announcement in sight.
    if (_isResting && !IsAnnouncementInSight()) LetGoAtCalm();
    if (std::ranges::any_of(open, [](const auto& handler) { return IsHeldForWork(*handler); })) LetGoAfterWork();
    return WhenAll(std::move(changes));
  }

  // Once an announcement, a popup that pays or one of the player's own has closed in sight, an announcement that came
  // by itself and is not in sight waits out of sight for a calm moment: the player back on the map, no finger down nor
  // just lifted, nothing else open or on its way. Then the one on top comes, and the others wait for the calm after it
  // has gone, so that each is read and none is closed on the way to the next, nor takes the tap with which the player
  // reaches for the map from the popup that he closed (the rating question that a cups game asked for, as its popup
  // closes).
  bool IsHeld(const IUiElementHandler& handler) const {
    const bool waits =
        (_isResting && handler.Parameters().ComesByItself) || IsHeldForWork(handler) || IsHeldForTheAnswer(handler);
    return waits && std::ranges::none_of(_inSight, [&](const auto& shown) { return shown.Get() == &handler; }) &&
           std::ranges::none_of(_covered, [&](const auto& shown) { return shown.Get() == &handler; });
  }

  static bool IsHeldForWork(const IUiElementHandler& handler) { return WaitsForDrag(handler) && IsPlayerAtWork(); }

  // The tap that ends the player's work asks for something of its own (the shop, whose button the tap that let a
  // lens's arrow go was on): what waited for the work comes after that, once it has come and closed, not over it nor
  // in its place. A waiting veil is none of those: the box of the purchase it waits for would wait on it as it waits
  // on the box to be picked up.
  bool IsHeldForTheAnswer(const IUiElementHandler& handler) const {
    return std::ranges::any_of(_heldForWork, [&](const auto& held) { return held.Get() == &handler; }) &&
           (IsOwnPopupOpen(false) || IsAnswerOnItsWay());
  }

  bool IsOwnPopupOpen(bool withWaitingVeils = true) const {
    const auto isOwn = [withWaitingVeils](const Ref<IUiElementHandler>& handler) {
      return handler->AskedByPlayer && !handler->Parameters().ComesByItself && handler->IsValidState() &&
             PopupBehaviourOf(handler) &&
             (withWaitingVeils || !handler->Model() || !handler->Model()->WaitsForAnAnswer);
    };
    return std::ranges::any_of(_nodes, [&](const auto& node) { return std::ranges::any_of(node->Elements(), isOwn); });
  }

  // Being made for the player's input, and not yet among the popups.
  static bool IsAnswerOnItsWay() {
    const auto ui = Session::Service::TryGet<IUiService>();
    const auto elements = ui ? ui->ElementsModule() : nullptr;
    return elements && elements->HasHandler([](const Ref<IUiElementHandler>& handler) {
      return handler->AskedByPlayer && handler->State() == UiElementState::Creating;
    });
  }

  // The popups held for the player's own work come in the pass after it has ended: the finger has let go of a sweep,
  // or has rested after the last of a series of taps, or the arrow of a lens has gone.
  void LetGoAfterWork() {
    if (_isWaitingForWork || _isDisposed) return;
    _isWaitingForWork = true;
    WaitForWorkEnd().Forget();
  }

  Task<> WaitForWorkEnd() {
    const ScopeGuard idle([this] { _isWaitingForWork = false; });
    try {
      co_await PlayerWorkEnded(_disposal.Token());
      co_await WaitUntil([] { return !IsAnswerOnItsWay(); }, _disposal.Token());
      RequestPass();
    } catch (const CancelledError&) {
    }
  }

  // An announcement in sight that a popup of another kind came over (the box of what the player buys in it, a
  // level's) has been seen: it comes back as soon as that one has gone. One that a newer announcement covered waits.
  void NoteCovered() {
    const auto top = _visibleElements.empty() ? nullptr : _visibleElements.back();
    if (!top || top->Parameters().ComesByItself) return;
    for (const auto& handler : _inSight)
      if (handler->Parameters().ComesByItself && handler->IsValidState() && !Contains(_visibleElements, handler) &&
          !Contains(_covered, handler))
        _covered.push_back(handler);
  }

  void LetGoAtCalm() {
    if (_isWaitingForCalm || _isDisposed) return;
    _isWaitingForCalm = true;
    WaitForCalm().Forget();
  }

  Task<> WaitForCalm() {
    const ScopeGuard idle([this] { _isWaitingForCalm = false; });
    if (!_calm) _calm = New<AdCalmMoment>();
    const auto isHeld = [queue = Weak<UiPopupsQueue>(this)](const IUiElementHandler& handler) {
      const auto self = queue.Lock();
      return self && self->IsHeld(handler);
    };
    try {
      co_await _calm->WaitForCalm(_disposal.Token(), isHeld);
      _isResting = false;
      RequestPass();
    } catch (const CancelledError&) {
    }
  }

  void ApplyPendingChanges() {
    for (const auto& handler : std::exchange(_pendingElementsRemove, {})) {
      if (const auto node = NodeOf(handler, "removing")) node->Remove(handler);
      if (_activeElement == handler) _activeElement = nullptr;
      std::erase(_inSight, handler);
      std::erase(_covered, handler);
      std::erase(_heldForWork, handler);
    }
    for (const auto& handler : std::exchange(_pendingElementsAdd, {})) {
      if (handler->Parameters().ComesByItself && !Contains(_inSight, handler) &&
          (IsAnnouncementInSight() || IsPlayerBusy() || IsTapUnderWay()))
        _isResting = true;
      if (const auto node = NodeOf(handler, "adding")) node->Add(handler);
    }
  }

  // An announcement that comes while another is in sight waits for the calm after that one, whatever their groups'
  // rank: over it, the newcomer would take the screen from what the player has only begun to read, which then comes
  // back at once as the newcomer closes, with no calm between.
  bool IsAnnouncementInSight() const {
    return std::ranges::any_of(
        _inSight, [](const auto& handler) { return handler->Parameters().ComesByItself && handler->IsValidState(); });
  }

  // An announcement that comes while the player has a popup of his own open (the pier's, the shop, a box of what a
  // tap earned), or while the popups of a level just reached are on their way, waits as it waits after another
  // announcement: out of sight until that has closed and a calm moment has come. The level's popups come meanwhile.
  bool IsPlayerBusy() const {
    if (IsOwnPopupOpen()) return true;
    const BusyQuestion question;
    OnAskIfBusy().InvokeReporting(question);
    return question.IsBusy;
  }

  // A finger is down, and no work of his holds what comes by itself until it lets go: the tap under way was meant for
  // what stood there, and an announcement that came up under it would take it and be closed unseen.
  static bool IsTapUnderWay() { return Input::IsAnyPressed() && !IsPlayerAtWork(); }

  Ref<GroupNode> NodeOf(const Ref<IUiElementHandler>& handler, std::string_view change) const {
    const auto node = FindNode(IsBlank(handler->GroupUid()) ? _defaultGroupUid : handler->GroupUid());
    if (!node) {
      const IUiElementModel& model = *handler->Model();
      Log::Error(Format("'UiPopupsQueue' bad element '{}' group while {}!", FullTypeName(typeid(model)), change));
    }
    return node;
  }

  Handlers OpenHandlers() const {
    Handlers open;
    for (const auto& node : _nodes)
      AddRange(open, Where(node->Elements(), [](const auto& handler) { return handler->IsValidState(); }));
    return open;
  }

  // The popups that wait for a calm moment stay out of sight and out of the order, as if not yet come.
  std::vector<Task<>> ShowAndHide(const Handlers& open) {
    const Handlers shown = Where(_activatedElements, [this](const auto& handler) { return !IsHeld(*handler); });
    _activeElement = nullptr;
    Ref<IUiElementHandler> first = shown.empty() ? nullptr : shown.back();
    if (first) {
      _visibleElements =
          Where(open, [&](const auto& handler) { return !IsHeld(*handler) && ShouldBeVisible(handler, first, shown); });
      if (_visibleElements.empty()) {
        first = StandInFor(first, shown);
        if (first) _visibleElements.push_back(first);
      }
    }

    std::vector<Task<>> changes;
    for (const auto& handler : open) changes.push_back(handler->SetVisible(Contains(_visibleElements, handler)));
    if (first) ChooseActiveElement(first, shown);
    return changes;
  }

  bool ShouldBeVisible(const Ref<IUiElementHandler>& handler, const Ref<IUiElementHandler>& first,
                       const Handlers& shown) const {
    const bool isFirst = handler == first;
    const auto behaviour = handler->Behaviour();
    if (!behaviour || (isFirst && !behaviour->ManageVisibilityEvenIfTopElement())) return isFirst;
    return behaviour->TryGetVisibility({handler, first, shown, _visibilityChecker}).value_or(isFirst);
  }

  // The popup that shows when the top one declines to.
  static Ref<IUiElementHandler> StandInFor(const Ref<IUiElementHandler>& first, const Handlers& shown) {
    return Find(TopFirst(shown), [&](const auto& handler) {
      return handler != first && !handler->Behaviour()->ManageVisibilityEvenIfTopElement();
    });
  }

  // The highest visible popup that is interactable takes input, and the pointer passes through those above it.
  void ChooseActiveElement(const Ref<IUiElementHandler>& first, const Handlers& shown) {
    _activeElement = first;
    for (const auto& handler : TopFirst(shown)) {
      if (!Contains(_visibleElements, handler)) continue;
      if (PopupBehaviourOf(handler)->IsInteractable()) {
        _activeElement = handler;
        break;
      }
      handler->SetRaycastIsBlocked(true);
    }
    if (_activeElement) _activeElement->SetRaycastIsBlocked(PopupBehaviourOf(_activeElement)->RaycastIsBlocked());
  }

  std::string _defaultGroupUid;
  std::vector<Ref<GroupNode>> _nodes;  // The tree of groups, parents before their children.
  Handlers _pendingElementsAdd;
  Handlers _pendingElementsRemove;
  Handlers _activatedElements;
  Handlers _visibleElements;
  Ref<IUiElementHandler> _activeElement;
  Ref<IUIElementVisibilityChecker> _visibilityChecker;
  Handlers _inSight;      // What the last pass showed: an announcement in sight stays there.
  Handlers _covered;      // Announcements seen, then covered by a popup of another kind.
  Handlers _heldForWork;  // Held for the player's work since they came, and not yet in sight.
  Ref<AdCalmMoment> _calm;
  CancellationSource _disposal;
  bool _isWaitingForCalm = false;
  bool _isWaitingForWork = false;
  bool _isResting = false;  // Since an announcement, a popup that pays or the player's own closed, until a calm moment.
  bool _isPassWanted = false;
  bool _isSorting = false;
  bool _isDisposed = false;
};

Ref<IUiPopupsQueue> NewUiPopupsQueue(const IUiElementsConfig& config) { return New<UiPopupsQueue>(config); }

bool IUiPopupsQueue::WaitsForDrag(const IUiElementHandler& handler) {
  return !handler.AskedByPlayer && LaysOutItsOwn(handler);
}

bool IUiPopupsQueue::LaysOutItsOwn(const IUiElementHandler& handler) {
  return handler.Parameters().ComesByItself || handler.GroupUid() == REWARD_GROUP;
}

Event<IUiPopupsQueue::BusyQuestion>& IUiPopupsQueue::OnAskIfBusy() {
  static Event<BusyQuestion> asked;
  return asked;
}

}  // namespace Tidewell
