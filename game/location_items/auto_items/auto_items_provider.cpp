/*
 * Adds items to free cells according to the groups of the player's level. A frame handler sleeps
 * until the next check is due, then compares each group's saved timestamp with the clock and its
 * item count with the limit. The elapsed delays decide how many items are missing, which also
 * covers time spent away. Cells just chosen are remembered until the item's creation is announced,
 * so that a later group or check does not choose them again.
 */
#include "game/location_items/auto_items/auto_items_provider.h"

#include <algorithm>

#include "base/text/format.h"
#include "game/core/application/application_utility.h"
#include "game/core/collections/random_picks.h"
#include "game/core/log/log.h"
#include "game/core/session/session.h"
#include "game/core/time/i_time_service.h"
#include "game/economy/levels/i_user_level_provider.h"
#include "game/location/grid/location_grid.h"
#include "game/location_items/auto_items/auto_items_config.h"
#include "game/location_items/commands/create_item_commands.h"
#include "game/location_items/configs/location_item_config.h"
#include "game/location_items/item/location_item_messages.h"
#include "game/location_items/placement/placement_preview.h"
#include "game/location_items/provider/i_location_items_provider.h"
#include "game/profile/items/i_location_item_model.h"
#include "game/profile/locations/auto_generator_model.h"
#include "game/profile/models/update_model_command.h"

namespace Tidewell {

REGISTER_STORED(AutoItemsProvider);

Ref<AutoItemsConfig> AutoItemsProvider::GetItemsConfigForLevel(int level) const {
  for (const auto& config : _levelItemConfigs)
    if (config->Level() == level) return config;
  // Null when there are no configs at all, which Update treats like a level without groups.
  return _levelItemConfigs.empty() ? nullptr : _levelItemConfigs.back();
}

Task<> AutoItemsProvider::OnRun() {
  using Message::LocationItem::Created;
  for (const auto& config : _levelItemConfigs)
    if (GetItemsConfigForLevel(config->Level()) != config)
      throw Error(Format("The automatic items of level {} are listed twice.", config->Level()));

  _locationItemProvider = co_await Session::Provider::RunAndGet<ILocationItemsProvider>();
  _nextUpdateTime = ITimeService::Now();
  _subscriptions += ApplicationUtility::FrameEvent().Subscribe(this, &AutoItemsProvider::Update);
  _subscriptions += Created::Subscribe(
      this, [this](const Created& created) { std::erase(_pickedCells, created.LocationItemModel->AxialPosition()); });
}

void AutoItemsProvider::OnRelease() {
  _subscriptions.Clear();
  _locationItemProvider = nullptr;
}

void AutoItemsProvider::Update() {
  const DateTime now = ITimeService::Now();
  if (now < _nextUpdateTime) return;
  // Set before the work, so that a level without groups is looked at once a second and not on each
  // frame.
  _nextUpdateTime = now + 1s;
  const auto config = GetItemsConfigForLevel(Session::Provider::Get<IUserLevelProvider>()->LevelCount());

  // A level without groups is looked at again, since the next level may have some.
  if (!config || config->Items().empty()) return;
  DateTime next = DateTime::Max();
  for (const LevelAutoItems& group : config->Items()) next = std::min(next, UpdateGroup(group, now));
  // The earliest due time wins, but not sooner than a second from now. A full group answers with a
  // time already past and is therefore checked every second.
  _nextUpdateTime = std::max(_nextUpdateTime, next);
}

// Answers when the group was, or will be, due.
DateTime AutoItemsProvider::UpdateGroup(const LevelAutoItems& group, DateTime now) {
  const DateTime last = ProfileServiceUtility::GetModel<IAutoGeneratorModel>()->GetTimestamp(group.AutoItemType());
  // Raises an earlier timestamp to the epoch; the huge number of delays since then is cut down to
  // the room left.
  const DateTime since = std::max(last, DateTime::UnixEpoch());
  const DateTime due = since + group.Delay();
  if (now < due) return due;

  // May fall below zero when the map holds more than the limit; nothing is created then.
  int64_t room = group.MaxObjects();
  for (const auto& config : group.AutoItems())
    room -= std::ssize(_locationItemProvider->TryGetLocationItems(config->Uid()));
  if (room > 0)
    CreateAutoItems(group, static_cast<int>(std::min(room, (now - since) / std::max(group.Delay(), 1s))), now);
  return due;
}

void AutoItemsProvider::CreateAutoItems(const LevelAutoItems& group, int count, DateTime now) {
  Log::Info(Format("[{0}] CreateAutoItems {1}: UpdateAutoGeneratorCommand {2} {3}", "AutoItemsProvider", count,
                   group.AutoItemType(), now.ToText()));
  const Ref<ILocationGrid> grid = Placement::Grid();
  std::vector<Vector2Int> free = grid->GetAxialPositions(group.GetCellMask());
  std::erase_if(free, [&](Vector2Int cell) {
    return grid->HasCellMask(cell, TownLocationCellMask::LocationItem) || std::ranges::count(_pickedCells, cell) > 0;
  });
  // Ends early when the free cells run out; erasing the picked one keeps two items of this batch
  // apart.
  for (; count > 0 && !free.empty(); --count) {
    const Vector2Int cell = GetRandomItem(free);
    std::erase(free, cell);
    CreateAutoItem(group, cell);
  }
  // Stamps the time of this check even if no cell was free, so the next delay counts from here.
  // The lambda copies the name and the time and does not depend on the group.
  const auto stamp = [type = group.AutoItemType(), now](auto model) { model->UpdateTimestamp(type, now); };
  UpdateModelCommand<IAutoGeneratorModel>(stamp).Execute().Forget();
}

void AutoItemsProvider::CreateAutoItem(const LevelAutoItems& group, Vector2Int cell) {
  const Ref<LocationItemConfig> config = GetRandomItem(group.AutoItems());
  Log::Info(Format("[{0}] CreateLocationItemCommand: {1} {2},{3}", "AutoItemsProvider", config->Uid(), cell.X, cell.Y));
  // Noted before the command starts, because the Created message that erases the cell must find it
  // there. An entry added afterwards could stay and block the cell.
  _pickedCells.push_back(cell);
  CreateLocationItemCommand{.Context = GetContext(), .Config = config, .AxialPosition = cell}.Execute().Forget();
}

}  // namespace Tidewell
