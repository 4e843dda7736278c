/*
 * Listens for changes to the player's consumables and, while recording is on, adds them to the
 * sums of one quest from the quest panel. The subscription is made once per run, and the handler
 * checks the switch on each message, so recording can be turned on and off without subscribing
 * again. The sums live in one map, which callers read and change through GetMeasureItems and which
 * can be exported as comma-separated lines.
 */
#include "game/cheats/measuring/measurements_service.h"

#include "base/bytes/files.h"
#include "base/text/format.h"
#include "game/core/files/data_folders.h"
#include "game/core/log/log.h"
#include "game/core/services/base_service.h"
#include "game/core/session/session.h"
#include "game/economy/consumables/configs/item_config.h"
#include "game/economy/consumables/consumable_messages.h"
#include "game/narrative/quests/i_quest.h"
#include "game/narrative/quests/i_quests_service.h"
#include "game/services/cheats/i_cheat_service.h"

namespace Tidewell {

std::string MeasureItem::ToString() const { return Format("{},{},{}", SpendEnergy, EarnEnergy, SpendGems); }

class MeasurementsService final : public BaseService, public IMeasurementsService {
public:
  static constexpr char ENERGY_UID[] = "energy";
  static constexpr char OXYGEN_UID[] = "oxygen";
  static constexpr char GEMS_UID[] = "diamond";

private:
  // Without the testers' tools nothing is ever recorded, and the messages are not even heard.
  Task<> OnRun() override {
    // The cheats are asked once per run: enabling them later does not start the listening.
    const auto cheats = Session::Service::TryGet<ICheatService>();
    if (cheats && cheats->IsCheatEnabled())
      _disposable = Message::Other::UpdateConsumables::Subscribe(
          this, [this](const Message::Other::UpdateConsumables& message) { OnConsumablesChanged(message); }, 0);
    return {};
  }

  void OnRelease() override {
    _measurements.clear();
    _disposable.Reset();
  }

  bool IsRecord() const override { return _isRecord; }
  void SetIsRecord(bool isRecord) override { _isRecord = isRecord; }
  Measurements& GetMeasureItems() override { return _measurements; }
  void Clear() override { _measurements.clear(); }

  void ExportMeasurements() override {
    std::string text;
    // There is no heading line, and an empty map gives an empty file. A quest "q1" with the sums
    // -3, 2 and 0 becomes "q1,-3,2,0".
    for (const auto& [questUid, item] : _measurements) text += questUid + "," + item.ToString() + "\n";
    const std::string path = PersistentDataUtility::Path() + "/measurements.csv";
    WriteFileAtomically(path, text);
    Log::Info("Measurements saved in '" + path + "'");
  }

  void OnConsumablesChanged(const Message::Other::UpdateConsumables& message) {
    if (!_isRecord) return;
    const auto quests = Session::Service::TryGet<IQuestsService>();
    if (!quests) return;
    Ref<IQuest> current;
    // The loop does not stop at the first match: with several quests in the panel, the last one
    // listed gets the whole change.
    for (const Ref<IQuest>& quest : quests->Quests())
      if (quest && quest->ShowInPanel()) current = quest;
    if (!current) return;
    MeasureItem item = _measurements.contains(current->Uid()) ? _measurements.at(current->Uid()) : MeasureItem{};
    for (const auto& change : message.Consumables) {
      if (!change.Config) continue;
      const std::string& uid = change.Config->Uid();
      const int delta = change.CurrentCount - change.PreviousCount;
      // Energy going from 10 to 7 adds -3 to SpendEnergy; oxygen going from 2 to 4 adds 2 to
      // EarnEnergy. Diamonds count only when they fall, so 5 to 9 leaves SpendGems alone.
      if (uid == ENERGY_UID || uid == OXYGEN_UID)
        (delta >= 1 ? item.EarnEnergy : item.SpendEnergy) += delta;
      else if (uid == GEMS_UID && delta < 0)
        item.SpendGems += delta;
    }
    // Written back even when no change matched, so a quest can be listed with three zeros.
    _measurements[current->Uid()] = item;
  }

  Measurements _measurements;
  Subscription _disposable;
  bool _isRecord = false;

  STORED(MeasurementsService, BaseService);
};

REGISTER_STORED(MeasurementsService);

}  // namespace Tidewell
