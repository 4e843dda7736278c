/*
 * Reads quest progress from the session and plays the opening wheat lesson through taps and drags
 * on the screen. The quest states decide which step is due, and nothing here sets them: a gesture
 * is made, then the state is read again. The newcomer's play runs the lesson once before its
 * rounds, then asks in each round whether a claim is due and, if so, goes through the quest
 * button. No state is kept here between calls.
 */
#include "tools/journey/steps/farming/lesson_and_quests.h"

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <map>
#include <ranges>
#include <regex>
#include <span>

#include "base/async/scope_guard.h"
#include "base/text/format.h"
#include "engine/assets/assets.h"
#include "engine/loop/engine.h"
#include "engine/render/screen.h"
#include "game/commerce/market/i_new_market_provider.h"
#include "game/commerce/market/market_slot.h"
#include "game/commerce/offers/i_offers_provider.h"
#include "game/commerce/offers/piggy_bank/piggy_bank_offer.h"
#include "game/commerce/offers/popups/base_offer_popup_model.h"
#include "game/commerce/shop/catalogue/shop_item_info.h"
#include "game/commerce/shop/catalogue/shop_items_module.h"
#include "game/commerce/shop/catalogue/shop_tab_info.h"
#include "game/core/collections/lists.h"
#include "game/core/global/global.h"
#include "game/core/session/session.h"
#include "game/core/time/i_time_service.h"
#include "game/core/timers/timer.h"
#include "game/economy/animals/yard_state_config.h"
#include "game/economy/consumables/configs/item_consumable_config.h"
#include "game/economy/consumables/consumable_info.h"
#include "game/economy/consumables/consumable_utility.h"
#include "game/economy/energy/cafeteria/energy_factory_model.h"
#include "game/economy/factories/factory_state_config.h"
#include "game/economy/fields/field_state_config.h"
#include "game/economy/levels/i_user_level_provider.h"
#include "game/economy/storage/storage_configs.h"
#include "game/economy/storage/storage_utility.h"
#include "game/location/camera/focus_camera_command.h"
#include "game/location_items/attachments/attachment.h"
#include "game/location_items/attachments/attachment_container.h"
#include "game/location_items/configs/base_location_item_config.h"
#include "game/location_items/contracts/contract_config.h"
#include "game/location_items/decorators/state_decorator.h"
#include "game/location_items/item/location_item.h"
#include "game/location_items/provider/i_location_items_provider.h"
#include "game/location_items/provider/location_items_utility.h"
#include "game/location_items/states/state.h"
#include "game/location_items/world/chest_state.h"
#include "game/location_items/world/repair_item_state.h"
#include "game/narrative/quests/i_quest.h"
#include "game/narrative/quests/i_quests_service.h"
#include "game/orders/commands/order_extensions.h"
#include "game/orders/provider/i_orders_provider.h"
#include "game/orders/state/i_order_state.h"
#include "game/profile/items/contract.h"
#include "game/profile/items/i_location_item_model.h"
#include "game/profile/service/i_profile_service.h"
#include "game/profile/state/state_messages.h"
#include "game/services/content/commands/config_commands.h"
#include "game/services/localization/localization_utility.h"
#include "game/ui/framework/service/ui_element_handler.h"
#include "game/ui/framework/service/ui_service.h"
#include "tools/journey/journey.h"
#include "tools/journey/journey_step.h"
#include "tools/journey/player.h"
#include "tools/journey/screen_search.h"
#include "tools/journey/steps/farming/on_the_map.h"

namespace Tidewell {

// Empty both when the session has no quest service and when the service does not know the uid, so
// a caller cannot tell the two apart.
std::optional<QuestState> LessonQuestState(const std::string& uid) {
  const auto quests = Session::Service::TryGet<IQuestsService>();
  const auto quest = quests ? QuestServiceExtensions::TryGetQuest(*quests, uid) : nullptr;
  return quest ? std::optional(quest->CurrentState()) : std::nullopt;
}

// An empty optional equals no state, so an unknown quest gives false here, and a negated call
// gives true for it.
bool LessonQuestIs(const std::string& uid, QuestState state) { return LessonQuestState(uid) == state; }

// Each loop looks at the screen again before every tap and has a fixed bound, so a popup that
// refuses to close cannot hold the play forever. When a bound runs out, the function goes on
// without an error.
void ClaimFromTheQuestButton() {
  Player::Wait(9s);
  Player::Tap("Quests/Button");
  Player::Wait(800ms);
  // The card of a finished quest says so; the others may stand above it.
  for (int card = 0; card < 4 && IsShown("BriefCard") && IsShown("\"Done!\""); ++card) {
    Player::Tap("\"Done!\"");
    Player::Wait(1s);
  }
  // The popup may open again on the quest that follows.
  for (int close = 0; close < 6 && IsShown("QuestPopupModel"); ++close) {
    // A gift that the claim brought opens over it once its flights have landed.
    const bool gift = IsShown("LevelUpPopupModel") || IsShown("ExperienceThresholdPopupModel");
    // A gift covers the quest popup's close control, so it is collected first. That uses up one of
    // the six passes: two gifts leave four for closing the popup.
    Player::Tap(gift ? "Collect" : "QuestPopupModel/Close");
    Player::Wait(800ms);
  }
  // A claim may bring the lesson's film, whose button comes after a while, or the farewell at the line's end.
  if (IsShown("TutorialMoviePopupModel")) {
    Player::Wait(3500ms);
    Player::Tap("TutorialMoviePopupModel/Ok");
    Player::Wait(800ms);
  }
  for (int speech = 0; speech < 4 && IsShown("DialogPopupModel"); ++speech) {
    Player::Tap("DialogPopupModel");
    Player::Wait(500ms);
  }
}

// A completed quest that is hidden from the panel does not count. Callers ask this first, since a
// claim begins with a wait of nine seconds even when nothing is there to take.
bool AQuestWaitsForAClaim() {
  const auto quests = Session::Service::TryGet<IQuestsService>();
  return quests && std::ranges::any_of(quests->Quests(), [](const Ref<IQuest>& quest) {
           return quest && quest->ShowInPanel() && quest->CurrentState() == QuestState::Completed;
         });
}

// Idle quests are left out. The separator depends on the text so far, so the first quest gets none
// and each later one is preceded by a comma.
std::string QuestLine() {
  std::string line;
  if (const auto quests = Session::Service::TryGet<IQuestsService>())
    for (const Ref<IQuest>& quest : quests->Quests())
      if (quest && quest->CurrentState() != QuestState::Idle)
        line += Format("{}{} {}", line.empty() ? "" : ", ", quest->Uid(), EnumName(quest->CurrentState()));
  return line.empty() ? "none" : line;
}

// The lesson counts as running until feed_hens is closed. If that quest is unknown, its empty
// state also differs from Closed, and any finished quest in the panel then gives true.
bool TheLessonWaitsForAClaim() {
  const auto quests = Session::Service::TryGet<IQuestsService>();
  return quests && LessonQuestState("feed_hens") != QuestState::Closed && AQuestWaitsForAClaim();
}

// Can be entered part-way: with sow_wheat completed it starts at the claim, with wait_wheat
// started at the wait for ripeness, and with harvest_wheat started that wait is already met and
// the cutting follows.
void PlayTheLesson() {
  if (!LessonQuestIs("sow_wheat", QuestState::Started) && !LessonQuestIs("sow_wheat", QuestState::Completed) &&
      !LessonQuestIs("wait_wheat", QuestState::Started) && !LessonQuestIs("harvest_wheat", QuestState::Started))
    return;
  if (LessonQuestIs("sow_wheat", QuestState::Started)) {
    Player::Tap(FieldTarget(1));
    Player::Drag({"Seed#1", FieldTarget(1), FieldTarget(2), FieldTarget(3)}, 120ms);
    // Any change from Started ends this wait, so the state is read afresh below, and the claim is
    // made only if the quest stands at Completed.
    Player::WaitUntil([] { return !LessonQuestIs("sow_wheat", QuestState::Started); },
                      [] { return "the lesson's sowing did not end"; });
  }
  if (LessonQuestIs("sow_wheat", QuestState::Completed)) ClaimFromTheQuestButton();
  Player::WaitUntil([] { return LessonQuestIs("harvest_wheat", QuestState::Started); },
                    [] { return "the lesson's wheat did not ripen"; }, 60s);
  Player::Wait(1s);
  Player::Tap(FieldTarget(1));
  // Passes over the same three fields that the sowing drag covered; the two lists must stay alike,
  // or sown wheat is left standing.
  Player::Drag({"SickleBubble/Slot", FieldTarget(1), FieldTarget(2), FieldTarget(3)}, 120ms);
  // The end of harvest_wheat is not checked here; the caller settles the rewards right afterwards.
  Player::Wait(1s);
}

}  // namespace Tidewell
