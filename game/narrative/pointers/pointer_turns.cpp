#include "game/narrative/pointers/pointer_turns.h"

#include <algorithm>

namespace Tidewell {

void PointerTurns::Claim(const std::string& alias, int priority) {
  const auto found = std::ranges::find(_claims, alias, &Claimed::Alias);
  if (found == _claims.end())
    _claims.push_back({alias, false, priority, _nextOrder++});
  else if (found->IsAnswer || found->Priority != priority)
    *found = {alias, false, priority, _nextOrder++};
  else
    return;
  ChangedEvent.Invoke();
}

void PointerTurns::Answer(const std::string& alias) {
  if (const auto found = std::ranges::find(_claims, alias, &Claimed::Alias); found != _claims.end())
    *found = {alias, true, 0, _nextOrder++};
  else
    _claims.push_back({alias, true, 0, _nextOrder++});
  ChangedEvent.Invoke();
}

void PointerTurns::Drop(const std::string& alias) {
  if (std::erase_if(_claims, [&](const Claimed& claim) { return claim.Alias == alias; }) > 0) ChangedEvent.Invoke();
}

void PointerTurns::Clear() {
  _claims.clear();
  _shown.clear();
}

void PointerTurns::Shown(const std::string& alias, bool inPopup) {
  if (const auto found = std::ranges::find(_shown, alias, &OnScreen::Alias); found != _shown.end())
    found->InPopup = inPopup;
  else
    _shown.push_back({alias, inPopup});
}

// An answer lasts as long as its arrow shows; a lesson's claim stays, for its arrow may come back (after a drag, on a
// popup opened again) until the lesson drops it.
void PointerTurns::Hidden(const std::string& alias) {
  std::erase_if(_shown, [&](const OnScreen& shown) { return shown.Alias == alias; });
  std::erase_if(_claims, [&](const Claimed& claim) { return claim.Alias == alias && claim.IsAnswer; });
}

bool PointerTurns::TakesPart(const std::string& alias) const { return Find(alias) != nullptr; }

bool PointerTurns::LessonAsks(const std::string& alias) const {
  const Claimed* claim = Find(alias);
  return claim && !claim->IsAnswer;
}

std::optional<std::string> PointerTurns::Leader() const {
  const Claimed* best = nullptr;
  bool bestInPopup = false;
  for (const auto& shown : _shown) {
    const Claimed* claim = Find(shown.Alias);
    if (!claim || (best && !Precedes(*claim, shown.InPopup, *best, bestInPopup))) continue;
    best = claim;
    bestInPopup = shown.InPopup;
  }
  return best ? std::optional(best->Alias) : std::nullopt;
}

const PointerTurns::Claimed* PointerTurns::Find(const std::string& alias) const {
  const auto found = std::ranges::find(_claims, alias, &Claimed::Alias);
  return found == _claims.end() ? nullptr : &*found;
}

bool PointerTurns::Precedes(const Claimed& a, bool aInPopup, const Claimed& b, bool bInPopup) {
  if (aInPopup != bInPopup) return aInPopup;
  if (a.IsAnswer != b.IsAnswer) return a.IsAnswer;
  // The latest answer is what the player has just asked for; of lessons, the higher priority, then the first claim.
  if (a.IsAnswer) return a.Order > b.Order;
  if (a.Priority != b.Priority) return a.Priority > b.Priority;
  return a.Order < b.Order;
}

}  // namespace Tidewell
