/*
 * Maps the root of a player's stored state to typed properties, so that the rest of the game need
 * not handle raw keys. Reads and writes go through the pipe given to the constructor, the one that
 * StateModule builds. Most values pair a C++ name with a stored key. Entries whose key or type is
 * chosen by the caller go through templates that build the path at the call. IStateModel can't be
 * made on its own, as its constructor is protected; StateModel is the concrete root and adds the
 * nested models and the first migration step.
 */
#pragma once

#include <map>

#include "game/profile/models/base_model.h"
#include "game/profile/models/model_property.h"
#include "game/profile/state/ad_state_model.h"
#include "game/profile/state/consumptions.h"
#include "game/profile/state/player_id.h"

namespace Tidewell {

// The values at the root of a player's state. Times that are plain numbers are server seconds.
class IStateModel : public BaseModel, public IModelContainer {
public:
  // The string is the key in the stored document and often differs from the C++ name, here
  // CurrentId and "_id". A changed key would leave values saved under the old one unread.
  // StateObjectWrapper removes several of these members by the same raw keys, so the two must
  // change together.
  MODEL_PROPERTY(std::string, CurrentId, "_id");
  MODEL_PROPERTY(std::string, FirstName, "firstName");
  MODEL_PROPERTY(std::string, RedirectedTo, "redirectedTo");
  MODEL_PROPERTY(std::string, RedirectedFrom, "redirectedFrom");
  MODEL_PROPERTY(std::string, AppleId, "appleID");
  MODEL_PROPERTY(std::string, CurrentDeviceId, "currentDeviceID");
  MODEL_PROPERTY(std::string, KwlAnalyticsIdentifier, "kwl_analytics_id");

  // The ids seen on this player's devices; a setter stores a copy of what it is given.
  using KnownIds = std::vector<std::string>;
  // Written out by hand where the other values use MODEL_PROPERTY: the getter hands out a
  // reference to a const list, so a caller can't alter the stored ids through it and must go
  // through the setter.
  Ref<const KnownIds> KnownUserIds() const { return _knownUserIds.GetValue(Pipe()); }
  void SetKnownUserIds(std::optional<KnownIds> ids) { _knownUserIds.SetValue(Pipe(), std::move(ids)); }
  Ref<const KnownIds> KnownDeviceIds() const { return _knownDeviceIds.GetValue(Pipe()); }
  void SetKnownDeviceIds(std::optional<KnownIds> ids) { _knownDeviceIds.SetValue(Pipe(), std::move(ids)); }

  MODEL_PROPERTY(uint32_t, RegistrationDate, "regDate");
  MODEL_PROPERTY(uint32_t, AbTest, "abTest");
  MODEL_PROPERTY(std::string, AdjustCampaign, "adjustCampaign");

  MODEL_PROPERTY(std::string, CurrentVersion, "currentVersion");
  MODEL_PROPERTY(std::string, PreviousSessionVersion, "previousSessionVersion");
  MODEL_PROPERTY(uint32_t, SessionTime, "sessionTime");
  MODEL_PROPERTY(int64_t, TimeLapse, "timeLapse");
  MODEL_PROPERTY(bool, MigrationCompleted, "migrationCompleted");
  MODEL_PROPERTY(bool, Cheater, "cheater");
  MODEL_PROPERTY(std::string, CheaterReason, "cheaterReason");
  MODEL_PROPERTY(bool, IsCheatEnabled, "cheatEnabled");

  MODEL_PROPERTY(std::string, Locale, "locale");
  MODEL_PROPERTY(bool, MusicOn, "musicOn", true);
  // Name and key differ here: EffectsOn is stored as "soundOn".
  MODEL_PROPERTY(bool, EffectsOn, "soundOn", true);

  MODEL_PROPERTY(int64_t, NeighborhoodId, "neighborhoodID");
  MODEL_PROPERTY(int64_t, OldNeighborhoodId, "oldNeighborhoodID");
  MODEL_PROPERTY(int64_t, NeighborhoodJoinTime, "neighborhoodJoinTime");
  MODEL_PROPERTY(int64_t, RequestedNeighborhoodId, "requestedNeighborhoodID");
  MODEL_PROPERTY(int, NeighborhoodQuitCount, "neighborhoodQuitCount");
  MODEL_PROPERTY(int64_t, NeighborhoodQuitTimeLast, "neighborhoodQuitTimeLast");
  MODEL_PROPERTY(int64_t, NeighborhoodQuitTimeFirst, "neighborhoodQuitTimeFirst");
  MODEL_PROPERTY(int, NeighborHelps, "neighborHelps");
  // A DateTime, unlike the plain second counts of the join and quit times around it, so the two
  // kinds can't be compared without converting one.
  MODEL_PROPERTY(DateTime, NeighborhoodRequestEndTime, "nbRequestEndTime");
  MODEL_PROPERTY(uint32_t, LastReadMessageTime, "lastReadMessageTime");

  // The purchase values share the "realSpent" prefix in the document, and the C++ names tell them
  // apart: the bare "realSpent" is the total, "realSpentLast" the last price, "realSpentMax" the
  // highest and "realSpentTimes" the count.
  MODEL_PROPERTY(uint32_t, LastPurchaseDate, "realSpentDate");
  MODEL_PROPERTY(uint32_t, LastPurchasePrice, "realSpentLast");
  MODEL_PROPERTY(uint32_t, MaxPurchasePrice, "realSpentMax");
  MODEL_PROPERTY(uint32_t, PurchaseCount, "realSpentTimes");
  MODEL_PROPERTY(uint32_t, AcquisitionTotalCost, "realSpent");
  MODEL_PROPERTY(std::vector<DiamondConsumption>, DiamondConsumptions, "diamondsSpentByDate");
  MODEL_PROPERTY(std::vector<RealCurrencyConsumption>, RealCurrencyConsumptions, "realSpentByDate");
  MODEL_PROPERTY(std::string, LastStoredPurchaseId, "last_stored_purchase_id");
  MODEL_PROPERTY(std::vector<std::string>, SeenBankDiamondBundles, "bank_diamonds_bundle_seen");
  MODEL_PROPERTY(std::vector<std::string>, SeenBankCoinBundles, "bank_coins_bundle_seen");
  MODEL_PROPERTY(bool, FreeEnergyPackBought, "freeEnergyPackBought");
  // The type is written with its full namespace because the property has the same name; inside the
  // class the bare name would mean the member.
  MODEL_PROPERTY(::Tidewell::AdStateModel, AdStateModel, "video_ad");
  MODEL_PROPERTY(int, ChargerRewardedIndex, "cRewarded");

  MODEL_PROPERTY(DateTime, EnergyLastUpdateTime, "energyLastUpdateTime");
  MODEL_PROPERTY(DateTime, OxygenLastUpdateTime, "oxygenLastUpdateTime");
  MODEL_PROPERTY(std::vector<int>, OpenRegions, "open_regions");
  MODEL_PROPERTY(bool, MoverUsed, "moverUsed");
  MODEL_PROPERTY(bool, UnderwaterBombTutorSeen, "underwaterBombTutorSeen");
  MODEL_PROPERTY(bool, FishQuestPreviouslyStarted, "fishQuestPreviouslyStarted");

  // A new model of the beach orders over that customer's record; null when there is no record.
  template <class Meta>
  Ref<Meta> BeachGirlMetadata() const {
    return ModelIfStored<Meta>("beach_girl");
  }
  template <class Meta>
  Ref<Meta> BeachGuyMetadata() const {
    return ModelIfStored<Meta>("beach_guy");
  }
  // Takes the raw record, while the getter wraps it in the caller's model type. Both must use the
  // same key, or the getter won't find what was written.
  void SetBeachGirlMetadata(const Json& record) { Write("beach_girl", record); }
  void SetBeachGuyMetadata(const Json& record) { Write("beach_guy", record); }

  // The caller's key is put below "persistentData", so that "tips" is read at
  // "persistentData.tips" and can't collide with a root value of the same name. Nothing here
  // records the type: read a key with the T it was written with.
  template <class T>
  std::optional<T> TryGetPersistentData(const std::string& key) const {
    return Pipe()->TryRead<T>("persistentData." + key);
  }
  template <class T>
  void SetPersistentData(const std::string& key, const T& value) {
    Write("persistentData." + key, value);
  }

  // From payment id to product id.
  std::map<std::string, std::string> GetPurchases() const;
  void AddPurchase(const std::string& paymentId, const std::string& productId);

  PlayerId GetPlayerId() const;

  // Straight from the document, so they work before the consumables model has been made.
  int GetRawLevelCount() const;
  int GetRawExperience() const;

protected:
  // Protected, so that only a derived class such as StateModel can be constructed.
  explicit IStateModel(Ref<IPipe> pipe);

private:
  // Mutable because the const getters above work on these members.
  mutable ModelProperty<KnownIds> _knownUserIds{PathOf("known_user_ids")};
  mutable ModelProperty<KnownIds> _knownDeviceIds{PathOf("known_devices_ids")};

  // Checks the path first, so that a caller can tell a missing record from an empty one by the
  // null. Model needs a constructor that takes the key and the pipe; it shares this model's pipe,
  // so its reads and writes reach the same document. Each call makes another model, so keep the
  // result if it is needed more than once.
  template <class Model>
  Ref<Model> ModelIfStored(const std::string& key) const {
    return Pipe()->IsPathExist(key) ? New<Model>(key, Pipe()) : nullptr;
  }
};

// The root model, below which the features hang their own.
class StateModel final : public IStateModel {
public:
  explicit StateModel(Ref<IPipe> pipe) : IStateModel(std::move(pipe)) {}

  ModelList CreateNestedModels() override;

private:
  Task<> OnInitializeFirstTimeMigration() override;
};

}  // namespace Tidewell
