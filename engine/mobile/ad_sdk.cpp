/*
 * Acts out an ad network inside the application, with no server behind it. `LoadAd` starts a timed
 * wait that makes a unit ready, and `ShowAd` turns a ready unit into an `AdScreen`, which advances
 * at each Frame stage until `Close` gives the unit back. All of it shares the `AdSdkState` module,
 * which holds the units, the events, the injected fault and the one screen that may be open. What
 * happens is told through the events of the ad's format, raised from coroutines and never inside
 * the call.
 */
#include "engine/mobile/ad_sdk.h"

#include <cmath>
#include <map>

#include "base/text/format.h"
#include "engine/assets/assets.h"
#include "engine/canvas/controls/button.h"
#include "engine/canvas/graphics/image.h"
#include "engine/canvas/graphics/text_label.h"
#include "engine/canvas/pointer/event_system.h"
#include "engine/input/input.h"
#include "engine/loop/engine.h"
#include "engine/loop/loop.h"
#include "engine/loop/time.h"
#include "engine/loop/waits.h"
#include "engine/scene/scene_object.h"
#include "engine/storage/preferences.h"

namespace Tidewell {

namespace {

constexpr char AdConsentKey[] = "ad_sdk.has_user_consent";
constexpr char ScreenAddress[] = "Ads/Screen";
constexpr char DebuggerAddress[] = "Ads/Debugger";
// Every `AdInfo` carries this same amount, whatever its format or unit.
constexpr double RevenuePerAd = 0.0125;

// `LoadAd` moves a unit from Idle to Loading, and the end of the wait moves it to Ready, or back
// to Idle if the load fails. `ShowAd` moves it to Showing, and closing the screen returns it to
// Idle.
enum class UnitState { Idle, Loading, Ready, Showing };
ENUM_NAMES(UnitState, Idle, Loading, Ready, Showing);

struct Unit {
  AdFormat Format = AdFormat::Rewarded;
  UnitState State = UnitState::Idle;
  int Request = 0;  // Tells a load from a later one, so that a stale answer is dropped.
};

class AdScreen;

struct AdSdkState final : EngineModule {
  void Stop() override;

  AdEvents& Of(AdFormat format) { return format == AdFormat::Rewarded ? Rewarded : Interstitial; }

  bool IsInitialized = false;
  std::string SdkKey;
  std::string UserId;
  std::optional<bool> AgeRestricted;
  std::optional<bool> DoNotSell;
  AdEvents Rewarded;
  AdEvents Interstitial;
  // A map keeps references to its entries valid while others are added, and lists the units by id
  // in the debugger.
  std::map<std::string, Unit> Units;
  std::map<std::string, std::string> Texts;
  // Holds one fault at a time: injecting another replaces it, and None withdraws it.
  AdFault Fault = AdFault::None;
  Ref<AdScreen> Showing;
  Ref<SceneObject> Debugger;
  Subscription DebuggerClose;
};

AdSdkState& State() { return Engine::Module<AdSdkState>(); }

// Raises an event at the next frame, as the network's callbacks come.
template <class Raise>
Task<> Later(Raise raise) {
  // `raise` lives in the coroutine and runs after the caller has returned, so its lambda must
  // capture by value.
  co_await NextFrame();
  raise();
}

AdInfo InfoOf(AdFormat format, const std::string& adUnitId, const std::string& placement) {
  return {adUnitId, AdSdk::NETWORK_NAME, placement, RevenuePerAd, format};
}

// Uses the fault up only when it is the one asked for: a waiting FailNextShow survives any number
// of loads and strikes the next show.
bool TakeFault(AdFault fault) {
  if (State().Fault != fault) return false;
  State().Fault = AdFault::None;
  return true;
}

// Gives null both when the path leads nowhere and when the object there lacks the component, so
// callers check the result and a template may leave parts out. The root itself must exist.
template <class T>
Ref<T> Part(const Ref<SceneObject>& root, std::string_view path) {
  const Ref<SceneObject> found = root->Find(path);
  return found ? found->GetComponent<T>() : nullptr;
}

// One ad on the screen, from its show to its close.
class AdScreen final : public virtual Object {
public:
  AdScreen(AdFormat format, std::string adUnitId, AdInfo info)
      : _format(format), _adUnitId(std::move(adUnitId)), _info(std::move(info)) {}

  void Open() {
    _root = Assets::Load<SceneObject>(ScreenAddress)->Instantiate();
    _root->KeepOnSceneLoad();
    _question = _root->Find("Question");
    _countdown = Part<TextLabel>(_root, "Countdown");
    _fill = Part<Image>(_root, "Progress/Fill");
    _card = _root->Find("Card");
    _close = Part<Button>(_root, "Close");
    // The question's active flag is what `IsAsking` reads, so hiding it here also lets the time
    // run from the start.
    if (_question) _question->SetActive(false);
    for (const auto& [path, text] : State().Texts)
      if (const auto label = Part<TextLabel>(_root, path)) label->SetText(text);
    if (const auto kind = Part<TextLabel>(_root, "Kind")) kind->SetText(_format == AdFormat::Rewarded ? "▶" : "⭐");

    const Ref<AdScreen> self(this);
    if (const auto card = Part<Button>(_root, "Card"))
      _subscriptions.push_back(card->OnClick.Subscribe(this, &AdScreen::OnCardTap));
    if (_close) _subscriptions.push_back(_close->OnClick.Subscribe(this, &AdScreen::OnCloseTap));
    if (const auto keep = Part<Button>(_root, "Question/Keep"))
      _subscriptions.push_back(keep->OnClick.Subscribe(this, &AdScreen::KeepWatching));
    if (const auto leave = Part<Button>(_root, "Question/Leave"))
      _subscriptions.push_back(leave->OnClick.Subscribe(this, &AdScreen::Close));
    _subscriptions.push_back(Loop::On(Stage::Frame).Subscribe(this, &AdScreen::Tick));
    // Must be set before the input is arranged below, as both the letting through and the holding
    // off of presses are measured from it.
    _openedAt = Time::RealTime();
    // An interstitial comes up by itself: a tap that lands in its first moment was made before the player could see
    // it, and reaches what it was meant for beneath, as a touch reaches the game until a network's screen has taken
    // over. So its screen lets taps through until that moment has passed and no finger that went down in it is still
    // on the screen (for no longer than it settles), and a press after that reaches nothing of it until it has settled.
    if (_format == AdFormat::Interstitial)
      EventSystem::LetPressesThrough(_root, _openedAt + EventSystem::REACH);
    else
      TakeInput();
    // Sets the countdown, the bar and the close button at once, so that the template's own values
    // do not stay until the next Frame stage.
    Tick();
  }

  // Also when the engine stops: the run ends, and nobody hears of it.
  void Dismantle() {
    // The subscriptions go first, so that no tick or tap reaches the parts once they are
    // destroyed. The emptied `_root` then marks the screen as closed for `Close`.
    _subscriptions.clear();
    if (_root) std::exchange(_root, nullptr)->Destroy();
    Input::Capture({});
  }

private:
  // For a rewarded ad, the time until the reward is earned; for an interstitial, the time until it
  // may be closed.
  double Length() const {
    return _format == AdFormat::Rewarded ? AdSdk::REWARDED_SECONDS : AdSdk::INTERSTITIAL_CLOSABLE_SECONDS;
  }
  bool IsAsking() const { return _question && _question->IsActiveSelf(); }

  void TakeInput() {
    _takesInput = true;
    const Ref<AdScreen> self(this);
    // The handler holds a reference to the screen until `Dismantle` puts an empty one in its
    // place.
    Input::Capture([self] { self->OnBack(); });
    // Measured from the opening, not from now, so the time in which taps were let through counts
    // towards it.
    if (_format == AdFormat::Interstitial) EventSystem::HoldOffPresses(_root, _openedAt + EventSystem::SETTLING);
  }

  void Tick() {
    // For an interstitial this asks in every frame until presses are no longer let through, and
    // then takes the input once.
    if (!_takesInput && !EventSystem::LetsPressesThrough(_root)) TakeInput();
    // A rewarded video stands still while it asks whether to close it.
    if (!IsAsking()) _watched = std::min(Length(), _watched + Time::UnscaledDeltaTime());
    // Drives only the sway of the card, so it runs on while the question holds `_watched` still.
    _seconds += Time::UnscaledDeltaTime();
    const bool isOver = _watched >= Length();
    // The exchange comes last in the test, so the flag is set only when a rewarded ad has run its
    // length, and the event is raised once however many ticks follow.
    if (isOver && _format == AdFormat::Rewarded && !std::exchange(_isRewarded, true)) Raise(&AdEvents::ReceivedReward);

    if (_countdown) {
      // Rounded up, so 0 appears only at the very end: 3.2 of 15 seconds watched leave 11.8 and
      // show "12", and 14.9 watched still show "1".
      _countdown->SetText(std::to_string(static_cast<int>(std::ceil(Length() - _watched))));
      if (const auto badge = _countdown->Owner()->Parent()) badge->SetActive(!isOver);
    }
    // `_watched` never exceeds the length, so this stays within 0 and 1: 3 of 15 seconds give 0.2.
    if (_fill) _fill->SetFillAmount(static_cast<float>(_watched / Length()));
    // A rewarded ad can be left at any time, because leaving early asks first. An interstitial
    // shows the button only when its time is up.
    if (_close) _close->Owner()->SetActive(_format == AdFormat::Rewarded || isOver);
    if (_card) {
      const auto swing = static_cast<float>(_seconds);
      // The scale swings between 0.965 and 1.035 about every 2 seconds, and the tilt below between
      // -2.5 and 2.5 about every 3.7, so the two drift against each other.
      _card->SetLocalScale(Vector3::One() * (1 + 0.035f * std::sin(swing * 3.1f)));
      _card->SetLocalEulerAngles({0, 0, 2.5f * std::sin(swing * 1.7f)});
    }
  }

  void OnCardTap() { Raise(&AdEvents::Clicked); }

  void OnCloseTap() {
    if (_format == AdFormat::Interstitial) {
      // The button is hidden until then, but Back arrives here too and must not close the ad
      // early.
      if (_watched >= Length()) Close();
    } else if (_isRewarded || !_question) {
      Close();
    } else {
      _question->SetActive(true);
    }
  }

  void OnBack() {
    // While the question is open, Back means staying with the ad, not leaving it.
    if (IsAsking())
      KeepWatching();
    else
      OnCloseTap();
  }

  void KeepWatching() {
    if (_question) _question->SetActive(false);
    // Written again from the module, so texts set while the question was open show from here on.
    for (const auto& [path, text] : State().Texts)
      if (const auto label = Part<TextLabel>(_root, path)) label->SetText(text);
  }

  void Close() {
    // A screen that is already dismantled has no root, so a second close neither resets the unit
    // again nor raises Hidden twice.
    if (!_root) return;
    Dismantle();
    // The unit and the slot are free before Hidden is raised, so its handler can load the same
    // unit or show another ad straight away.
    State().Units[_adUnitId].State = UnitState::Idle;
    if (State().Showing.Get() == this) State().Showing = nullptr;
    Raise(&AdEvents::Hidden);
  }

  // The event is given as a pointer to a member and looked up in the module when it is raised. The
  // lambda copies all it needs, so it does not depend on the screen still existing. Events raised
  // in one frame keep their order, because `NextFrame` ends its waits in the order they began; a
  // reward therefore comes before Hidden.
  void Raise(Event<std::string, AdInfo> AdEvents::* event) const {
    Later([format = _format, unit = _adUnitId, info = _info, event] {
      (State().Of(format).*event).InvokeReporting(unit, info);
    }).Forget();
  }

  AdFormat _format;
  std::string _adUnitId;
  AdInfo _info;
  Ref<SceneObject> _root;
  Ref<SceneObject> _question;
  Ref<SceneObject> _card;
  Ref<TextLabel> _countdown;
  Ref<Image> _fill;
  Ref<Button> _close;
  std::vector<Subscription> _subscriptions;
  TimeSpan _openedAt{};  // In real time.
  bool _takesInput = false;
  double _watched = 0;
  double _seconds = 0;
  bool _isRewarded = false;
};

void AdSdkState::Stop() {
  // Dismantled rather than closed, so no coroutine is started to raise Hidden while the engine
  // stops.
  if (Showing) std::exchange(Showing, nullptr)->Dismantle();
  DebuggerClose = {};
  if (Debugger) std::exchange(Debugger, nullptr)->Destroy();
  for (AdEvents* events : {&Rewarded, &Interstitial}) {
    events->Loaded.Clear();
    events->LoadFailed.Clear();
    events->Displayed.Clear();
    events->RevenuePaid.Clear();
    events->Clicked.Clear();
    events->ReceivedReward.Clear();
    events->Hidden.Clear();
    events->DisplayFailed.Clear();
  }
}

// The id is taken by value because the coroutine outlives the call that started it.
Task<> LoadAfterDelay(AdFormat format, std::string adUnitId, int request, bool fails) {
  co_await DelayRealTime(FromSeconds(AdSdk::LOAD_SECONDS));
  // Looked up after the wait, so no reference is held across the two seconds.
  Unit& unit = State().Units[adUnitId];
  if (unit.Request != request || unit.State != UnitState::Loading) co_return;
  if (fails) {
    // The state changes before the event, so a handler that calls `LoadAd` at once finds the unit
    // Idle and its request is accepted.
    unit.State = UnitState::Idle;
    co_return State().Of(format).LoadFailed.InvokeReporting(adUnitId, {AdErrorCode::NoFill, "No fill"});
  }
  unit.State = UnitState::Ready;
  State().Of(format).Loaded.InvokeReporting(adUnitId, InfoOf(format, adUnitId, {}));
}

}  // namespace

Task<ConsentDialogState> AdSdk::Initialize() {
  co_await NextFrame();
  // Turns true a frame after the call. Loading and showing do not check it.
  State().IsInitialized = true;
  co_return ConsentDialogState::Applies;
}

bool AdSdk::IsInitialized() { return State().IsInitialized; }

std::string AdSdk::Version() { return "1.0-desktop"; }

// Any stored value but 1 reads as no consent.
bool AdSdk::HasUserConsent() { return Preferences::GetInt(AdConsentKey) == 1; }

void AdSdk::SetHasUserConsent(bool consents) { Preferences::SetInt(AdConsentKey, consents); }

void AdSdk::SetScreenTexts(std::map<std::string, std::string> texts) { State().Texts = std::move(texts); }

void AdSdk::SetSdkKey(std::string key) { State().SdkKey = std::move(key); }

void AdSdk::SetUserId(std::string userId) { State().UserId = std::move(userId); }

void AdSdk::SetIsAgeRestrictedUser(bool restricted) { State().AgeRestricted = restricted; }

void AdSdk::SetDoNotSell(bool doNotSell) { State().DoNotSell = doNotSell; }

AdEvents& AdSdk::Events(AdFormat format) { return State().Of(format); }

void AdSdk::LoadAd(AdFormat format, const std::string& adUnitId) {
  Unit& unit = State().Units[adUnitId];
  unit.Format = format;
  // A unit that is loading, ready or on the screen ignores the request: no second wait starts, no
  // event follows and an injected fault is kept for a load that does start.
  if (unit.State != UnitState::Idle) return;
  unit.State = UnitState::Loading;
  // The fault is taken now, not when the wait ends, so it strikes this load even if another unit's
  // load finishes first.
  LoadAfterDelay(format, adUnitId, ++unit.Request, TakeFault(AdFault::FailNextLoad)).Forget();
}

bool AdSdk::IsAdReady(AdFormat, const std::string& adUnitId) {
  // Searches instead of indexing, so asking about an unknown unit does not add it to the
  // debugger's list.
  const auto unit = State().Units.find(adUnitId);
  return unit != State().Units.end() && unit->second.State == UnitState::Ready;
}

void AdSdk::ShowAd(AdFormat format, const std::string& adUnitId, const std::string& placement) {
  const AdInfo info = InfoOf(format, adUnitId, placement);
  const auto fail = [&](AdErrorCode code, std::string message) {
    Later([=] { State().Of(format).DisplayFailed.InvokeReporting(adUnitId, {code, message}, info); }).Forget();
  };
  // An injected fault is tested first, then the screen, then the unit. Each refusal leaves the
  // unit's state alone, so an ad that was ready can still be shown afterwards.
  if (TakeFault(AdFault::FailNextShow)) return fail(AdErrorCode::DisplayFailed, "The ad could not be shown");
  if (State().Showing) return fail(AdErrorCode::DisplayFailed, "Another ad is showing");
  if (!IsAdReady(format, adUnitId)) return fail(AdErrorCode::NotReady, "No ad is ready");

  State().Units[adUnitId].State = UnitState::Showing;
  State().Showing = New<AdScreen>(format, adUnitId, info);
  State().Showing->Open();
  // Both events come in the same later frame, Displayed before RevenuePaid.
  Later([=] {
    State().Of(format).Displayed.InvokeReporting(adUnitId, info);
    State().Of(format).RevenuePaid.InvokeReporting(adUnitId, info);
  }).Forget();
}

std::vector<std::string> AdSdk::DebuggerLines() {
  std::vector<std::string> lines{Format("SDK {} · {}", Version(), IsInitialized() ? "initialized" : "not initialized"),
                                 Format("Consent: {}", HasUserConsent() ? "granted" : "not granted")};
  const auto told = [](const std::optional<bool>& flag) -> std::string {
    return flag ? (*flag ? "yes" : "no") : "not told";
  };
  lines.push_back(Format("Age-restricted user: {}", told(State().AgeRestricted)));
  lines.push_back(Format("Do not sell: {}", told(State().DoNotSell)));
  for (const auto& [id, unit] : State().Units)
    lines.push_back(Format("{} {}: {}", EnumName(unit.Format), id, EnumName(unit.State)));
  if (State().Units.empty()) lines.emplace_back("No ad units yet");
  return lines;
}

void AdSdk::ShowMediationDebugger() {
  AdSdkState& state = State();
  // A second call while the debugger is open does nothing; the lines are those of the moment it
  // was opened and are not refreshed.
  if (state.Debugger) return;
  state.Debugger = Assets::Load<SceneObject>(DebuggerAddress)->Instantiate();
  state.Debugger->KeepOnSceneLoad();
  std::string text;
  for (const std::string& line : DebuggerLines()) text += (text.empty() ? "" : "\n") + line;
  if (const auto lines = Part<TextLabel>(state.Debugger, "Lines")) lines->SetText(text);
  if (const auto close = Part<Button>(state.Debugger, "Close"))
    state.DebuggerClose = close->OnClick.Subscribe([] {
      State().DebuggerClose = {};
      if (State().Debugger) std::exchange(State().Debugger, nullptr)->Destroy();
    });
}

bool AdSdk::IsShowing() { return State().Showing != nullptr; }

void AdSdk::InjectFault(AdFault fault) { State().Fault = fault; }

}  // namespace Tidewell
