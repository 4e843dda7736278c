#pragma once

#include <optional>
#include <utility>
#include <vector>

#include "base/time/time_span.h"
#include "game/core/services/i_service.h"
#include "game/location/lifecycle/location_type.h"

namespace Tidewell {

class IChapterConfig;
struct ConsumableInfo;
class ILocation;
class ILocationConfig;
class ILocationGrid;
class ILocationModel;
class IPermanentExpeditionDescriptionConfig;
enum class LocationGridType;

struct LocationData {
  LocationType Type;
  Ref<ILocationModel> LocationModel;
};

// Owns the location that is being played, and knows the profile's models of all locations.
class ILocationService : public ServiceInterface<ILocationService> {
public:
  // The permanent expeditions before and after one of them; either may be null.
  using LocationConnection =
      std::pair<Ref<IPermanentExpeditionDescriptionConfig>, Ref<IPermanentExpeditionDescriptionConfig>>;

  // Both are null between locations.
  virtual const Ref<ILocation>& Location() const = 0;
  virtual const Ref<ILocationConfig>& GetLocationConfig() const = 0;

  virtual const Ref<ILocationConfig>& PreviousLoadedLocationConfig() const = 0;
  virtual Seconds TimeInLocation() const = 0;

  virtual Task<> CreateLocation(Ref<ILocationConfig> locationConfig, bool isSelfLocation) = 0;
  virtual void DestroyLocation() = 0;

  virtual std::vector<Ref<ILocationModel>> LocationModels() const = 0;
  virtual Ref<ILocationModel> TryGetLocationModel(const std::string& locationUid) const = 0;
  virtual Task<Ref<ILocationModel>> GetOrCreateLocationModel(const std::string& locationUid) = 0;
  std::optional<LocationData> TryGetLocationData(const std::string& locationUid) const;

  // The chain of permanent expeditions, chapter by chapter.
  virtual const std::vector<Ref<IChapterConfig>>& ChapterConfigs() const = 0;
  // Empty for a chapter that is not known.
  virtual std::vector<Ref<IPermanentExpeditionDescriptionConfig>> GetPermanentLocationDescriptionConfigs(
      const Ref<IChapterConfig>& chapterConfig) const = 0;
  // A chapter's first has the last of the chapter before as previous; a chapter's last has no next one.
  virtual LocationConnection GetPermanentLocationConnections(const std::string& locationUid) const = 0;
  // Across the chapters: only the very first and the very last miss a neighbour.
  virtual LocationConnection GetPermanentLocationLinkedConnections(const std::string& locationUid) const = 0;

  // The uid of the expedition before this one in its chapter (the last of the chapter before, for a chapter's
  // first); nothing when there is none.
  std::optional<std::string> TryGetPreviousLocation(const std::string& locationUid) const;
  // Nothing when it has neither neighbour across the chapters.
  std::optional<LocationConnection> TryGetLocationConnection(const std::string& locationUid) const;
  Ref<IPermanentExpeditionDescriptionConfig> FirstPermanentLocation() const;
  Ref<IPermanentExpeditionDescriptionConfig> LastPermanentLocation() const;

  bool IsInExpedition() const;
  bool IsInFriendsTown() const;
  std::string GetCurrentLocationUid() const;              // Empty between locations.
  Ref<ILocationConfig> GetCurrentLocationConfig() const;  // The town's between locations.
  Ref<ILocationGrid> GetLocationGrid(LocationGridType gridType) const;
  // What finishing the expedition on screen pays: by the player's level where its rewards go by level. Nothing
  // elsewhere.
  Task<std::vector<ConsumableInfo>> GetLocationFinishRewards() const;
};

}  // namespace Tidewell
