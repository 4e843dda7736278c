/*
 * Reads, writes and removes a location item in the form of the legacy records. Reads and
 * inspections first check the uid in the stored record, and an item that has none, or a skipped
 * one, shows as nothing. A write converts the model with the migration data of its config and does
 * the same for its parts. While the session has an IPlayerProfileProvider, writes and removals do
 * nothing.
 */
#include "game/core/session/session.h"
#include "game/location_items/configs/base_location_item_config.h"
#include "game/profile/items/location_item_model.h"
#include "game/profile/items/old_location_item_model.h"
#include "game/profile/migration/items/location_item_migration_data.h"
#include "game/profile/migration/migration_model.h"
#include "game/profile/migration/overriders/value_overrider.h"
#include "game/profile/pipes/pipe_utility.h"
#include "game/profile/service/model_sources.h"

namespace Tidewell {

// Stores an item as legacy records: its own, and beside it one for each of its parts.
class LocationItemValueOverrider final : public BaseValueOverrider {
  std::optional<Json> Read(const OverriddenValue& place, const std::type_info& askedType) const override {
    if (!IsKnownItem(place)) return std::nullopt;
    return BaseValueOverrider::Read(place, askedType);
  }

  void Inspect(const OverriddenValue& place, const std::type_info& askedType,
               const std::function<void(const Json*)>& look) const override {
    // A known item is shown where it lies, which is right only as long as Read returns the stored
    // record unchanged.
    if (IsKnownItem(place))
      InspectStored(place, askedType, look);
    else
      look(nullptr);
  }

  void Write(const OverriddenValue& place, const PipeValue& value) const override {
    const auto model = As<LocationItemModel>(value.Record);
    if (!model || IsVisiting()) return;
    const auto config = place.MigrationModel->TryGetLocationItemConfig(model->uid);
    if (!config) return;

    const auto migrationData = config->GetLocationItemMigrationData();
    place.Pipe->Write(place.LegacyPath, MigrateTo(*migrationData, model));
    for (const auto& part : model->SubModels()) {
      // Marked before the conversion, so that MigrateTo gets the part with the mark set. Parts
      // share the whole item's migration data; no config is looked up for their own uids.
      part->IsSubModel = true;
      // Parts are stored as siblings: for an item at "a.items.12", the part with id 13 goes to
      // "a.items.13".
      const std::string path = PipeUtility::ParentOf(place.LegacyPath) + "." + std::to_string(part->ItemId());
      place.Pipe->Write(path, MigrateTo(*migrationData, part));
    }
  }

  void Remove(const OverriddenValue& place) const override {
    if (!IsVisiting()) BaseValueOverrider::Remove(place);
  }

  // An item of a kind that the content no longer has reads as nothing.
  static bool IsKnownItem(const OverriddenValue& place) {
    const auto uid = place.Pipe->Read<std::string>(place.LegacyPath + ".uid");
    // Null comes back only for a skipped uid; a uid without a config gets the placeholder, so its
    // item still counts as known.
    return !uid.empty() && place.MigrationModel->TryGetLocationItemConfig(uid);
  }

  static bool IsVisiting() { return Session::Provider::TryGet<IPlayerProfileProvider>() != nullptr; }

  static Ref<OldLocationItemModel> MigrateTo(IBaseLocationItemMigrationData& migrationData,
                                             const Ref<LocationItemModel>& model) {
    auto legacy = migrationData.MigrateTo(model);
    // Copied last, so the model's common values win over what the conversion put in the same
    // fields.
    legacy->CopyCommonValuesFrom(*model);
    return legacy;
  }

  STORED(LocationItemValueOverrider, Object);
};

REGISTER_STORED(LocationItemValueOverrider);

}  // namespace Tidewell
