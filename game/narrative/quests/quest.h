/*
 * Holds the content of a quest together with its progress. The content fields are listed in
 * STORED, while the progress fields below them are written and read by OnTrySerialize and
 * OnTryDeserialize. The getters only hand out fields, and what changes the state is private or
 * goes through the step and Force methods, so that messages and storage follow the change. The
 * object is ready to send messages between OnInitialize and OnRelease.
 */
#pragma once

#include <optional>

#include "game/core/documents/serializable.h"
#include "game/core/operations/cancellable_operation.h"
#include "game/narrative/quests/i_quest.h"

namespace Tidewell {

// A forward declaration is enough for the Ref below; GetCharacterConfig converts it to the
// interface and is therefore defined where the full type is included.
class CharacterConfig;

// A quest of content: a title, a giver, subquests whose tasks the player fulfils, what runs when it closes, and the
// quests that follow. Its messages go out a frame after a change, so that a burst of changes tells only its end.
class Quest : public Node, public virtual IQuest, public virtual ISerializable {
public:
  // These four keys name the values in a player's stored quest. Renaming one makes existing saves
  // lose what they hold under the old key.
  static constexpr char STATE_KEY[] = "state";
  static constexpr char EXTRA_KEY[] = "isExtra";
  static constexpr char SUB_QUESTS_KEY[] = "sq";
  static constexpr char WATCHED_KEY[] = "seen";
  static constexpr int AUTO_OPEN_DELAY = 2;  // In seconds.

  QuestState PreviousState() const override { return _previousState; }
  QuestState CurrentState() const override { return _currentState; }
  const std::string& Uid() const override { return _uid; }
  Ref<ISubQuest> TryGetSubQuest(const std::string& subQuestUid) const override;
  const std::string& StartSubQuestUid() const override { return _startSubQuestUid; }
  const std::vector<std::string>& QuestChainUids() const override { return _questChainUids; }
  const std::string& TitleLocalizationKey() const override { return _titleLocalizationKey; }
  const std::string& DescriptionLocalizationKey() const override { return _descriptionLocalizationKey; }
  std::vector<Ref<IQuestDescription>> QuestDescriptions() const override;
  int Priority() const override { return _priority; }
  Ref<ICharacterConfig> GetCharacterConfig() const override;
  bool ShowInPanel() const override { return _showInPanel; }
  bool ShowImportantMarker() const override { return _showImportantMarker; }
  bool Watched() const override { return _watched; }
  // Changes the flag only; it reaches the stored form the next time the quest is serialized.
  void SetWatched(bool watched) override { _watched = watched; }
  const std::vector<std::string>& NextQuestUids() const override { return _nextQuestUids; }
  const std::vector<std::string>& RequiredCompletedQuests() const override { return _requiredCompletedQuests; }
  Task<std::vector<Ref<IQuestReward>>> GetRewards() override;
  Task<> ClaimRewards(std::optional<Vector3> effectPosition = std::nullopt) override;
  bool SerializeOnEveryTriggerActivation() const override { return _serializeOnEveryTriggerActivation; }
  bool SkipClaimReward() const override { return _skipClaimReward; }
  bool IsEmptyCloseActions() const override { return _closeActions.empty(); }
  bool IsFinalQuest() const override;
  void StartSubQuest(const std::string& subQuestUid, bool forceStart) override;
  void StopSubQuest(const std::string& subQuestUid, bool skipped, bool forceQuestClose) override;
  // The public way to close is the unforced one, which needs a Completed quest. Forcing stays
  // private, for StopSubQuest.
  Task<> Close() override { return Close(false); }
  void ForceClose() override;
  void ForceComplete() override;
  void ForceClear() override;
  void StopAlreadyRun() override;
  void Deinit() override;

  // The public pair only forwards, so a derived quest extends the protected OnTry methods and
  // should call the base ones to keep state and steps.
  bool TryDeserialize(const Json& input) override { return OnTryDeserialize(input); }
  bool TrySerialize(Json& output) const override { return OnTrySerialize(output); }
  std::vector<AssetUid> GetAssets() const override;
  std::vector<std::string> Validate() const;

protected:
  void OnInitialize() override;
  void OnRelease() override;
  virtual bool OnTrySerialize(Json& output) const;
  virtual bool OnTryDeserialize(const Json& input);

private:
  void SetState(QuestState state);
  void SendMessages();
  Task<> RunMessages(CancellationToken token);
  void ShowQuestPanel(bool onlyCompleted);
  Task<> Close(bool force);
  void Complete(const Ref<ISubQuest>& subQuest, bool closeQuest);
  void Skip(const Ref<ISubQuest>& subQuest);

  std::string _uid;
  TextKey _titleLocalizationKey;
  TextKey _descriptionLocalizationKey;
  // Passed on to the nodes through the shared data as well, in OnInitialize.
  int _priority = 0;
  // Opens the popup twice over: after a delay when the quest completes, and again once it has left
  // Completed.
  bool _openPopupOnComplete = false;
  // When false, the quest closes by itself on completion, without waiting for the player.
  bool _showInPanel = true;
  bool _showImportantMarker = false;
  std::string _startSubQuestUid;
  std::vector<std::string> _questChainUids{"default"};
  Ref<CharacterConfig> _characterConfig;
  // A quest found Started when it is initialized has its steps completed at once instead of being
  // resumed.
  bool _closeOnReloadGame = false;
  // Written to the stored form only when true, so a missing key means false.
  bool _isExtra = false;
  Actions _closeActions;
  std::vector<Ref<ISubQuest>> _subQuests;
  // Started in this order by Close, each subject to its own required quests.
  std::vector<std::string> _nextQuestUids;
  bool _serializeOnEveryTriggerActivation = false;
  std::vector<std::string> _requiredCompletedQuests;
  bool _skipClaimReward = false;

  // Not stored: after loading it is Idle whatever the current state, so a restored quest does not
  // look as if it had just changed.
  QuestState _previousState = QuestState::Idle;
  QuestState _currentState = QuestState::Idle;
  bool _watched = false;
  // Set by the first claim and never lowered here. It is not part of the stored form, so it covers
  // the life of this object only.
  bool _rewardsClaimed = false;
  // Empty outside OnInitialize and OnRelease, which is how SendMessages knows to stay silent.
  std::optional<CancellableOperation> _operation;

  STORED(Quest, Node, _uid, _titleLocalizationKey, _descriptionLocalizationKey, _priority, _openPopupOnComplete,
         _showInPanel, _showImportantMarker, _startSubQuestUid, _questChainUids, _characterConfig, _closeOnReloadGame,
         _isExtra, _closeActions, _subQuests, _nextQuestUids, _serializeOnEveryTriggerActivation,
         _requiredCompletedQuests, _skipClaimReward);
};

}  // namespace Tidewell
