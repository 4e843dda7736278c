/*
 * Names the localised texts of the game without holding any of the texts. A complete key from Keys
 * can be used as it stands, a mask first needs its uid filled in by GetKey, and Tags names the
 * values that are put into a text afterwards. GetSkinKey chooses between fixed keys and a mask for
 * its item. Keys, masks and tags are all plain character arrays, so the compiler does not notice
 * when one is passed in place of another.
 */
#pragma once

#include <string>
#include <string_view>

#include "base/text/format.h"

namespace Tidewell::Global::Localization {

namespace Keys {
// The constant's name does not determine its text, since an underscore in the name can stand for a
// dot or for an underscore. Look the text up here instead of deriving it.
inline constexpr char CONTRACT_CHEST_OPENING[] = "contract.chest.opening";
inline constexpr char CONTRACT_REQUIRE[] = "contract.require";
inline constexpr char TUNNEL_WAITING_FOR_CUSTOMER[] = "tunnel.waiting_for_customer";
// This text begins with that of POPUP_DAILY_GIFT_PLAY and is itself the beginning of the next one,
// so these keys have to be matched whole and not by prefix.
inline constexpr char POPUP_DAILY_GIFT_PLAY_AGAIN[] = "popup.daily_gift.play_again";
inline constexpr char POPUP_DAILY_GIFT_PLAY_AGAIN_FOR_FREE[] = "popup.daily_gift.play_again_for_free";
inline constexpr char POPUP_DAILY_GIFT_PLAY[] = "popup.daily_gift.play";
inline constexpr char BEACH_TASTY[] = "beach.tasty";
inline constexpr char BEACH_NEXT[] = "beach.next";
inline constexpr char BEACH_EATING[] = "beach.eating";
// Masks has a BEACH_LAST_ORDER as well. Filled with "beach", that one gives
// "beach.last_order.text", which is a different key from this "beach.last_order".
inline constexpr char BEACH_LAST_ORDER[] = "beach.last_order";
// The chat keys have two roots: the system messages start with "chat.system.", while the ones that
// follow start with "clans.chat.".
inline constexpr char CHAT_SYSTEM_NEIGHBORHOOD_CREATE[] = "chat.system.neighborhood.create";
inline constexpr char CHAT_SYSTEM_NEIGHBORHOOD_JOINED[] = "chat.system.neighborhood.joined";
inline constexpr char CHAT_SYSTEM_NEIGHBORHOOD_QUIT[] = "chat.system.neighborhood.quit";
inline constexpr char CHAT_SYSTEM_NEIGHBORHOOD_REQUEST_JOIN[] = "chat.system.neighborhood.request_join";
inline constexpr char CHAT_SYSTEM_REGATTA_STARTED[] = "chat.system.regatta.started";
inline constexpr char CLANS_CHAT_YOU[] = "clans.chat.you";
inline constexpr char CLANS_CHAT_MESSAGE_REQUESTING[] = "clans.chat.message.requesting";
inline constexpr char CLANS_CHAT_PLAYER_ADDED[] = "clans.chat.player_added";
inline constexpr char CLANS_CHAT_KICKED[] = "clans.chat.kicked";
inline constexpr char CLANS_CHAT_NICK_CHANGED[] = "clans.chat.nick_changed";
inline constexpr char CLANS_CHAT_COLLECT_AFTER[] = "clans.chat.collect.after";
inline constexpr char CLANS_CHAT_REQUEST_YOU_HAVE[] = "clans.chat.request.you_have";
inline constexpr char CLANS_CHAT_MESSAGE_JOINREQUEST[] = "clans.chat.message.joinrequest";
inline constexpr char CLANS_CHAT_JOIN_ACCEPTED[] = "clans.chat.join_accepted";
inline constexpr char CLANS_MEMBER_VISIT[] = "clans.member.visit";
inline constexpr char CLANS_MEMBER_KICK[] = "clans.member.kick";
// The three role keys are named after the role that is moved to, all under "clans.member.".
inline constexpr char CLANS_MEMBER_TO_ELDER[] = "clans.member.to_elder";
inline constexpr char CLANS_MEMBER_TO_LEADER[] = "clans.member.to_leader";
// Easily confused with CLANS_ELDER_TO_MEMBER, which is the separate key "clans.elder.to_member".
inline constexpr char CLANS_MEMBER_TO_MEMBER[] = "clans.member.to_member";
inline constexpr char CLANS_JOIN_LOW_LEVEL[] = "clans.join.low_level";
inline constexpr char CLANS_JOIN_FULL[] = "clans.join.full";
inline constexpr char LAST_CROPS_POPUP_HEADER[] = "last.crops.popup.header";
inline constexpr char CLANS_MEMBERS_NUM[] = "clans.members_num";
inline constexpr char CLANS_DONATIONS[] = "clans.donations";
inline constexpr char CLANS_JOIN_FIRST_QUIT[] = "clans.join.first_quit";
inline constexpr char CLANS_LEADER_LEAVING[] = "clans.leader_leaving";
// A separate title from CLANS_EXIT_TITLE, so the caller has to decide between deleting and merely
// leaving before it asks for the text.
inline constexpr char CLANS_EXIT_DELETE_TITLE[] = "clans.exit.delete_title";
inline constexpr char CLANS_EXIT_TITLE[] = "clans.exit.title";
inline constexpr char CLANS_CONFIRM_LEADER_PROMOTION[] = "clans.confirm.leader_promotion";
inline constexpr char CLANS_ELDER_TO_MEMBER[] = "clans.elder.to_member";
inline constexpr char CLANS_KICK_PROMPT[] = "clans.kick.prompt";
inline constexpr char CLANS_EMBLEM_LOCKED_NOTIFICATION[] = "clans.emblem.locked_notification";
inline constexpr char CLANS_FAULT_PLAYER_QUIT[] = "clans.fault.player_quit";
inline constexpr char CLANS_JOIN_PENDING_MESSAGE[] = "clans.join.pending_message";
inline constexpr char CLANS_JOIN_PENALTY[] = "clans.join.penalty";
inline constexpr char POPUP_ANOTHER_FB_ACCOUNT_TEXT[] = "popup.another_fb_account.text";
inline constexpr char CLANS_FAULT_BANNED[] = "clans.fault.banned";
inline constexpr char CLANS_FAULT_NB_DELETED[] = "clans.fault.nb_deleted";
inline constexpr char BUTTON_OK[] = "button.ok";
// The number is no part of the key: unlike the masks this has no "{0}", so one text serves every
// level.
inline constexpr char LEVEL_NUM[] = "level_num";
inline constexpr char ITEMS_DURABILITY_ITEM[] = "items.durability_item";
inline constexpr char DECORATIION_TOOLTIP[] = "decoratiion.tooltip";
inline constexpr char CHEST_OPEN_NOW[] = "chest.open.now";
inline constexpr char CHEST_START_UNLOCKING[] = "chest.start.unlocking";
inline constexpr char BUILD_BUILDING[] = "build_building";
inline constexpr char UNFINISHED_BUILDINGS_POPUPS_BUILD_OK[] = "unfinished_buildings.popups.build.ok";
inline constexpr char LOCATION_1_ABABUIN_OK[] = "location_1.ababuin.ok";
inline constexpr char BUTTON_GET_MORE[] = "button.get_more";
// Dots separate these words, while NOT_ENOUGH_SPACE below has "not_enough_space" with underscores.
// This key is also the beginning of the next two, which are complete keys of their own.
inline constexpr char NOT_ENOUGH_RESOURCES[] = "not.enough.resources";
inline constexpr char NOT_ENOUGH_RESOURCES_PRODUCE_ALL_TEXT[] = "not.enough.resources.produce_all.text";
inline constexpr char NOT_ENOUGH_RESOURCES_GET_IN_GIFTS_BOAT_TEXT[] = "not.enough.resources.get_in_gifts_boat.text";
inline constexpr char PANEL_PLACE_DYNAMITE_TITLE[] = "panel.place_dynamite.title";
inline constexpr char POPUP_DYNAMITS_ENABLE[] = "popup.dynamits.enable";
// The short units come as four plural and four singular keys, whose texts differ only by the "s":
// "seconds_short" and "second_short". The caller chooses the form by the count, as nothing here
// does.
inline constexpr char SECONDS_SHORT[] = "seconds_short";
inline constexpr char MINUTES_SHORT[] = "minutes_short";
inline constexpr char HOURS_SHORT[] = "hours_short";
inline constexpr char DAYS_SHORT[] = "days_short";
inline constexpr char MINUTE_SHORT[] = "minute_short";
inline constexpr char HOUR_SHORT[] = "hour_short";
inline constexpr char DAY_SHORT[] = "day_short";
inline constexpr char SECOND_SHORT[] = "second_short";
// The energy and oxygen keys differ in their last word alone, so the caller picks by the resource
// that has run out.
inline constexpr char LOCATION_NOT_ENOUGH_ENERGY[] = "location.not_enough_energy";
inline constexpr char LOCATION_NOT_ENOUGH_OXYGEN[] = "location.not_enough_oxygen";
inline constexpr char OFFER_FREE2[] = "offer.free2";
inline constexpr char POPUP_OFFER_LAST_CHANCE_TEXT[] = "popup.offer.last_chance.text";
inline constexpr char WILLBE_AVAILABLE_SOON[] = "willbe.available.soon";
inline constexpr char FB_INVITE_MESSAGE[] = "fb.invite.message";
// Split over two lines only for its width; the key is a single string.
inline constexpr char FACTORY_CONTRACT_ACTION_MAX_CONTRACT_COMPLETED_COUNT[] =
    "factory_contract_action.max_contract_completed_count";
inline constexpr char NOTIFICATION_OFFER_BOUGHT[] = "notification.offer_bought";
inline constexpr char OFFERS_BONUS_BOX_TITLE[] = "offers.bonus_box.title";
inline constexpr char COMPETITION_WIN_TILE[] = "competition_win_tile";
// The two start_expedition keys name different obstacles, the pier and the supply, so they cannot
// stand in for each other.
inline constexpr char POPUP_START_EXPEDITION_CLEAR_PIER[] = "popup.start_expedition.clear_pier";
inline constexpr char POPUP_START_EXPEDITION_NO_SUPPLY[] = "popup.start_expedition.no_supply";
inline constexpr char POPUP_EXPEDITION_FOOD_EMPTY[] = "popup.expedition.food_empty";
inline constexpr char NOT_ENOUGH_SPACE[] = "not_enough_space";
inline constexpr char POPUP_C_BANK_THOUSAND[] = "popup.c_bank.thousand";
// This is the key of a text and not the separator itself, so it must be looked up before it is put
// between digits.
inline constexpr char NUMBER_GROUP_SEPARATOR[] = "number.group_separator";
inline constexpr char LOCATION_COMPETITION_DEADLINE[] = "location_competition.deadline";
// Regatta keys are spread over several roots, among them "regatta_main.", "regatta.",
// "popup.regatta." and "popup.regatta_tasks.". The root is easy to get wrong when a key is added
// by analogy with its neighbour.
inline constexpr char REGATTA_MAIN_SEASON_HEADER[] = "regatta_main.season_header";
inline constexpr char REGATTA_LEAGUE_INDICATOR_TOOLTIP1[] = "regatta.league_indicator.tooltip1";
inline constexpr char REGATTA_BOUY_ACHIEVED[] = "regatta.bouy_achieved";
inline constexpr char REGATTA_MAIN_INTERSEASON_BUI_TOOLTIP[] = "regatta_main.interseason.bui_tooltip";
inline constexpr char REGATTA_SOON[] = "regatta.soon";
inline constexpr char POPUP_REGATTA_TASKS_GO[] = "popup.regatta_tasks.go";
inline constexpr char POPUP_REGATTA_TASKS_TAKE_TASK[] = "popup.regatta_tasks.take_task";
inline constexpr char POPUP_REGATTA_TASKS_TO_THE_REGATTA_END[] = "popup.regatta_tasks.to_the_regatta_end";
inline constexpr char POPUP_REGATTA_TASKS_CANCEL_WARNING_DESCRIPTION[] =
    "popup.regatta_tasks.cancel_warning_description";
inline constexpr char POPUP_REGATTA_CHECKPOINTS_TAKE_NOTIFICATION[] = "popup.regatta.checkpoints_take_notification";
inline constexpr char POPUP_REGATTA_GAIN_SCORE[] = "popup.regatta.gain_score";
inline constexpr char POPUP_REGATTA_TO_REACH_LABEL[] = "popup.regatta.to_reach_label";
inline constexpr char TOOLTIP_REGATTA_READY[] = "tooltip.regatta.ready";
inline constexpr char POPUP_REGATTA_WIN_PLACE[] = "popup.regatta.win.place";
// The title of the whole popup. Masks::REGATTA_TASK_TYPE puts one more part before "title" and so
// names the title of a single kind of task.
inline constexpr char POPUP_REGATTA_TASKS_TITLE[] = "popup.regatta_tasks.title";
inline constexpr char POPUP_LEAGUES_TITTLE[] = "popup.leagues.tittle";
// The failure keys join their last words with an underscore, "fail_title", whereas the winning
// ones use a further dot, as in "win.subtitle".
inline constexpr char POPUP_REGATTA_FAIL_TITLE[] = "popup.regatta.fail_title";
inline constexpr char POPUP_REGATTA_FAIL_TEXT[] = "popup.regatta.fail_text";
inline constexpr char POPUP_REGATTA_TASKS_TAKE_SMALL_TIME[] = "popup.regatta_tasks.take_small_time";
inline constexpr char POPUP_REGATTA_WAITING_RESULTS[] = "popup.regatta.waiting_results";
inline constexpr char POPUP_REGATTA_HEADER[] = "popup.regatta.header";
inline constexpr char UNIQUE_DECOR_POPUP_TEXT1[] = "unique_decor_popup.text1";
inline constexpr char REGATTA_MAIN_YOUR_LEAGUE[] = "regatta_main.your_league";
inline constexpr char REGATTA_MAIN_TIME_TO_REGATTA_END[] = "regatta_main.time_to_regatta_end";
inline constexpr char POPUP_REGATTA_WIN_SUBTITLE[] = "popup.regatta.win.subtitle";
inline constexpr char REGATTA_SEASONAL_LEAGUE_DOWN_HEADER[] = "regatta.seasonal_league_down.header";
// UP, SAME and DOWN are the three variants of this text, and they share everything but that one
// word.
inline constexpr char REGATTA_SEASONAL_LEAGUE_UP_TEXT[] = "regatta.seasonal_league_up.text";
inline constexpr char REGATTA_SEASONAL_LEAGUE_SAME_TEXT[] = "regatta.seasonal_league_same.text";
inline constexpr char REGATTA_SEASONAL_LEAGUE_DOWN_TEXT[] = "regatta.seasonal_league_down.text";
inline constexpr char POPUP_REGATTA_TASKS_REQUIRED_ITEM[] = "popup.regatta_tasks.required_item";
inline constexpr char POPUP_REGATTA_CHECKPOINTS_SELECT_CARD_NOTIFICATION[] =
    "popup.regatta.checkpoints_select_card_notification";
inline constexpr char POPUP_REDRAW_TEXT_UP[] = "popup.redraw.text_up";
inline constexpr char POPUP_REGATTA_SEASON_SHOP_MESSAGE[] = "popup.regatta_season_shop.message";
inline constexpr char POPUP_REGATTA_SEASON_SHOP_GO_REGATTA[] = "popup.regatta_season_shop.go_regatta";
inline constexpr char POPUP_YACHT_EMPTY_NEIGHBORHOOD[] = "popup.yacht.empty_neighborhood";
inline constexpr char POPUP_REGATTA_TASKS_NO_PLACE_FOR_TOKENS[] = "popup.regatta_tasks.no_place_for_tokens";
inline constexpr char POPUP_REGATTA_TASKS_LOCKED_TOOLTIP[] = "popup.regatta_tasks.locked_tooltip";
inline constexpr char POPUP_REGATTA_NEXT_HEADER[] = "popup.regatta.next_header";
inline constexpr char REGATTA_SEASONS_TUTORIAL_HEADER[] = "regatta.seasons_tutorial.header";
inline constexpr char NOTIFICATION_QUEST_DAILY_GIFT_BOAT[] = "notification.quest_daily_gift_boat";
// The refusals for a regatta task have a key for each cause, so the caller has to know why the
// task was refused, and not just that it was.
inline constexpr char POPUP_REGATTA_TASKS_ALREADY_ASSIGNED[] = "popup.regatta_tasks.already_assigned";
inline constexpr char POPUP_REGATTA_TASKS_TASK_CANCELED[] = "popup.regatta_tasks.task_canceled";
inline constexpr char POPUP_REGATTA_TASKS_CANNOT_EDIT_AFTER_FINISH[] = "popup.regatta_tasks.cannot_edit_after_finish";
inline constexpr char POPUP_LOCATION_EVENT_START_HEADER[] = "popup.location_event_start.header";
inline constexpr char POPUP_BATTLEPASS_EVENT_START_TEXT[] = "popup.battlepass_event_start.text";
inline constexpr char UNDERWATER_REWARDS_PERSONAL_TEXT[] = "underwater.rewards.personal_text";
inline constexpr char UNDERWATER_COMPETITION_FINAL_POPUP_PLACE[] = "underwater.competition.final_popup.place";
inline constexpr char UNDERWATER_REWARDS_LEADERBOARDS_TEXT[] = "underwater.rewards.leaderboards_text";
inline constexpr char LAST_ITEM_TEXT[] = "last_item.text";
inline constexpr char POPUP_START_COMPETITION_HEADER[] = "popup.start_competition.header";
// The global and local titles are two keys under one root, which differ only in the last word.
inline constexpr char POPUP_LOCATION_COMPETITION_TOP_TITLE_GLOBAL[] = "popup.location_competition_top.title_global";
inline constexpr char POPUP_LOCATION_COMPETITION_TOP_TITLE_LOCAL[] = "popup.location_competition_top.title_local";
inline constexpr char COMPENDIUM_POPUP_REWARDS_HEADER[] = "compendium.popup.rewards_header";
// The three action tooltips are what Masks::ACTION_TOOLTIP gives for "move_to_storage", "sickle"
// and "i_saw". A change to that mask has to be repeated here, or the two ways to the same text
// part.
inline constexpr char ACTION_MOVE_TO_STORAGE_TOOLTIP[] = "action.move_to_storage_tooltip";
inline constexpr char ACTION_SICKLE_TOOLTIP[] = "action.sickle_tooltip";
inline constexpr char ACTION_I_SAW_TOOLTIP[] = "action.i_saw_tooltip";
inline constexpr char POPUP_EXIT_GAME_TEXT[] = "popup.exit_game.text";
// The text has another root than COMPENDIUM_POPUP_REWARDS_HEADER and ends in "speech", so a search
// for "compendium.rewards" will not find it.
inline constexpr char COMPENDIUM_REWARDS_TEXT[] = "buy_location_compendium.popup.speech";
}  // namespace Keys

// Keys with a place for a uid.
namespace Masks {
// "{0}" is the first parameter given to GetKey. It goes in unchanged, so an uid must be spelled as
// in the localised keys, and an empty one leaves two dots side by side: "order..name".
inline constexpr char ORDER_NAME[] = "order.{0}.name";
inline constexpr char ORDER_SPEECH[] = "order.{0}.speech";
// The suffix belongs to the uid's part of the key: "barn" gives "town_item.barn_buildsite.name",
// the same as TOWN_ITEM_NAME filled with "barn_buildsite".
inline constexpr char BUILD_SITE[] = "town_item.{0}_buildsite.name";
inline constexpr char TOWN_ITEM_NAME[] = "town_item.{0}.name";
// TOOLTIP_DESCRIPTION below has the same text under a second name, so the two have to be changed
// together.
inline constexpr char TOWN_ITEM_TOOLTIP_DESCRIPTION[] = "town_item.{0}.tooltip_description";
// The consumable masks take the same uid and differ in the ending: "coin" gives
// "consumable.coin.name", "consumable.coin.earn" and "consumable.coin.desc".
inline constexpr char CONSUMABLE_NAME[] = "consumable.{0}.name";
inline constexpr char TOWN_ITEM_RESOURCE[] = "town_item.{0}.resource";
inline constexpr char CONSUMABLE_EARN_DESCRIPTION[] = "consumable.{0}.earn";
inline constexpr char CONSUMABLE_DESCRIPTION[] = "consumable.{0}.desc";
// Here the uid is the root of the key, so nothing fixed in front keeps it apart from other groups
// of keys.
inline constexpr char BEACH_LAST_ORDER[] = "{0}.last_order.text";
inline constexpr char BEACH_FAILED_ORDER[] = "{0}.failed_order.text";
// The root is the plural "locations". Global::TOWN_LOCATION_UID gives "locations.town.name".
inline constexpr char LOCATION_NAME[] = "locations.{0}.name";
inline constexpr char ACTION_TOOLTIP[] = "action.{0}_tooltip";
inline constexpr char TOOLTIP_DESCRIPTION[] = "town_item.{0}.tooltip_description";
inline constexpr char REGATTA_TASK_TYPE[] = "popup.regatta_tasks.{0}.title";
inline constexpr char REGATTA_TASK_DESCRIPTION[] = "popup.regatta_tasks.{0}.description";
// The same text as REGATTA_SEASON_SHOP_NEED_LEAGUE, so a change to one has to be made to the
// other.
inline constexpr char REGATTA_LEAGUE_NEED[] = "popup.regatta_season_shop.need_league{0}";
// No dot comes before the parameter, so 3 gives "popup.leagues.league3". GetKey takes the number
// directly, without turning it into a string first.
inline constexpr char REGATTA_LEAGUES[] = "popup.leagues.league{0}";
inline constexpr char REGATTA_SEASON_NAME[] = "regatta.season_name.{0}";
// The battle-pass pair mirrors the regatta task pair, with "bp_tasks" in place of "regatta_tasks".
inline constexpr char BATTLE_PASS_TASK_TITLE[] = "popup.bp_tasks.{0}.title";
inline constexpr char BATTLE_PASS_TASK_DESCRIPTION[] = "popup.bp_tasks.{0}.description";
inline constexpr char REGATTA_SEASON_SHOP_NEED_LEAGUE[] = "popup.regatta_season_shop.need_league{0}";
inline constexpr char NEWS_TITLE[] = "news.{0}.title";
inline constexpr char NEWS_DESCRIPTION[] = "news.{0}.description";

// The mask arrives as a run-time string, which fmt accepts only through fmt::runtime. The price is
// that the compiler cannot compare the placeholders with the parameters, so a mask that needs more
// than it is given shows up only when the key is built. The definition stays in the header because
// it is instantiated for whatever parameter types a caller passes.
template <class... Parameters>
std::string GetKey(std::string_view mask, const Parameters&... parameters) {
  return Format(fmt::runtime(mask), parameters...);
}

// Use this for skin items instead of filling TOWN_ITEM_NAME directly, which would miss the items
// that have battle-pass names.
std::string GetSkinKey(std::string_view skinItem);
}  // namespace Masks

// Placeholders inside localised texts.
namespace Tags {
// A tag is the bare name, without any marks around it. Capitals count, and both "minCount" and
// "offer_pack" styles occur, so the spelling has to be copied exactly from the localised text.
inline constexpr char MIN_COUNT[] = "minCount";
inline constexpr char LEVEL[] = "level";
// NUM and NUMBER are different tags, as are COUNT, AMOUNT and VALUE. A value supplied under one
// does not fill a place marked with another.
inline constexpr char NUM[] = "num";
inline constexpr char PLAYER[] = "player";
inline constexpr char NUMBER[] = "number";
inline constexpr char VALUE[] = "value";
inline constexpr char MAX[] = "max";
inline constexpr char AMOUNT[] = "amount";
inline constexpr char NAME[] = "name";
inline constexpr char TIME[] = "time";
inline constexpr char STORAGE[] = "storage";
inline constexpr char COUNT[] = "count";
inline constexpr char VERSION[] = "version";
inline constexpr char OFFER_PACK[] = "offer_pack";
inline constexpr char BANK_SLOT[] = "bank_slot";
inline constexpr char OLD_SIZE[] = "oldSize";
inline constexpr char NEW_SIZE[] = "newSize";
inline constexpr char ITEM[] = "item";
inline constexpr char COMPLETED[] = "completed";
inline constexpr char FROM[] = "from";
// The two week tags are "r1" and "r2" in the texts, which nothing but these names connects with a
// start and an end, so take care not to swap them.
inline constexpr char START_WEEK[] = "r1";
inline constexpr char END_WEEK[] = "r2";
// The regatta prefix exists only in the constant's name. The text is plain "season", and for the
// next tag plain "title".
inline constexpr char REGATTA_SEASON[] = "season";
inline constexpr char REGATTA_TASK_TITLE[] = "title";
inline constexpr char DURATION[] = "duration";
inline constexpr char DISCOUNT[] = "discount";
inline constexpr char GIFT[] = "gift";
inline constexpr char PLACE[] = "place";
inline constexpr char DAYS[] = "days";
inline constexpr char D[] = "d";
}  // namespace Tags

}  // namespace Tidewell::Global::Localization
