/*
 * Gives the code that loads and runs quests what it needs from stored configs: uids, assets, icons
 * and fresh quests. A quest config passes each question on to the quest it stores, and most
 * answers are empty when it stores none. The quest list collects the references of its quests, and
 * a task icon writes its sprite and layout straight into an image.
 */
#include "game/narrative/quests/quest_configs.h"

#include "base/text/text.h"
#include "engine/canvas/graphics/image.h"
#include "engine/render/sprite.h"
#include "engine/scene/scene_object.h"
#include "game/narrative/quests/i_quest.h"
#include "game/services/content/commands/asset_references.h"

namespace Tidewell {

std::string QuestConfig::QuestUid() const { return _quest ? _quest->Uid() : std::string(); }

std::vector<std::string> QuestConfig::QuestChainUids() const {
  return _quest ? _quest->QuestChainUids() : std::vector<std::string>();
}

std::vector<std::string> QuestConfig::NextQuestUids() const {
  return _quest ? _quest->NextQuestUids() : std::vector<std::string>();
}

bool QuestConfig::IsCompendium() const { return Is<ICompendiumQuest>(_quest); }

Ref<IQuest> QuestConfig::CreateQuest() const { return _quest ? DeepCopy(_quest) : nullptr; }

std::vector<AssetUid> QuestConfig::GetAssets() const {
  // Holding assets is optional for a quest: one that is no IAssetsHolder adds nothing to the list.
  const auto holder = As<IAssetsHolder>(_quest);
  return holder ? holder->GetAssets() : std::vector<AssetUid>();
}

// The quests provider finds the quest by this uid.
std::vector<std::string> QuestConfig::Validate() const {
  // A missing quest gives an empty uid, so this one check catches both a config without a quest
  // and a quest without a uid.
  if (IsBlank(QuestUid())) return {"_quest: a quest config needs a quest with its uid"};
  return {};
}

std::vector<std::string> ChapterConfig::Validate() const {
  if (!_mapIcon) return {"_mapIcon: a chapter needs its icon on the map"};
  return {};
}

std::vector<Ref<IQuestConfigReferenceInfo>> QuestManagerConfig::QuestConfigReferenceInfos() const {
  // A vector of derived refs does not convert to a vector of interface refs, so the elements are
  // converted one by one. Null entries are passed on, unlike in GetAssets.
  return {_questConfigReferenceInfos.begin(), _questConfigReferenceInfos.end()};
}

std::vector<AssetUid> QuestManagerConfig::GetAssets() const {
  std::vector<AssetReference> references;
  for (const auto& info : _questConfigReferenceInfos)
    if (info) references.push_back(info->QuestConfigReference());
  return ValidAssets(references);
}

void QuestTaskIconConfig::LoadIcon(const Ref<Image>& targetImage, bool overrideSprite) const {
  if (!targetImage) return;
  if (overrideSprite)
    targetImage->SetOverrideSprite(_icon);
  else
    targetImage->SetSprite(_icon);
  const auto& owner = targetImage->Owner();
  // The offset is relative while the scale is absolute: a y of 10 with an offset of 5 becomes 15,
  // but a scale of 2 replaces whatever was there.
  if (owner && _iconOffset != Vector3{}) owner->SetLocalPosition(owner->LocalPosition() + _iconOffset);
  if (owner && _iconScale != Vector3{1, 1, 1}) owner->SetLocalScale(_iconScale);
  targetImage->SetPreserveAspect(_preserveAspect);
}

// Types with a Validate method take the checked form.
REGISTER_STORED(QuestConfigReferenceInfo);
REGISTER_CHECKED_STORED(QuestConfig);
REGISTER_STORED(QuestManagerConfig);
REGISTER_STORED(QuestTaskIconConfig);
REGISTER_CHECKED_STORED(ChapterConfig);

}  // namespace Tidewell
