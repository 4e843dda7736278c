/*
 * Turns a stored item record into the game's model and back, guided by the migration tables of the
 * item's config. Initialize has to come first, because all settings are read through the config.
 * Reading takes either the reset path or the tables; the derived kinds call the base conversion
 * and then add their own part, unless it returned null. Writing prefers the legacy uid and state
 * that the model itself carries, and searches the tables otherwise.
 */
#include "game/profile/migration/items/location_item_migration_data.h"

#include <algorithm>

#include "base/events/bind.h"
#include "base/text/format.h"
#include "engine/loop/engine.h"
#include "game/core/log/log.h"
#include "game/core/version/version_utility.h"
#include "game/location_items/configs/base_location_item_config.h"
#include "game/profile/items/location_item_model.h"
#include "game/profile/items/old_location_item_model.h"
#include "game/profile/service/i_profile_service.h"

namespace Tidewell {
namespace {

// The order of the table matters, since the first match wins. The pointer leads into the config's
// own list, so it must not outlive the config.
template <class Test>
const ObjectMigration* FirstObjectMigration(const MigrationLocationItemDataConfig& settings, Test test) {
  const auto found = std::ranges::find_if(settings.ObjectMigrations(), test);
  return found == settings.ObjectMigrations().end() ? nullptr : &*found;
}

// 0 means not set: FixedOr(12, 7) is 12 and FixedOr(0, 7) is 7. A fixed coordinate of 0 can
// therefore not be configured.
int FixedOr(int fixed, int own) { return fixed != 0 ? fixed : own; }

// The version that the profile was last played with, as the first session of this run found it.
struct VersionOfPreviousSession final : EngineModule {
  SemanticVersion Version = VersionUtility::ParseFromString(ProfileServiceUtility::Service()->PreviousSessionVersion());
};

}  // namespace

void BaseLocationItemMigrationData::Initialize(const Ref<BaseLocationItemConfig>& config,
                                               Ref<ISkipMigrationUidsConfig> skipConfig) {
  _config = config;
  _skipMigrationUidsConfig = std::move(skipConfig);
}

// The config is held weakly, so it must still be alive here. MigrateFrom tests that before it
// touches the settings.
const MigrationLocationItemDataConfig& BaseLocationItemMigrationData::Settings() const { return _config->Migration(); }

// A zero reset version turns the reset off. With 2.5.0, a profile last played with 2.4.9 is reset
// and one last played with 2.5.0 is not.
bool BaseLocationItemMigrationData::NeedsReset() const {
  const SemanticVersion& resetVersion = Settings().ResetVersion();
  return resetVersion != SemanticVersion::Zero() && Engine::Module<VersionOfPreviousSession>().Version < resetVersion;
}

Ref<LocationItemModel> BaseLocationItemMigrationData::MigrateFrom(uint32_t itemId,
                                                                  const Ref<OldLocationItemModel>& legacy,
                                                                  const Ref<IPipe>&) {
  if (!_config) {
    Log::Error(
        Format("[{0}] Migration data is not in initialized state or config-'{1}' is missing!", itemId, legacy->Uid()));
    return nullptr;
  }
  if (NeedsReset()) return GetResetLocationItemModel(legacy);

  auto model = New<LocationItemModel>(itemId);
  model->uid = _config->Uid();
  model->state = legacy->State;
  model->SetAxialPosition({legacy->Column, legacy->Row});
  model->currentOrderIndex = legacy->CurrentOrderIndex;

  // Uid and state must match in the same entry, so one legacy uid may be spread over several
  // entries that each cover some of its states.
  const ObjectMigration* const object = FirstObjectMigration(Settings(), [&](const ObjectMigration& entry) {
    return entry.From == legacy->Uid() && entry.FindFrom(legacy->State);
  });
  // Without an entry the stored state and cell stand, under the config's uid.
  if (!object) return model;

  const StateMigration& state = *object->FindFrom(legacy->State);
  if (state.To.empty()) return nullptr;
  ApplyTables(*model, *object, state);
  return model;
}

void BaseLocationItemMigrationData::ApplyTables(LocationItemModel& model, const ObjectMigration& object,
                                                const StateMigration& state) {
  // A part goes by its legacy uid, as the parts of one config would otherwise all end up with the
  // config's uid.
  if (!object.UnionParentUid.empty()) model.uid = object.From;
  model.state = state.To;
  model.SetAxialPosition({FixedOr(Settings().Column(), model.col), FixedOr(Settings().Row(), model.row)});
  model.isParent = object.IsUnionParent;
  model.parentUid = object.IsUnionParent ? "" : object.UnionParentUid;
  // Kept so that MigrateUidTo can store the item under the uid it came from, ahead of any entry
  // marked as default.
  model.SetFlashUid(object.From);
  model.CreateUnionParentModel = Bind(this, &BaseLocationItemMigrationData::CreateUnionSuperModel);
}

// Builds the item from the settings: the cell is the fixed one even where it is 0, and the record
// supplies only the state to look up. The derived kinds still add the record's contracts, and
// orders where they have them, to the result.
Ref<LocationItemModel> BaseLocationItemMigrationData::GetResetLocationItemModel(
    const Ref<OldLocationItemModel>& legacy) {
  auto model = New<LocationItemModel>();
  model->uid = _config->Uid();
  model->SetAxialPosition({Settings().Column(), Settings().Row()});
  model->CreateUnionParentModel = Bind(this, &BaseLocationItemMigrationData::CreateUnionSuperModel);

  // Searched by the config's uid, not the record's. A state that the entry does not list leaves
  // the new model's own default, and an empty target does not drop the item here.
  if (const auto* object =
          FirstObjectMigration(Settings(), [&](const auto& entry) { return entry.From == model->uid; })) {
    if (const StateMigration* state = object->FindFrom(legacy->State)) model->state = state->To;
    model->isParent = object->IsUnionParent;
    model->parentUid = object->UnionParentUid;
  }
  return model;
}

// The part's state is looked up in the parent's own table. If it is not listed there, or has no
// target, the parent gets DefaultParentState.
Ref<LocationItemModel> BaseLocationItemMigrationData::CreateUnionSuperModel(const std::string& subModelState) {
  const ObjectMigration* const object = FirstObjectMigration(Settings(), &ObjectMigration::IsUnionParent);
  if (!object) return nullptr;

  auto parent = New<LocationItemModel>();
  parent->uid = object->From;
  parent->SetAxialPosition({Settings().Column(), Settings().Row()});
  const StateMigration* const state = object->FindFrom(subModelState);
  parent->state = state && !state->To.empty() ? state->To : object->DefaultParentState;
  return parent;
}

Ref<OldLocationItemModel> BaseLocationItemMigrationData::MigrateTo(const Ref<LocationItemModel>& model) {
  auto legacy = New<OldLocationItemModel>();
  legacy->SetUid(MigrateUidTo(*model));
  // The fixed legacy cell is meant for the item as a whole; a part is stored at its own cell.
  legacy->Column = model->IsSubModel ? model->col : FixedOr(Settings().FlashColumn(), model->col);
  legacy->Row = model->IsSubModel ? model->row : FixedOr(Settings().FlashRow(), model->row);
  legacy->CurrentOrderIndex = model->currentOrderIndex;

  // The table is read backwards here. When legacy states a and b both became x, x is written as a
  // if a comes first; a legacy state carried by the model overrides that below.
  const ObjectMigration* const object = FirstObjectMigration(
      Settings(), [&](const ObjectMigration& entry) { return entry.From == model->uid && entry.FindTo(model->state); });
  legacy->State = object ? object->FindTo(model->state)->From : model->state;
  if (!model->FlashState().empty()) legacy->State = model->FlashState();
  return legacy;
}

// The first source that yields a uid wins. A default entry comes before an entry for the model's
// own uid, then one that merely produces its state; with no match at all the uid is stored
// unchanged.
std::string BaseLocationItemMigrationData::MigrateUidTo(const LocationItemModel& model) const {
  if (!model.FlashUid().empty()) return model.FlashUid();

  const ObjectMigration* object = FirstObjectMigration(Settings(), &ObjectMigration::IsDefault);
  if (!object) object = FirstObjectMigration(Settings(), [&](const auto& entry) { return entry.From == model.uid; });
  if (!object) object = FirstObjectMigration(Settings(), [&](const auto& entry) { return entry.FindTo(model.state); });
  return object ? object->From : model.uid;
}

std::optional<std::string> BaseLocationItemMigrationData::TryMigrateLocationItemState(
    const std::string& obsoleteUid, const std::string& obsoleteState) const {
  const auto* object = FirstObjectMigration(Settings(), [&](const auto& entry) { return entry.From == obsoleteUid; });
  if (!object) {
    Log::Error(Format("ObjectMigration for \"obsoleteUid: {}\" is not found!", obsoleteUid));
    return std::nullopt;
  }
  // An empty string is an answer too: the table drops that state. Only nullopt, which is logged,
  // means that the table has no entry.
  if (const StateMigration* state = object->FindFrom(obsoleteState)) return state->To;
  Log::Error(
      Format("StateMigration for \"obsoleteUid: {}, obsoleteState: {}\" is not found!", obsoleteUid, obsoleteState));
  return std::nullopt;
}

Ref<LocationItemModel> LocationItemMigrationData::MigrateFrom(uint32_t itemId, const Ref<OldLocationItemModel>& legacy,
                                                              const Ref<IPipe>& pipe) {
  auto model = BaseLocationItemMigrationData::MigrateFrom(itemId, legacy, pipe);
  // A dropped item takes its contracts with it.
  if (model) MigrateContractsFrom(*legacy, model);
  return model;
}

Ref<OldLocationItemModel> LocationItemMigrationData::MigrateTo(const Ref<LocationItemModel>& model) {
  auto legacy = BaseLocationItemMigrationData::MigrateTo(model);
  MigrateContractsTo(*legacy, *model);
  return legacy;
}

Ref<LocationItemModel> DummyLocationItemMigrationData::MigrateFrom(uint32_t itemId,
                                                                   const Ref<OldLocationItemModel>& legacy,
                                                                   const Ref<IPipe>& pipe) {
  auto model = LocationItemMigrationData::MigrateFrom(itemId, legacy, pipe);
  // Done last, because the base conversion has already set a uid of its own choice; state, cell
  // and contracts stay as converted.
  if (model) model->uid = legacy->Uid();
  return model;
}

}  // namespace Tidewell
