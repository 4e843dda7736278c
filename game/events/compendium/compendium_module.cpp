/*
 * Waits for the message that quests are loaded, then starts the configured quest if it is idle and
 * looks for the one to keep. The search follows the awaited start, so that a quest just started
 * can be found.
 */
#include "game/events/compendium/compendium_module.h"

#include <algorithm>

#include "game/core/log/log.h"
#include "game/core/session/session.h"
#include "game/events/locations/i_event_location_config.h"
#include "game/narrative/quests/i_quest.h"
#include "game/narrative/quests/i_quests_service.h"
#include "game/narrative/quests/quest_messages.h"

namespace Tidewell {

Task<> CompendiumModule::OnInitialize() {
  _disposable = Message::Quest::QuestsProviderLoadedMessage::Subscribe(this, &CompendiumModule::OnMessage, 0);
  return {};
}

void CompendiumModule::OnRelease() { _disposable = {}; }

void CompendiumModule::OnMessage() { CreateQuest().Forget(); }

Task<> CompendiumModule::CreateQuest() {
  const auto service = Session::Service::Get<IQuestsService>();
  const std::optional<QuestState> state = co_await service->GetQuestState(_questUid);
  // An empty state does not equal Idle, so it starts nothing.
  if (state == QuestState::Idle) co_await service->StartQuest(_questUid, false);

  const std::string& chainUid = _locationConfig->QuestChainUid();
  Ref<ICompendiumQuest> found;
  for (const auto& quest : _questsService->Quests()) {
    const auto compendium = As<ICompendiumQuest>(quest);
    if (!compendium) continue;
    // The uid or a shared chain is enough, and the first match in the list wins, even if a later
    // quest has the exact uid.
    if (compendium->Uid() == _questUid ||
        std::ranges::find(compendium->QuestChainUids(), chainUid) != compendium->QuestChainUids().end()) {
      found = compendium;
      break;
    }
  }
  // Set even when nothing matched, so a repeated message does not leave an old quest behind.
  _compendiumQuest = found;
  if (!found) Log::Error("Compendium quest for '" + chainUid + "' chain not found!", LogTag::Default);
}

}  // namespace Tidewell
