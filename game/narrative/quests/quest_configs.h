#pragma once

#include <string>
#include <vector>

#include "base/math/vector.h"
#include "base/stored/asset_reference.h"
#include "game/core/configs/asset_uid.h"
#include "game/core/configs/base_config.h"
#include "game/narrative/quests/quest_description.h"

namespace Tidewell {

class IQuest;
class Sprite;

// Where a quest's config lies, and which quest it belongs under.
class IQuestConfigReferenceInfo : public virtual Object {
public:
  virtual const std::string& QuestUid() const = 0;
  virtual const std::string& ParentQuestUid() const = 0;
  virtual const AssetReference& QuestConfigReference() const = 0;
};

class QuestConfigReferenceInfo final : public IQuestConfigReferenceInfo {
public:
  QuestConfigReferenceInfo() = default;
  QuestConfigReferenceInfo(std::string questUid, AssetReference reference, std::string parentQuestUid = {})
      : _questUid(std::move(questUid)),
        _parentQuestUid(std::move(parentQuestUid)),
        _questConfigReference(std::move(reference)) {}

  const std::string& QuestUid() const override { return _questUid; }
  const std::string& ParentQuestUid() const override { return _parentQuestUid; }
  const AssetReference& QuestConfigReference() const override { return _questConfigReference; }

private:
  std::string _questUid;
  std::string _parentQuestUid;
  AssetReference _questConfigReference;

  STORED(QuestConfigReferenceInfo, Object, _questUid, _parentQuestUid, _questConfigReference);
};

class IQuestConfig : public virtual IConfig {
public:
  virtual std::string QuestUid() const = 0;
  virtual std::vector<std::string> QuestChainUids() const = 0;
  virtual std::vector<std::string> NextQuestUids() const = 0;
  virtual bool IsCompendium() const = 0;
  // A copy of the stored quest, which itself never runs.
  virtual Ref<IQuest> CreateQuest() const = 0;
};

// One quest's graph, in an asset of its own.
class QuestConfig final : public BaseConfig, public IQuestConfig, public IAssetsHolder {
public:
  std::string QuestUid() const override;
  std::vector<std::string> QuestChainUids() const override;
  std::vector<std::string> NextQuestUids() const override;
  bool IsCompendium() const override;
  Ref<IQuest> CreateQuest() const override;
  std::vector<AssetUid> GetAssets() const override;
  std::vector<std::string> Validate() const;

private:
  Ref<IQuest> _quest;

  STORED(QuestConfig, BaseConfig, _quest);
};

class IQuestManagerConfig : public virtual IConfig {
public:
  virtual std::vector<Ref<IQuestConfigReferenceInfo>> QuestConfigReferenceInfos() const = 0;
};

// The quests of one location, in order.
class QuestManagerConfig final : public BaseConfig, public IQuestManagerConfig, public IAssetsHolder {
public:
  std::vector<Ref<IQuestConfigReferenceInfo>> QuestConfigReferenceInfos() const override;
  std::vector<AssetUid> GetAssets() const override;

private:
  std::vector<Ref<QuestConfigReferenceInfo>> _questConfigReferenceInfos;

  STORED(QuestManagerConfig, BaseConfig, _questConfigReferenceInfos);
};

// The icon of a task that has no item or good to show.
class QuestTaskIconConfig : public BaseConfig, public IQuestDescriptionIconProvider {
public:
  const Ref<Sprite>& Icon() const { return _icon; }
  void LoadIcon(const Ref<Image>& targetImage, bool overrideSprite) const override;

private:
  Ref<Sprite> _icon;
  Vector3 _iconOffset;
  Vector3 _iconScale{1, 1, 1};
  bool _preserveAspect = false;

  STORED(QuestTaskIconConfig, BaseConfig, _icon, _iconOffset, _iconScale, _preserveAspect);
};

// One chapter of the permanent map: its icon on the map, and its locations in order.
class IChapterConfig : public virtual IConfig {
public:
  virtual const Ref<Sprite>& MapIcon() const = 0;
  virtual const std::vector<AssetReference>& LocationDescriptionConfigReferences() const = 0;
};

class ChapterConfig final : public BaseConfig, public IChapterConfig {
public:
  const Ref<Sprite>& MapIcon() const override { return _mapIcon; }
  const std::vector<AssetReference>& LocationDescriptionConfigReferences() const override {
    return _locationDescriptionConfigReferences;
  }
  std::vector<std::string> Validate() const;

private:
  Ref<Sprite> _mapIcon;
  std::vector<AssetReference> _locationDescriptionConfigReferences;

  STORED(ChapterConfig, BaseConfig, _mapIcon, _locationDescriptionConfigReferences);
};

// A cell of the tools that paint tiles into a map; the game itself reads none of these.
struct RowColPosition {
  int row = 0;
  int col = 0;

  STORED_RECORD(row, col);
};

struct TileInfo {
  bool enabled = false;
  std::string uid;
  AssetReference tile;
  RowColPosition offset;
  std::vector<RowColPosition> ignoreAtPositions;

  STORED_RECORD(enabled, uid, tile, offset, ignoreAtPositions);
};

}  // namespace Tidewell
