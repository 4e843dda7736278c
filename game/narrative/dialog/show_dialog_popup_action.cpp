#include "base/async/task_source.h"
#include "game/core/collections/data_container.h"
#include "game/core/messages/other_messages.h"
#include "game/narrative/characters/character_config.h"
#include "game/narrative/dialog/dialog_popup_model.h"
#include "game/narrative/nodes/base_action.h"
#include "game/narrative/nodes/base_trigger.h"
#include "game/services/content/commands/asset_references.h"
#include "game/ui/framework/behaviours/popup_behaviour.h"
#include "game/ui/framework/commands/hide_element_command.h"
#include "game/ui/framework/commands/show_element_command.h"

namespace Tidewell {

// Plays a conversation in the dialog popup, with actions before and after it. Any hide trigger closes it early, and
// it can be awaited until it has closed. Once its subquest has stopped it, it shows nothing more.
class ShowDialogPopupAction final : public BaseAction,
                                    public virtual IRunOnlyOnStart,
                                    public virtual IActionAsync,
                                    public virtual IReflexHolder {
public:
  void Stop() override { _stoped = true; }

  Task<> RunAsync(Ref<SharedData> sharedData) override {
    // A stopped dialog shows nothing, so nothing would ever end the wait.
    if (_stoped) co_return;
    const TaskSource<> completion;
    _completionSources.push_back(completion);
    Run(sharedData);
    co_await completion.GetTask();
  }

  void ForceStop() override {
    ReflexExtensions::DeinitRecursively(_startActions);
    ReflexExtensions::DeinitRecursively(_completeActions);
    NodeExtensions::Release(_hideTriggers);
  }

  std::vector<AssetUid> GetAssets() const override {
    std::vector<AssetUid> assets;
    AppendAssets(assets, {View()});
    AppendAssetsOf(assets, _completeActions);
    AppendAssetsOf(assets, _startActions);
    AppendAssetsOf(assets, _hideTriggers);
    return assets;
  }

private:
  bool CanBeInterrupted() const override { return !_hideTriggers.empty(); }

  void OnRun(const Ref<SharedData>& sharedData) override {
    if (_stoped) return;
    if (_enterCutSceneMode) Message::Other::Event::Publish("DecorationEvent.DIALOG_SHOWED");
    NodeExtensions::Initialize(_startActions, sharedData);
    ActionExtensions::Run(_startActions, sharedData);

    const auto model = New<DialogPopupModel>();
    model->CharacterSpeeches = _characterSpeeches;
    model->Minimize = _minimize;
    model->Offset = _offset;
    model->KeepVisualAppliance = _keepVisualAppliance;
    model->OnHide = [self = Ref<ShowDialogPopupAction>(this), sharedData] { self->OnDialogHidden(sharedData); };
    ShowElementCommand({.Model = model,
                        .HashType = _unique ? HashGenerationType::ByModelType : HashGenerationType::ByModelRef,
                        .OverrideViewReference = View(),
                        .OverrideLayer = _overrideUiLayer,
                        .DataContainer = BehaviourWithoutShadow()})
        .Execute()
        .Forget();

    // The triggers belong to this action, and the model's hide callback holds it: they hold the model weakly.
    TriggerExtensions::Initialize(
        _hideTriggers, nullptr, [self = Weak<ShowDialogPopupAction>(Ref(this)), shown = Weak<DialogPopupModel>(model)] {
          if (const auto dialog = shown.Lock()) HideElementCommand(dialog).Execute().Forget();
          if (const auto action = self.Lock()) action->Release();
        });
  }

  // Scripts name the dialog's own view under either name.
  const AssetReference& View() const {
    return AssetReferenceIsValid(_overridedPrefab) ? _overridedPrefab : _overridedTemplate;
  }

  // Without its shadow the dialog lets the map be seen, and maybe be tapped, through it.
  Ref<IDataContainer> BehaviourWithoutShadow() const {
    if (_showPopupShadow) return nullptr;
    const auto behaviour = New<PopupBehaviourModel>();
    behaviour->HasVeil = false;
    behaviour->IsInteractable = !_blocksRaycasts;
    behaviour->RaycastIsBlocked = !_blocksRaycasts;
    behaviour->NotInteractableClickBehaviour = ClickBehaviour::AdaptiveSimulation;
    const auto container = New<DataContainer>();
    container->AddComponent<IUiElementBehaviourModel>(behaviour);
    return container;
  }

  void OnDialogHidden(const Ref<SharedData>& sharedData) {
    if (!_completeActions.empty()) {
      NodeExtensions::Initialize(_completeActions, sharedData);
      ActionExtensions::Run(_completeActions, sharedData);
    }
    if (_enterCutSceneMode) Message::Other::Event::Publish("DecorationEvent.DIALOG_HIDED");
    for (const auto& completion : std::exchange(_completionSources, {})) completion.Complete();
  }

  std::vector<CharacterSpeech> _characterSpeeches;
  Actions _startActions;
  Actions _completeActions;
  Triggers _hideTriggers;
  bool _enterCutSceneMode = false;
  bool _minimize = false;
  bool _showPopupShadow = true;
  bool _blocksRaycasts = true;
  Vector3 _offset;
  AssetReference _overridedPrefab;
  AssetReference _overridedTemplate;  // The same view, under the name that some scripts give it.
  bool _keepVisualAppliance = false;
  bool _unique = false;
  UiElementLayer _overrideUiLayer = UiElementLayer::Default;
  std::string _bubbleMode;      // Read by nothing.
  bool _tutorTopLogic = false;  // Read by nothing.

  bool _stoped = false;
  // Every wait that this dialog's next close ends.
  std::vector<TaskSource<>> _completionSources;

  STORED(ShowDialogPopupAction, BaseAction, _characterSpeeches, _startActions, _completeActions, _hideTriggers,
         _enterCutSceneMode, _minimize, _showPopupShadow, _blocksRaycasts, _offset, _overridedPrefab,
         _overridedTemplate, _keepVisualAppliance, _unique, _overrideUiLayer, _bubbleMode, _tutorTopLogic);
};

REGISTER_STORED(ShowDialogPopupAction);

}  // namespace Tidewell
