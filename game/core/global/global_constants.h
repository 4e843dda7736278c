/*
 * Gathers the fixed strings and timings that several features have to agree on, grouped by the
 * place where each is used. The values are compile-time constants with one definition for the
 * whole program, so they can be used during static initialisation. Some names recur in different
 * groups with different or equal values, so the namespace is part of the meaning.
 */
#pragma once

// The shared vocabulary of the game.
namespace Tidewell::Global {

// These are character arrays: == between two of them compares addresses, so one side has to be a
// std::string or std::string_view for the text to be compared.
inline constexpr char CRASH_TRANSACTION_KEY[] = "open_crash_transactions";
inline constexpr char LAST_SESSION_CRASH_TRANSACTION_KEY[] = "last_open_crash_transactions";
inline constexpr char TOWN_LOCATION_UID[] = "town";
inline constexpr char MANUAL_RELEASE_TRIGGER[] = "manual";
inline constexpr char GLOBAL_RELEASE_TRIGGER[] = "global";
inline constexpr char UWW_CORE_LOCALIZATION_KEY[] = "uww_core_localization";
// Catalog ids begin with a capital, and a comparison of strings tells "Main" from "main".
inline constexpr char SHARED_CATALOG_ID[] = "Shared";
inline constexpr char DUPLICATE_CATALOG_ID[] = "Duplicate";
inline constexpr char MAIN_CATALOG_ID[] = "Main";
inline constexpr char NEWS_CATALOG_ID[] = "News";
// This is the four-letter word, not an empty string or a null pointer.
inline constexpr char NULL_KEY[] = "null";

namespace Preferences {
// A value stored under one of these texts is found again only under exactly the same text, so
// changing one cuts off what players already have stored. The spelling follows no single pattern:
// some are capitals, some lower case, and "logLevel" is mixed.
inline constexpr char SOFT_MIN_VERSION[] = "SOFT_MIN_VERSION";
inline constexpr char HARD_MIN_VERSION[] = "HARD_MIN_VERSION";
inline constexpr char CHEAT_FAKE_TOP[] = "fake_top";
inline constexpr char LOG_LEVEL_PLAYER_PREFS_KEY[] = "logLevel";
inline constexpr char RATE_US_MIN_LEVEL[] = "RATE_US_MIN_LEVEL";
inline constexpr char RATE_US_MIN_VERSION[] = "RATE_US_MIN_VERSION";
inline constexpr char RATE_US_FORCE[] = "RATE_US_FORCE";
inline constexpr char LAST_SELECTED_LANGUAGE[] = "LAST_SELECTED_LANGUAGE";
inline constexpr char KWL_ANALYTICS_ID[] = "kwl_analytics_id";
// The text is the same as Commands::Parameters::USER_ID, but the two belong to different stores of
// data and can change separately.
inline constexpr char USER_ID[] = "user_id";
inline constexpr char USER_ID_BACKUP[] = "user_id_backup";
inline constexpr char EVENTS_SCHEDULE_KEY[] = "events_schedule_enabled";
inline constexpr char TRACKED_ATT_STATUS[] = "last_att_status_tracked";
}  // namespace Preferences

// Titles of the failures that reach the global error handler.
namespace Alert {
inline constexpr char EXCEPTION_ERROR[] = "Error";
inline constexpr char SESSION_OUTDATED_ERROR[] = "Session outdated";
inline constexpr char REQUEST_SIGNATURE_ERROR[] = "Request signature error";
inline constexpr char STATE_UPDATE_ERROR[] = "State update error";
inline constexpr char RESOURCES_NOT_LOADED_ERROR[] = "Assets can't be loaded";
inline constexpr char PURCHASE_ERROR[] = "Purchase failed";
}  // namespace Alert

namespace Commands::Parameters {
// "_id" and "user_id" are two separate parameters, so ID is no short form of USER_ID.
inline constexpr char ID[] = "_id";
inline constexpr char USER_ID[] = "user_id";
inline constexpr char SOCIAL_NETWORK[] = "socialNetwork";
inline constexpr char DEFAULT_SOCIAL_NETWORK[] = "defaultSocialNetwork";
inline constexpr char STATE[] = "state";
inline constexpr char DEBUG_USER_ID[] = "debugUserId";
inline constexpr char DEBUG_ENVIRONMENT[] = "debugEnvironment";
inline constexpr char DEBUG_IMMUTABLE_STATE[] = "debugImmutableState";
}  // namespace Commands::Parameters

// In seconds.
namespace Ui {
inline constexpr float LONG_TAP_DELAY = 0.2f;
inline constexpr float SHOW_TOOLTIP_DELAY = 0.05f;
inline constexpr float LONG_TAP_AUTO_CLICK_DELAY = 0.3f;
// Whole seconds, unlike the fractional floats around it.
inline constexpr int AUTO_CONFIRMED_TIME = 5;
// A tenth of a second amounts to ten repeats a second.
inline constexpr float LONG_TAP_AUTO_CLICK_INTERVAL = 0.1f;
}  // namespace Ui

// The application's identifier at the stores.
inline constexpr char APPLICATION_IDENTIFIER[] = "example.tidewell";

namespace Links {
inline constexpr char RATE_APP[] = "https://tidewell.example/store";
inline constexpr char PrivacyPolicyUrl[] = "https://tidewell.example/privacy";
inline constexpr char TermsOfService[] = "https://tidewell.example/terms";
}  // namespace Links

namespace Currency {
// An ISO 4217 code, not a currency sign. The namespace is shared with Parse, which returns an
// amount alone and drops whatever currency its text names.
inline constexpr char DEFAULT[] = "USD";
}  // namespace Currency

// Keys of player data on the state server.
namespace Network::TableKeys {
// These are bare names without their parents. LEVEL, XP, COIN and DIAMOND lie deeper in the
// document, so their full positions have to come from TablePaths.
inline constexpr char CONSUMABLES[] = "consumables";
inline constexpr char LEVEL[] = "level";
inline constexpr char TOWN[] = "town";
inline constexpr char NEIGHBORHOOD_ID[] = "neighborhoodID";
inline constexpr char PLAYER_INFO[] = "playerInfo";
inline constexpr char FIRSTNAME[] = "firstName";
inline constexpr char NEIGHBOR_HELPS[] = "neighborHelps";
inline constexpr char REDIRECTED_FROM[] = "redirectedFrom";
inline constexpr char REDIRECTED_TO[] = "redirectedTo";
inline constexpr char REAL_SPENT[] = "realSpent";
inline constexpr char SESSION_TIME[] = "sessionTime";
inline constexpr char XP[] = "xp";
inline constexpr char COIN[] = "coin";
inline constexpr char DIAMOND[] = "diamond";
}  // namespace Network::TableKeys

// Where the same values lie in a player's state document.
namespace Network::TablePaths {
// The values at the top level of the document have the same text here as in TableKeys.
inline constexpr char CONSUMABLES[] = "consumables";
// A dot steps into a nested object: "consumables.level" is the member "level" of the object
// "consumables". XP, COIN and DIAMOND follow the same form, so renaming CONSUMABLES means changing
// all four as well.
inline constexpr char LEVEL[] = "consumables.level";
inline constexpr char NEIGHBORHOOD_ID[] = "neighborhoodID";
inline constexpr char PLAYER_INFO[] = "playerInfo";
inline constexpr char FIRSTNAME[] = "firstName";
inline constexpr char NEIGHBOR_HELPS[] = "neighborHelps";
inline constexpr char REDIRECTED_FROM[] = "redirectedFrom";
inline constexpr char REDIRECTED_TO[] = "redirectedTo";
inline constexpr char REAL_SPENT[] = "realSpent";
inline constexpr char SESSION_TIME[] = "sessionTime";
inline constexpr char XP[] = "consumables.xp";
inline constexpr char COIN[] = "consumables.coin";
inline constexpr char DIAMOND[] = "consumables.diamond";
}  // namespace Network::TablePaths

}  // namespace Tidewell::Global
