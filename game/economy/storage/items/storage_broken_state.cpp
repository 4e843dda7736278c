#include <algorithm>

#include "game/economy/tools/tool.h"
#include "game/location_items/attachments/attachment.h"
#include "game/location_items/attachments/attachment_container.h"
#include "game/location_items/configs/base_state_config.h"
#include "game/location_items/states/base_state.h"
#include "game/services/localization/localization_utility.h"
#include "game/ui/bubbles/bubble_presenters.h"
#include "game/ui/bubbles/tools/icon_bubble.h"
#include "game/ui/rewards/effect_utility.h"

namespace Tidewell {

enum class RepairExitPoint { Repaired };

constexpr char REPAIR_GIVES_KEY[] = "storage.repair.gives";

// A storage before its repair: a tap shows the tool that mends it.
class StorageBrokenStateConfig final : public BaseStateConfig {
public:
  std::vector<std::string> Validate() const;
  Ref<IState> CreateState(Ref<ILocationItemModel> model, Ref<ILocationItem> item) override;

  const Ref<AttachmentContainer>& GetAttachmentContainer() const { return _attachmentContainer; }
  const std::vector<AssetReference>& RepairEffects() const { return _repairEffects; }
  ToolType GetToolType() const { return _toolType; }
  const AssetReference& RepairBubbleViewReference() const { return _repairBubbleViewReference; }
  const AssetReference& ConstructClip() const { return _constructClip; }
  const AssetReference& ClickClip() const { return _clickClip; }

private:
  std::vector<AssetUid> GetConfigAssets() const override {
    std::vector<AssetUid> assets = SetAssets({_clickClip, _constructClip, _repairBubbleViewReference});
    for (const AssetReference& effect : _repairEffects) AppendAssets(assets, {effect});
    return assets;
  }

  Ref<AttachmentContainer> _attachmentContainer = New<AttachmentContainer>();  // What the repair hands out.
  std::vector<AssetReference> _repairEffects;
  ToolType _toolType = ToolType::None;
  AssetReference _repairBubbleViewReference;
  AssetReference _constructClip;
  AssetReference _clickClip;

  STORED(StorageBrokenStateConfig, BaseStateConfig, _attachmentContainer, _repairEffects, _toolType,
         _repairBubbleViewReference, _constructClip, _clickClip);
};

class StorageBrokenState final : public BaseState<StorageBrokenStateConfig>, public IAttachmentContainer {
  std::vector<Ref<BaseAttachment>> GetAttachments() override {
    return Config().GetAttachmentContainer()->GetAttachments();
  }

  Task<> OnEnter() override {
    const auto bubble = New<IconBubbleModel>();
    bubble->GetPivot = [center = _view->GetPivot(PivotType::Center)] { return center; };
    bubble->OnClick = Bind(this, &StorageBrokenState::RaiseRepaired);
    bubble->ToolType = Config().GetToolType();
    _repairBubble = bubble;
    _repairBubblePresenter = New<BaseBubblePresenter>(bubble, Config().RepairBubbleViewReference());
    CompositeDisposable += _view->ClickEvent().Subscribe(this, &StorageBrokenState::OnClick);
    return {};
  }

  void OnExit() override {
    if (const auto bubble = std::exchange(_repairBubblePresenter, nullptr)) bubble->Dispose();
    _repairBubble = nullptr;
  }

  void ApplyTool(const Ref<Tool>& tool, const Ref<IToolTarget>&, InteractionMask) override {
    if (tool->GetToolType() == Config().GetToolType()) RaiseRepaired();
  }

  void OnClick() {
    PlaySound(Config().ClickClip());
    if (!_repairBubblePresenter) return;
    // The repair costs nothing and gives what the storage holds for its first enlargement: the bubble says so before
    // the tap that repairs. It is worked out at the tap, so that a start does no more than before.
    const auto gains = Config().GetAttachmentContainer()->GetAttachmentsOf<IItemConsumableAttachment>();
    _repairBubble->Caption =
        LocalizationUtility::Localize(REPAIR_GIVES_KEY, {{"goods", EffectUtility::InWords(gains)}});
    _repairBubblePresenter->ShowTarget();
  }

  void RaiseRepaired() {
    // This state stays until the next one's view has loaded, and must not pay again meanwhile.
    if (std::exchange(_isRepaired, true)) return;
    PlaySound(Config().ConstructClip());
    // What the repair hands out lands in this storage, whose card shows only how full it is: a line that rises over the
    // storage names it, asked for before the grant.
    const Ref<IPivot> top = _view ? _view->GetPivot(PivotType::Top) : nullptr;
    EffectUtility::NameGains(top ? top->WorldPosition() : RewardsEmitter(),
                             Config().GetAttachmentContainer()->GetAttachmentsOf<IItemConsumableAttachment>());
    ProcessAttachments(Config().GetAttachmentContainer(), "repair");
    for (const AssetReference& effect : Config().RepairEffects()) UpdateView(effect, {});
    InvokeExit(RepairExitPoint::Repaired);
  }

  Ref<IUiElementPresenter> _repairBubblePresenter;
  Ref<IconBubbleModel> _repairBubble;
  bool _isRepaired = false;
};

REGISTER_CHECKED_STORED(StorageBrokenStateConfig);

Ref<IState> StorageBrokenStateConfig::CreateState(Ref<ILocationItemModel> model, Ref<ILocationItem> item) {
  return MakeState<StorageBrokenState>(model, item);
}

std::vector<std::string> StorageBrokenStateConfig::Validate() const {
  std::vector<std::string> problems;
  if (std::ranges::any_of(_repairEffects, [](const AssetReference& effect) { return !effect.IsSet(); }))
    problems.push_back("_repairEffects: a repair effect is not set");
  if (_toolType == ToolType::None) problems.push_back("_toolType: the repair needs its tool");
  return problems;
}

}  // namespace Tidewell
