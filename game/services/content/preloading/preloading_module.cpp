/*
 * Queues preloads and runs one at a time, which leaves _elements while it is the active one.
 * ProcessUid adds or updates a preload, Recalculate finds the most urgent that waits, and
 * TryLoadTop starts it, pausing the running one if need be. A completion, failed or not, comes
 * back through OnCompletePreloader, which goes on to the next.
 */
#include "game/services/content/preloading/preloading_module.h"

#include <algorithm>

#include "game/battle_pass/map/battle_pass_location_loading.h"
#include "game/commerce/offers/offers_preloader.h"
#include "game/core/log/log.h"

namespace Tidewell {

namespace {

// A lower value is more urgent, and a preload without parameters counts as Immediate.
PreloadingPriority PriorityOf(const Ref<IPreloader>& preloader) {
  const auto& parameters = preloader->Parameters();
  return parameters ? parameters->Priority : PreloadingPriority::Immediate;
}

}  // namespace

void PreloadingModule::Start() {
  if (_isStarted) return;
  _isStarted = true;
  TryLoadTop();
}

Task<> PreloadingModule::ProcessUid(const std::string& uid, PreloadingType type, Ref<PreloaderParameters> parameters) {
  Ref<IPreloader> preloader;
  if (const auto found = _allPreloaders.find(uid);
      found != _allPreloaders.end() && found->second->Status() != PreloaderStatus::Failed) {
    preloader = found->second;
    preloader->UpdateParameters(parameters);
  } else {
    // A preload that failed would let the location open without its catalogue: it is tried again.
    preloader = CreatePreloader(uid, type, parameters);
    if (!preloader) return {};
    _elements.push_back(preloader);
    _allPreloaders[uid] = preloader;
  }
  Recalculate();
  if (_isStarted) TryLoadTop();
  return preloader->Result();
}

Ref<IPreloader> PreloadingModule::CreatePreloader(const std::string& uid, PreloadingType type,
                                                  const Ref<PreloaderParameters>& parameters) {
  switch (type) {
    case PreloadingType::Offer:
      return New<OffersPreloader>(uid, parameters);
    case PreloadingType::PermanentLocation:
    case PreloadingType::EventLocation:
      return New<BasePreloader>(uid, parameters);
    case PreloadingType::BattlePass:
      return New<BattlePassPreloader>(uid, parameters);
    default:
      break;
  }
  Log::Error("Not found preloading: " + EnumName(parameters ? parameters->Priority : PreloadingPriority::Immediate),
             LogTag::Default);
  return nullptr;
}

// _top is a stored result, so this must follow a change to _elements or to a waiting preload's
// parameters. Among equals the one that came first stays on top.
void PreloadingModule::Recalculate() {
  _top = nullptr;
  for (const auto& element : _elements)
    if (!_top || PriorityOf(element) < PriorityOf(_top)) _top = element;
}

void PreloadingModule::Remove(const Ref<IPreloader>& preloader) {
  std::erase_if(_elements, [&](const Ref<IPreloader>& element) { return element.Get() == preloader.Get(); });
}

void PreloadingModule::TryLoadTop() {
  // One that was paused during its download may have finished while it waited: it leaves the queue at once, since
  // picking it again would bring no completion.
  while (_top && _top->IsDone() && _top.Get() != _activePreloader.Get()) {
    Remove(_top);
    Recalculate();
  }
  // TryDeactivatePreloader reads the priority of _top, so an empty queue must be ruled out first.
  if (!_top || !TryDeactivatePreloader()) return;
  _activePreloader = _top;
  Remove(_activePreloader);
  Recalculate();
  // Subscribed before Start, so that a preload that ends at once is still heard.
  _activeCompletion = _activePreloader->CompleteEvent().Subscribe(this, &PreloadingModule::OnCompletePreloader);
  _activePreloader->Start();
}

bool PreloadingModule::TryDeactivatePreloader() {
  if (!_activePreloader) return true;
  if (_activePreloader.Get() == _top.Get()) return false;
  const PreloadingPriority top = PriorityOf(_top);
  // An Immediate top pauses whatever runs, even another Immediate; a top of any other priority
  // must be strictly more urgent, so equals don't interrupt each other.
  if (top >= PriorityOf(_activePreloader) && top != PreloadingPriority::Immediate) return false;
  // Dropped before the pause: a download that finishes while paused must not reach
  // OnCompletePreloader, which would clear the preload then running.
  _activeCompletion = {};
  const auto paused = std::exchange(_activePreloader, nullptr);
  paused->Pause();
  if (!paused->IsDone()) _elements.push_back(paused);
  return true;
}

void PreloadingModule::OnCompletePreloader(Ref<IPreloader> preloader) {
  _activeCompletion = {};
  if (preloader.Get() != _activePreloader.Get()) Log::Error("Critical preloading error", LogTag::Default);
  // Cleared first, or TryDeactivatePreloader would weigh the next preload against the finished one
  // and might refuse it.
  _activePreloader = nullptr;
  TryLoadTop();
}

}  // namespace Tidewell
