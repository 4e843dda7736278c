#pragma once

#include <cstdint>
#include <optional>

namespace Tidewell {

// One place is loaded at a time, however it is reached: a trip, which the events provider's loads run, or a visit to
// another player's farm or the season's map, which run load lists of their own. A request while any of them is under
// way is refused, for two loads at once would tear down and build the scene over each other.
class PlaceLoads {
public:
  // Held by a load that the events provider does not run, from its request to its end.
  class [[nodiscard]] Hold {
  public:
    Hold(Hold&& other) noexcept;
    Hold& operator=(Hold&&) = delete;
    ~Hold();

  private:
    friend class PlaceLoads;
    explicit Hold(uint64_t id) : _id(id) {}

    uint64_t _id;
  };

  // Empty while a load is under way.
  static std::optional<Hold> TryBegin();

  // Whether a load is under way: a trip, or a hold taken in this session (one left by an ended session holds nothing).
  static bool Runs();
};

}  // namespace Tidewell
