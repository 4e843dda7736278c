#pragma once

#include "base/events/bind.h"
#include "base/events/subscription.h"
#include "game/economy/consumables/consumable_change_reason.h"
#include "game/economy/tools/interaction_mask.h"
#include "game/location_items/states/state.h"
#include "game/location_items/views/clickable_view.h"

namespace Tidewell {

class AttachmentContainer;
class Context;
class IItemConsumableAttachment;
class ILocationItemModel;
class IStorageRequirement;
class SharedData;
class Tool;
struct ConsumableInfo;

using ConsumableAttachments = std::vector<Ref<IItemConsumableAttachment>>;

// What every item state can do, whatever its config and view: place its view, take tools, hand out rewards and leave.
// Derive from BaseState below.
class ItemState : public virtual IState {
public:
  // For BaseStateConfig::MakeState.
  virtual void Initialize(Ref<BaseStateConfig> config, Ref<ILocationItemModel> model, const Ref<ILocationItem>& item);

  Ref<ILocationItem> Parent() const final { return _parent.Lock(); }
  Ref<BaseStateConfig> GetBaseConfig() const final { return _config; }
  LocationItemLogicFlags GetLocationItemLogicFlags() const override;
  const std::string& StateId() const final;

  // The one that CreateView made last.
  Ref<IView> View() const override { return _createdView; }
  float VisibleAlpha() const override;
  void SetVisibleAlpha(float alpha) override;

  Task<> Prepare() final { return OnPrepare(); }
  Task<> Enter() final;
  void Exit() final;
  void Dispose() final;

  // Whether this is still the item's entered state. Ask after every wait: meanwhile the item may have been stored or
  // moved into another state, or the session may have ended.
  bool IsEntered() const { return _isEntered; }

  void UpdatePosition(Vector2Int axialPosition) final;
  void UpdateContract(const Ref<Contract>&, bool) override {}
  void UpdateView(const AssetReference& effect, Vector3 offset) override;

protected:
  virtual Task<> OnPrepare() = 0;
  virtual Task<> OnEnter() { return {}; }
  virtual void OnExit() {}  // Also for a state that was never entered.
  virtual void OnDispose() {}

  // A tool meets this state's view. Only a view with an interaction mask takes tools.
  virtual void ApplyTool(const Ref<Tool>&, const Ref<IToolTarget>&, InteractionMask) {}

  const Ref<ILocationItemModel>& Model() const { return _model; }
  const Ref<Context>& GetContext() const { return _context; }
  bool IsDisposed() const { return _isDisposed; }

  // The same question for a payment, which may outlive this state, and then takes nothing: `.StillWanted =
  // WhileEntered()`. One that is completed on the item's record, which outlives its states, asks WhileOnTheMap.
  std::function<bool()> WhileEntered() const;
  std::function<bool()> WhileOnTheMap() const;
  void SaveModel() const;

  // Puts a copy of the template on the item's cell.
  template <class TView>
  Task<Ref<TView>> CreateView(AssetReference viewReference) {
    co_return As<TView>(co_await InstantiateView(viewReference, &Detail::Fits<TView>));
  }

  // Runs the actions that the config has for a value of the state's own enum. They may leave and dispose this state
  // inside the call.
  template <class ExitPoint>
  void InvokeExit(ExitPoint exitPoint, Ref<SharedData> sharedData = nullptr) {
    RunExitPoints(static_cast<int>(exitPoint), std::move(sharedData));
  }
  bool HasExitStatePoint() const;
  // Whether the config has something to do for this value; without it, InvokeExit leaves the state where it is.
  template <class ExitPoint>
  bool HasExitAction(ExitPoint exitPoint) const {
    return HasExitAction(static_cast<int>(exitPoint));
  }
  bool HasExitAction(int exitPointId) const;

  // Once, and not at all for an empty reference.
  static void PlaySound(const AssetReference& clip);
  static Task<> CreateEffect(AssetReference effect, Vector3 position, Vector3 scale);

  // Where rewards fly from, and where they drop from.
  virtual Vector3 RewardsEmitter() const { return _rewardsEmitter; }
  virtual Vector3 ContractPivot() const;

  // Grants the container's consumables and creates its items. Answers the consumables.
  ConsumableAttachments ProcessAttachments(const Ref<AttachmentContainer>& container,
                                           const std::string& sourceActionName,
                                           const ConsumableChangeReason& reason = {});
  virtual void ProcessAttachments(const ConsumableAttachments& attachments, const std::string& sourceActionName,
                                  const ConsumableChangeReason& reason = {});
  // The same for a caller that names the gains itself: their flights name nothing.
  void ProcessNamedAttachments(const ConsumableAttachments& attachments, const std::string& sourceActionName,
                               const ConsumableChangeReason& reason = {});
  void ShowDropDownAnimation(const std::vector<ConsumableInfo>& consumables) const;

  virtual bool IsStorageLimitedInExpedition() const { return false; }
  static Ref<IStorageRequirement> CreateStorageRequirement(const Ref<AttachmentContainer>& container);

  // Calls `onFailure`, after the player has been told, when a storage cannot take the goods; else `onComplete`.
  void CheckStorageFullness(const Ref<AttachmentContainer>& container, Action onComplete, Action onFailure = {});
  Task<> CheckStorageFullness(ConsumableAttachments attachments, Action onComplete, Action onFailure = {});
  Task<> CheckStorageFullness(Ref<IStorageRequirement> requirement, Action onComplete, Action onFailure = {});

  // The same check as an answer.
  Task<bool> HasRoomFor(Ref<IStorageRequirement> requirement);

  // Subscriptions that end when the state is left.
  Subscriptions CompositeDisposable;

private:
  void Grant(const ConsumableAttachments& attachments, const std::string& sourceActionName,
             const ConsumableChangeReason& reason) const;
  Task<Ref<BaseView>> InstantiateView(AssetReference viewReference, bool (*isWanted)(const Object&));
  void PlaceView(const Ref<SceneObject>& root, Vector2Int axialPosition);
  void ApplyRotationAndFlip(const Ref<SceneObject>& root, const BaseView& view) const;
  void ReleaseView();
  void RunExitPoints(int exitPointId, Ref<SharedData> sharedData);

  Ref<BaseStateConfig> _config;
  Ref<ILocationItemModel> _model;
  Weak<ILocationItem> _parent;
  Ref<Context> _context;
  Ref<BaseView> _createdView;
  Vector3 _rewardsEmitter;
  bool _isToolTarget = false;
  bool _isEntered = false;
  bool _isDisposed = false;
};

// The base of a concrete state. Unless OnPrepare is overridden, it shows its config's view:
//
//   class FieldState final : public BaseState<FieldStateConfig, FieldView> {
//     Task<> OnEnter() override {
//       CompositeDisposable += _view->ClickEvent().Subscribe(this, &FieldState::OnClick);
//       return {};
//     }
//   };
//
// Its config answers `CreateState` with `MakeState<FieldState>(model, item)`.
template <class TStateConfig, class TView = ClickableView>
class BaseState : public ItemState {
public:
  void Initialize(Ref<BaseStateConfig> config, Ref<ILocationItemModel> model, const Ref<ILocationItem>& item) override {
    _typedConfig = Cast<TStateConfig>(config);
    ItemState::Initialize(std::move(config), std::move(model), item);
  }

  TStateConfig& Config() const { return *_typedConfig; }

protected:
  Task<> OnPrepare() override { _view = co_await CreateView<TView>(Config().ViewReference()); }

  Ref<TView> _view;

private:
  Ref<TStateConfig> _typedConfig;
};

}  // namespace Tidewell
