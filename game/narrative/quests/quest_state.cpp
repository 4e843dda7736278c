/*
 * Turns quest and subquest states into their stored texts and back, and picks the quests that the
 * panel shows. Both enums share two templates that search a table of pairs, one by state and one
 * by text. A value that the table lacks is logged and becomes idle.
 */
#include "game/narrative/quests/quest_state.h"

#include <array>
#include <utility>

#include "game/core/log/log.h"
#include "game/narrative/quests/i_quest.h"

namespace Tidewell {

namespace {

template <class State, size_t N>
std::string TextOf(const std::array<std::pair<State, const char*>, N>& texts, State state) {
  for (const auto& [known, text] : texts)
    if (known == state) return text;
  // A combined value such as 6, Started and Completed together, matches no pair: it is logged as 6
  // and stored as idle.
  LogUnknownArgumentError("value", std::to_string(static_cast<int>(state)));
  // This text has to stay in both tables, or StateOf could not read it back.
  return "idle";
}

template <class State, size_t N>
State StateOf(const std::array<std::pair<State, const char*>, N>& texts, const std::string& text) {
  // The comparison is exact: "Started" with a capital does not match "started" and gives Idle.
  for (const auto& [state, known] : texts)
    if (known == text) return state;
  LogUnknownArgumentError("value", text);
  return State::Idle;
}

// The stored text is "complete", not the enum's name, and changing a text makes data stored under
// the old one read as Idle. A new state needs its pair and a larger count; a count above the
// number of pairs would leave a null text for StateOf to compare.
constexpr std::array<std::pair<QuestState, const char*>, 5> QuestTexts{{{QuestState::Idle, "idle"},
                                                                        {QuestState::Started, "started"},
                                                                        {QuestState::Completed, "complete"},
                                                                        {QuestState::Closed, "closed"},
                                                                        {QuestState::Skipped, "skipped"}}};

// The numbers differ between the enums, 8 being Skipped here but Closed for a quest, so the tables
// must not be exchanged.
constexpr std::array<std::pair<SubQuestState, const char*>, 4> SubQuestTexts{{{SubQuestState::Idle, "idle"},
                                                                              {SubQuestState::Started, "started"},
                                                                              {SubQuestState::Completed, "complete"},
                                                                              {SubQuestState::Skipped, "skipped"}}};

}  // namespace

std::string QuestStateConverter::ToString(QuestState state) { return TextOf(QuestTexts, state); }
QuestState QuestStateConverter::ToEnum(const std::string& text) { return StateOf(QuestTexts, text); }
std::string SubQuestStateConverter::ToString(SubQuestState state) { return TextOf(SubQuestTexts, state); }
SubQuestState SubQuestStateConverter::ToEnum(const std::string& text) { return StateOf(SubQuestTexts, text); }

// Completed quests stay in the result until they are closed or skipped. The order of the input is
// kept, and null entries are dropped.
std::vector<Ref<IQuest>> QuestExtensions::GetStartedOrCompletedQuests(const std::vector<Ref<IQuest>>& quests) {
  std::vector<Ref<IQuest>> active;
  for (const auto& quest : quests)
    if (quest && quest->ShowInPanel() &&
        (quest->CurrentState() == QuestState::Started || quest->CurrentState() == QuestState::Completed))
      active.push_back(quest);
  return active;
}

}  // namespace Tidewell
