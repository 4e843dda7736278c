#pragma once

#include <optional>
#include <string>

#include "game/narrative/quests/quest_state.h"

// How a newcomer follows the first lesson and claims the quests.

namespace Tidewell {

std::optional<QuestState> LessonQuestState(const std::string& uid);
bool LessonQuestIs(const std::string& uid, QuestState state);

// Claims what waits on the quest button, as a newcomer does once it has stopped jumping.
void ClaimFromTheQuestButton();
// Whether the quest button has a finished quest to claim.
bool AQuestWaitsForAClaim();
// "sow_wheat closed, cook_dish started": the quests the town has begun, and how far each has come.
std::string QuestLine();
// Whether the lesson still holds the bakery or the cafeteria back and the quest button has a finished quest for it: a
// newcomer follows the lesson's quests until both are free, and claims the others as the journey says.
bool TheLessonWaitsForAClaim();
// The first lesson holds the fields: wheat is sown on three of them, the fields rest until it is ripe, and it is cut.
// A newcomer plays it before anything else, as the arrows and the finger show.
void PlayTheLesson();

}  // namespace Tidewell
