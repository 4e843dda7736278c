/*
 * Names the refusal texts of the clan and regatta servers so that commands compare an answer with
 * a constant instead of a literal. The join commands turn some of them into a join status, and a
 * kick or role change turns one into an exception. The whole set can also be had as a list.
 */
#pragma once

#include <string_view>
#include <vector>

// The refusals of the clan and regatta servers that their commands handle themselves.
namespace Tidewell::FlashServerError {

// These are compared by exact equality, so spaces, hyphens, underscores and capitals are part of
// each value.
inline constexpr std::string_view NO_NEIGHBORHOOD = "no neighborhood";
inline constexpr std::string_view NO_PLAYER = "no player";
inline constexpr std::string_view NO_RIGHTS = "no rights";
inline constexpr std::string_view NO_ACCESS = "no access";
inline constexpr std::string_view UNKNOWN_ROLE = "unknown role";
inline constexpr std::string_view NO_ADD_ACCESS = "no-assess";
// Joining counts this one as success, since the player is in the clan either way.
inline constexpr std::string_view JOINED = "already-joined";
inline constexpr std::string_view BANNED = "banned";
inline constexpr std::string_view MIN_LEVEL = "minLevel";
inline constexpr std::string_view SIZE_LIMIT = "limit";
inline constexpr std::string_view NO_REGATTA_YET_NEED_TASKS = "no_regatta_yet_need_tasks";
inline constexpr std::string_view NEIGHBORHOOD_JOINED_REGATTA_WITHOUT_THIS_PLAYER =
    "neighborhood_joined_regatta_without_this_player";
inline constexpr std::string_view IMMATURE_NEIGHBORHOOD = "immature_neighborhood";
inline constexpr std::string_view CANNOT_CREATE_NEW_REGATTA = "cannot_create_new_regatta";
inline constexpr std::string_view NB_REMOVED = "nb-removed";
inline constexpr std::string_view ALREADY_ASSIGNED = "already_assigned";
inline constexpr std::string_view TASK_CANCELED = "task_canceled";
inline constexpr std::string_view CANNOT_EDIT_AFTER_FINISH = "cannot_edit_after_finish";

// Builds a new list on each call. Its views point at constants that live as long as the program,
// so copies stay valid. A constant added above appears here only if it is added to this list too.
inline std::vector<std::string_view> Statuses() {
  return {NO_NEIGHBORHOOD,
          NO_PLAYER,
          NO_RIGHTS,
          NO_ACCESS,
          UNKNOWN_ROLE,
          NO_ADD_ACCESS,
          JOINED,
          BANNED,
          MIN_LEVEL,
          SIZE_LIMIT,
          NO_REGATTA_YET_NEED_TASKS,
          NEIGHBORHOOD_JOINED_REGATTA_WITHOUT_THIS_PLAYER,
          IMMATURE_NEIGHBORHOOD,
          CANNOT_CREATE_NEW_REGATTA,
          NB_REMOVED,
          ALREADY_ASSIGNED,
          TASK_CANCELED,
          CANNOT_EDIT_AFTER_FINISH};
}

}  // namespace Tidewell::FlashServerError
