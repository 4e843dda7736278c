#pragma once

#include <map>

#include "base/math/vector.h"
#include "game/location/lifecycle/event_handler_type.h"
#include "game/location/lifecycle/location_state.h"
#include "game/location/lifecycle/location_type.h"
#include "game/profile/models/base_model.h"
#include "game/profile/models/model_property.h"

namespace Tidewell {

class ILocationItemsModel;
class IMigrationPipe;
class IRemovedLocationItemsModel;

// What the state holds about one location. Every value is read from the pipe each time.
class ILocationModel : public BaseModel, public IModelContainer {
public:
  using ParameterMap = std::map<std::string, std::string>;

  const std::string& Uid() const { return _uid; }

  // The location's own uid until another map is set.
  virtual std::string MapUid() const;
  virtual void SetMapUid(const std::string& mapUid);

  // Of the event that is held here.
  virtual std::string Id() const;
  virtual void SetId(const std::string& id);
  virtual std::string ParentId() const;
  virtual void SetParentId(const std::string& parentId);
  virtual LocationState EventState() const;
  virtual void SetEventState(LocationState state);
  virtual std::optional<EventHandlerType> HandlerType() const;
  virtual void SetHandlerType(std::optional<EventHandlerType> type);
  MODEL_VALUE(bool, EventShowedStartPopup, "showedStartPopup");
  MODEL_VALUE(bool, EventCompetitionRewardTaken, "competitionRewardTaken");
  MODEL_VALUE(bool, EventIsLocal, "eventIsLocal");
  MODEL_VALUE(bool, OfferShowedFor, "offerShowedFor");
  MODEL_VALUE(int, CompetitionLastSeenScore, "competitionLastSeenScore");
  MODEL_VALUE(std::string, CompetitionUserUid, "competitionUserID");
  MODEL_VALUE(int64_t, CompetitionRoomUid, "competitionRoomID");

  virtual std::optional<LocationType> GetLocationType() const;
  virtual void SetLocationType(std::optional<LocationType> type);
  virtual LocationState GetLocationState() const;
  virtual void SetLocationState(LocationState state);
  virtual DateTime StartedTime() const;
  virtual void SetStartedTime(DateTime time);
  virtual DateTime EndTime() const;
  virtual void SetEndTime(DateTime time);
  virtual TimeSpan Duration() const;
  virtual void SetDuration(std::optional<TimeSpan> duration);  // Nothing leaves it as it is.
  virtual Vector2Int CharacterPosition() const;                // (-1, -1) when none is stored.
  virtual void SetCharacterPosition(Vector2Int cell);

  MODEL_VALUE(int, SpentEnergy, "spent_energy");
  MODEL_VALUE(int, EarnedCoins, "earned_coins");
  MODEL_VALUE(std::vector<std::string>, NewShopItems, "new_shop_items");
  MODEL_VALUE(int, Version, "version", -1);
  MODEL_VALUE(int, Counter, "counter");
  MODEL_VALUE(std::string, ClientVersion, "clientVersion");
  MODEL_PROPERTY(ParameterMap, Parameters, "parameters");

  MODEL_VALUE(std::string, ComplexityFinalUid, "complexity_final_uid");
  MODEL_VALUE(std::string, ComplexityFinal, "complexity_final");
  MODEL_VALUE(float, ResourceScale, "resource_scale");
  MODEL_VALUE(std::string, ComplexityEnergy, "complexity_energy");
  MODEL_VALUE(std::string, ComplexityEnergyUid, "complexity_energy_uid");
  MODEL_VALUE(std::string, ComplexityPayment, "complexity_payment");
  MODEL_VALUE(std::string, ComplexityPaymentUid, "complexity_payment_uid");

  // Made and initialised when the location has none yet.
  virtual Task<Ref<ILocationItemsModel>> GetLocationItemsModel() = 0;
  virtual Task<Ref<IRemovedLocationItemsModel>> GetRemovedLocationItemsModel() = 0;

  // Null when it has none; the removed items also until the items are initialised.
  virtual Ref<ILocationItemsModel> TryGetLocationItemsModel() const = 0;
  virtual Ref<IRemovedLocationItemsModel> TryGetRemovedLocationItemsModel() const = 0;

  // Leaves nothing of the location but its version and that state.
  virtual void Close(LocationState stateOnClose) = 0;

  // Removes the items and the progress of one run.
  virtual void Clear() = 0;

protected:
  ILocationModel(std::string uid, std::string modelPath, Ref<IPipe> pipe);

private:
  LocationState ReadState(std::string_view key) const;
  std::optional<std::string> ReadUnlessBlank(std::string_view key) const;

  std::string _uid;
};

// A location of the saved state.
class LocationModel final : public ILocationModel {
public:
  LocationModel(std::string uid, std::string modelPath, Ref<IMigrationPipe> pipe);

  // Once it is false, writes through this model and those below it are dropped.
  bool IsValid() const;
  void SetIsValid(bool isValid);

  ModelList CreateNestedModels() override;
  Task<Ref<ILocationItemsModel>> GetLocationItemsModel() override;
  Task<Ref<IRemovedLocationItemsModel>> GetRemovedLocationItemsModel() override;
  Ref<ILocationItemsModel> TryGetLocationItemsModel() const override { return _locationItemsModel; }
  Ref<IRemovedLocationItemsModel> TryGetRemovedLocationItemsModel() const override;
  void Close(LocationState stateOnClose) override;
  void Clear() override;

private:
  Task<> OnInitialized() override;
  void CreateItemsModel();
  void CreateRemovedItemsModel();

  Ref<ILocationItemsModel> _locationItemsModel;
  Ref<IRemovedLocationItemsModel> _removedLocationItemsModel;
};

}  // namespace Tidewell
