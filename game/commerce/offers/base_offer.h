#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/commerce/offers/i_offer.h"
#include "game/core/documents/serializable.h"
#include "game/core/providers/logic_module.h"

namespace re2 {
class RE2;
}  // namespace re2

namespace Tidewell {

class BaseOfferPopupModel;
class IItemAttachment;
class IUiElementModel;
class Timer;

// The base of every offer class: its state and times, the record in the player's state and the server's item, the
// countdown to its end, its popup, and the grant of what was bought.
class BaseOffer : public BaseLogicModule,
                  public virtual IOffer,
                  public virtual ISerializable,
                  public virtual IXmlSerializable {
public:
  // The largest signed 32-bit server time, which a new offer ends at.
  static constexpr uint32_t DEFAULT_END_TIME = 2147483647;
  // The key of the skin in the record and in the server's item.
  static constexpr char SKIN_KEY[] = "skin";

  BaseOffer(std::string uid, std::string className);

  Event<TimeSpan>& OnTimerTick() override { return _onTimerTick; }
  Event<>& OnTimerEnd() override { return _onTimerEnd; }
  const std::string& SourceUid() const override { return _uid; }
  const std::string& Uid() const override { return _uid; }
  const std::string& OfferPackUid() const override { return _offerPackUid; }
  const std::string& SkinUri() const override { return _skinUri; }
  const std::optional<std::string>& Subtype() const override { return _subtype; }
  const std::optional<std::string>& Type() const override { return _type; }
  OfferState State() const override { return _state; }
  void SetState(OfferState state);
  bool AddToPending() const override { return _addToPending; }
  bool CanIgnoreAddToStart() const override { return _ignoreAddToStart; }
  const Ref<IOfferConfig>& Config() const override { return _config; }
  DateTime StartTime() const override;
  void SetStartTime(DateTime time);
  DateTime EndTime() const override;
  void SetEndTime(DateTime time);
  TimeSpan Duration() const override { return Seconds(_duration); }
  TimeSpan TimeLeft() const override;
  bool NeedToShowLastChance() const override;
  TimeSpan LastChanceTimerInterval() const override { return Seconds(_lastChanceDurationTime); }
  TimeSpan LastChanceActiveTime() const override { return Seconds(_lastChanceActiveTime); }
  bool ShowInLocation() const override { return _showInLocation; }
  bool ShowInUnderwater() const override { return _showInUnderwater; }
  const std::string& StartedLocationUid() const override { return _startedLocationUid; }
  const std::string& LocationToShowIn() const override { return _locationToShowIn; }
  const std::string& ClassName() const override { return _className; }
  int CountCompleted() const override { return _countCompleted; }
  void SetCountCompleted(int count) override { _countCompleted = count; }
  int CountStarted() const override { return _countStarted; }
  void SetCountStarted(int count) override { _countStarted = count; }
  SlotLayerType SlotLayer() const override { return _slotLayer; }
  bool IsStarted() const { return _state == OfferState::Started; }
  uint32_t CompletedTime() const { return _completedTime; }
  const std::vector<std::string>& Platforms() const { return _platforms; }
  const std::string& LocalConsumablesMapUid() const { return _localConsumablesMapUid; }
  const std::string& ReflexString() const { return _reflexString; }
  bool CanShowLastChance() const { return _canShowLastChance; }
  bool ShowedLastChancePopup() const { return _showedLastChancePopup; }
  const std::vector<Ref<IReflex>>& OfferReflexes() const { return _reflexes; }

  void Complete() override;
  void Start(DateTime serverTime, DateTime endTime = {}) override;
  void Skip() override;
  void Wait() override;
  bool Seen() const override { return _seen; }
  void ShowPopup(OfferShowReason showReason, std::optional<TimeSpan> overrideLastChanceTime = std::nullopt,
                 bool reopen = false) override;
  bool TryFirstStart(DateTime currentTime) override;
  void SetConfig(Ref<IOfferConfig> offerConfig) override;
  Task<> FinalizePurchase(std::vector<ConsumableAmount> consumables, std::string slotUid,
                          std::function<Task<>()> owed = {}) override;
  bool CheckShowInLocation() override;
  bool CheckLastChanceBeforeAutoClose() const override;
  Task<> Initialize() override { return BaseLogicModule::Initialize(); }
  void Release() override { BaseLogicModule::Release(); }

  bool TryDeserialize(const Json& input) override;
  bool TrySerialize(Json& output) const override;
  bool TryDeserialize(const XmlElement& input) override;
  bool TrySerialize(XmlElement&) const override { return false; }

  // The popup of this class for this offer; null, logged, for a class that has none.
  virtual Ref<BaseOfferPopupModel> CreatePopupModel() = 0;
  virtual AssetReference ViewReference() const;

protected:
  Task<> OnInitialize() override;
  void OnRelease() override;

  virtual void WriteStartOfferData() {}
  virtual void OnStateUpdate() {}
  // A popup of its own that shows what a slot brought; null for the reward box.
  virtual Ref<IUiElementModel> GetRewardPopupModel(const std::string& slotUid);

  // Whether a new popup came on screen; an open last-chance popup of this offer takes the new time instead.
  bool TryShowPopup(const Ref<BaseOfferPopupModel>& model, std::optional<TimeSpan> overrideLastChanceTime,
                    bool comesByItself);
  // Through the store, with this offer as the purchase's source. False when it failed or was cancelled.
  Task<bool> BuyProduct(std::string realProductUid);
  // `owed` runs once the goods are owed, before the box shows them.
  Task<> TakeConsumables(std::vector<ConsumableAmount> consumables, std::string slotUid,
                         std::string boxTitleLocalizationKey, std::function<Task<>()> owed = {});
  void RewardBoxPopupClose(std::vector<Ref<IItemAttachment>> attachmentItems);
  // Saves the record, without waiting.
  void WriteOffer();
  // The item's own part, and the pack it chose.
  void ParseItem(const XmlElement& item);
  virtual void ParseChosenOfferPack(const XmlElement& pack);
  // The base's log of a class that has no popup.
  Ref<BaseOfferPopupModel> NoPopupModel() const;

private:
  void StartTimer();
  void ReleaseTimer();
  void OnTimerCompleted();
  // The compiled "locationToShowIn", made once per pattern; an invalid one matches nothing.
  bool MatchesLocation(const std::string& locationUid);

  bool _addToPending = false;
  bool _canShowLastChance = false;
  int32_t _lastChanceActiveTime = 0;
  int32_t _lastChanceDurationTime = 0;
  int64_t _duration = 0;
  uint32_t _startTime = 0;
  uint32_t _endTime = DEFAULT_END_TIME;
  bool _ignoreAddToStart = false;
  std::string _localConsumablesMapUid;
  std::string _locationToShowIn;
  std::string _offerPackUid;
  std::string _reflexString;
  bool _showInLocation = false;
  bool _showInUnderwater = false;
  bool _showedLastChancePopup = false;
  OfferState _state = OfferState::Idle;
  std::string _skinUri;
  std::string _startedLocationUid;
  Ref<Timer> _activeTimer;
  bool _seen = false;
  std::optional<std::string> _subtype;
  int32_t _countCompleted = 0;
  int32_t _countStarted = 0;
  std::optional<std::string> _type;
  uint32_t _completedTime = 0;
  SlotLayerType _slotLayer = SlotLayerType::Slot1;
  std::vector<std::string> _platforms;
  std::vector<Ref<IReflex>> _reflexes;
  Event<TimeSpan> _onTimerTick;
  Event<> _onTimerEnd;
  Ref<IOfferConfig> _config;
  std::string _className;
  std::string _uid;

  std::string _compiledPattern;
  // The server's pattern, matched in linear time whatever it nests; null for one that does not compile.
  std::shared_ptr<const re2::RE2> _locationPattern;
};

}  // namespace Tidewell
