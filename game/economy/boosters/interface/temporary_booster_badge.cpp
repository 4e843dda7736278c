/*
 * Shows which of the given booster kinds are running, with a countdown and a tooltip. SetMultiple
 * fetches the modules and keeps them all, running or not; UpdateState then filters out the running
 * ones and rebuilds the icon, timer and tooltip from that one list. Calling UpdateState again is
 * therefore enough when a booster starts or ends, without fetching anew.
 */
#include "game/economy/boosters/interface/temporary_booster_badge.h"

#include "engine/canvas/graphics/image.h"
#include "engine/render/sprite.h"
#include "engine/scene/rect_transform.h"
#include "engine/scene/scene_object.h"
#include "game/core/collections/lists.h"
#include "game/core/timers/timer.h"
#include "game/economy/boosters/booster_commands.h"
#include "game/economy/boosters/booster_module.h"
#include "game/economy/boosters/interface/booster_tooltip_models.h"
#include "game/services/localization/localization_utility.h"
#include "game/ui/targets/text_target.h"
#include "game/ui/tooltips/tooltip_gestures.h"

namespace Tidewell {
namespace {

// Needs at least one module, since at(0) throws on an empty list; InitializeTooltip returns before
// this when none runs. The texts for a single booster are copied now, while the list keeps the
// modules themselves.
Ref<BaseBoosterTooltipModel> TooltipAbout(const std::vector<Ref<IBoosterModule>>& running) {
  if (running.size() > 1) {
    auto list = New<BoosterMultipleTooltipModel>();
    list->Boosters = running;
    return list;
  }
  auto single = New<BoosterTooltipModel>();
  single->TitleKey = running.at(0)->TitleKey();
  single->DescriptionKey = running.at(0)->DescriptionKey();
  single->Label = running.at(0)->Label();
  return single;
}

}  // namespace

Task<> TemporaryBoosterBadge::Set(const std::string& kind) {
  if (!kind.empty()) return SetMultiple({kind});
  Clear();
  Owner()->SetActive(false);
  return {};
}

Task<> TemporaryBoosterBadge::SetMultiple(std::vector<std::string> kinds) {
  // Clearing before the wait keeps the timer and tooltip of the former kinds from staying active
  // while the new modules are fetched.
  Clear();
  Modules modules;
  for (const std::string& kind : kinds)
    if (const auto module = co_await GetBoosterModuleCommand{kind}.Execute()) modules.push_back(module);
  // The badge may have been destroyed during the wait, so no member is touched before this check.
  // With no kinds, the badge stays cleared and its visibility is left as it was.
  if (kinds.empty() || !IsAlive()) co_return;

  _modules = std::move(modules);
  UpdateState();
}

void TemporaryBoosterBadge::UpdateState() {
  const Modules running = Running();
  Owner()->SetActive(!running.empty());
  InitializeBadge(running);
  InitializeTooltip(running);
}

void TemporaryBoosterBadge::Clear() {
  ClearTimer();
  DisposeTooltip();
  _modules.clear();
}

void TemporaryBoosterBadge::ClearTimer() {
  if (const auto timer = std::exchange(_timer, nullptr)) timer->Release();
}

TemporaryBoosterBadge::Modules TemporaryBoosterBadge::Running() const {
  return Where(_modules, [](const auto& module) { return module->HasEffect(); });
}

void TemporaryBoosterBadge::InitializeBadge(const Modules& running) {
  ClearTimer();
  // Only a lone booster has a time to show. With two running, _current is null, the time is hidden
  // and the icon is _multipleSprite.
  _current = running.size() == 1 ? running.at(0) : nullptr;
  _expirationView->SetActive(_current != nullptr);
  _icon->SetSprite(_current ? _current->Icon() : _multipleSprite);
  if (!_current) return;

  _timer = Timer::Create(_updateInterval, Repeat::Yes);
  _timer->CompletedEvent.Subscribe(this, &TemporaryBoosterBadge::UpdateBadge).Detach();
  UpdateBadge();
}

void TemporaryBoosterBadge::InitializeTooltip(const Modules& running) {
  DisposeTooltip();
  if (running.empty()) return;

  const auto tooltip = TooltipAbout(running);
  tooltip->TargetTransform = _offsetTransform ? _offsetTransform : _icon->GetRect();
  tooltip->ShowArrows = true;
  // The icon and the time below it both answer.
  _tooltip = ShowOnTap(tooltip, *this);
}

void TemporaryBoosterBadge::DisposeTooltip() { _tooltip.Reset(); }

void TemporaryBoosterBadge::UpdateBadge() const {
  // Reads _current unchecked: the timer is made only when it is set, and InitializeBadge releases
  // the timer before changing it. After the end, the text stays at zero until UpdateState is
  // called.
  const TimeSpan timeLeft = std::max(_current->EffectExpirationInterval(), TimeSpan::zero());
  _expirationText->SetText(LocalizationUtility::Durations().ToTimeStringLocalized(timeLeft));
}

REGISTER_STORED(TemporaryBoosterBadge);

}  // namespace Tidewell
