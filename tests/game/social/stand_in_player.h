/*
 * An in-memory IPlayer that reports itself loaded from the start, for code that reads players. It
 * never raises OnLoaded itself, so a caller has to ask Loaded() first rather than only wait for
 * the event.
 */
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "game/social/people/i_people_service.h"

namespace Tidewell {

// Another player whose record has come already, with the name, level and spending of a test's or benchmark's choosing.
class StandInPlayer final : public IPlayer {
public:
  // Without a firstName the player has no name, which differs from an empty one.
  StandInPlayer(std::string id, std::optional<std::string> firstName, int level = 0, uint32_t realSpent = 0)
      : _id(std::move(id)), _firstName(std::move(firstName)), _level(level), _realSpent(realSpent) {}
  bool Loaded() const override { return true; }
  const std::string& Id() const override { return _id; }
  // Stays empty, and is a field only because the interface returns a reference.
  const std::string& RedirectingId() const override { return _redirectingId; }
  std::optional<std::string> FirstName() const override { return _firstName; }
  void SetFirstName(std::string name) override { _firstName = std::move(name); }
  std::string NeighborhoodId() const override { return {}; }
  int NeighborHelps() const override { return 0; }
  int Level() const override { return _level; }
  Ref<Sprite> Avatar() const override { return nullptr; }
  uint32_t RealSpent() const override { return _realSpent; }
  Task<> Initialize() override { return {}; }
  Event<>& OnLoaded() override { return _onLoaded; }
  // Ignores the record, so the chosen level and spending hold; only SetFirstName changes a value.
  void Update(const DonePlayer&) override {}
  void Dispose() override {}

private:
  std::string _id;
  std::string _redirectingId;
  std::optional<std::string> _firstName;
  int _level;
  uint32_t _realSpent;
  Event<> _onLoaded;
};

}  // namespace Tidewell
