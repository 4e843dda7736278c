#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/events/event.h"
#include "base/object/object.h"

namespace Tidewell {

// Of the hint arrows that take turns, one points at a time; the others wait out of sight until it goes. An arrow takes
// part once its alias is claimed: by a lesson, with its quest's priority, or as the answer to what the player has just
// done (a lens, a tapped sticker, a task's Go), which goes before every lesson while it shows. Among lessons the higher
// priority leads, and of equal ones the one that claimed first, so that a lesson that asks again at each load keeps its
// place. An arrow inside an open popup goes before those beneath it, which the popup covers, and
// so does one inside the people bar that the player has opened over the town. Arrows whose alias nobody
// claimed (the tool arrows inside a lesson's bubble, its finger) are not this owner's business and always show.
class PointerTurns final : public virtual Object {
public:
  // Where a lesson's quest keeps its priority for the arrows that its nodes ask for.
  static constexpr char PRIORITY_KEY[] = "LessonPriority";

  void Claim(const std::string& alias, int priority);
  void Answer(const std::string& alias);
  // The lesson is done with the alias: a later arrow under it shows unclaimed, unless it is claimed again.
  void Drop(const std::string& alias);
  // A session ends: every claim and every arrow goes.
  void Clear();

  // An arrow under the alias came on the screen, or left it. `inPopup`: it stands on an open popup or in the
  // open people bar.
  void Shown(const std::string& alias, bool inPopup);
  void Hidden(const std::string& alias);

  bool TakesPart(const std::string& alias) const;
  // A lesson has claimed the alias and not yet dropped it: its arrow is still asked for, whether it shows or not.
  bool LessonAsks(const std::string& alias) const;
  // The alias of the arrow that points now, of those that take part and show.
  std::optional<std::string> Leader() const;

  // A claim came, changed or went; what comes and leaves the screen is told by its caller.
  Event<> ChangedEvent;

private:
  struct Claimed {
    std::string Alias;
    bool IsAnswer = false;
    int Priority = 0;
    uint64_t Order = 0;  // When it was claimed; an answer's is renewed each time it is given.
  };
  struct OnScreen {
    std::string Alias;
    bool InPopup = false;
  };

  const Claimed* Find(const std::string& alias) const;
  // True when `a` goes before `b`.
  static bool Precedes(const Claimed& a, bool aInPopup, const Claimed& b, bool bInPopup);

  std::vector<Claimed> _claims;
  std::vector<OnScreen> _shown;  // In the order they came.
  uint64_t _nextOrder = 0;
};

}  // namespace Tidewell
