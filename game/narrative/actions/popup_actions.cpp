/*
 * Turns steps of a script into popups, or into messages that other parts of the game listen for. A
 * popup action fills a fresh model from its stored settings and passes it to a show command, and
 * OnRun returns without waiting for the popup. What should follow is left on the model as
 * callbacks, which lead back to RunOnHideActions in the base class. That method hands the action's
 * shared data on, so follow-up actions can read what earlier steps left there. The actions at the
 * end of the file show nothing themselves and only run a command or publish.
 */
#include "base/text/text.h"
#include "engine/render/sprite.h"
#include "game/core/collections/data_container.h"
#include "game/core/global/global.h"
#include "game/core/log/log.h"
#include "game/core/messages/other_messages.h"
#include "game/core/processes/context.h"
#include "game/core/session/session.h"
#include "game/core/tasks/task_extensions.h"
#include "game/economy/consumables/commands/add_consumables_command.h"
#include "game/economy/consumables/configs/temporary_consumable_config.h"
#include "game/events/decoration/decoration_reward_commands.h"
#include "game/location/config/location_config.h"
#include "game/location/lifecycle/location_utility.h"
#include "game/location_items/attachments/attachment.h"
#include "game/location_items/configs/shop_product_trait.h"
#include "game/narrative/actions/show_popup_action.h"
#include "game/narrative/characters/character_config.h"
#include "game/narrative/nodes/shared_data.h"
#include "game/narrative/npc/npc_popup_model.h"
#include "game/narrative/quest_popup/quest_popup_model.h"
#include "game/narrative/quests/quest_configs.h"
#include "game/narrative/quests/quest_utility.h"
#include "game/narrative/tutorial/tutorial_movie_popup_model.h"
#include "game/rate_us/rate_us_messages.h"
#include "game/ui/framework/behaviours/ui_element_behaviour.h"
#include "game/ui/framework/commands/hide_element_command.h"
#include "game/ui/framework/commands/show_element_command.h"
#include "game/ui/framework/service/show_element_parameters.h"
#include "game/ui/framework/service/ui_elements_module.h"
#include "game/ui/framework/service/ui_service.h"
#include "game/ui/popups/confirmations/confirm_dialog_popup.h"
#include "game/ui/popups/loading/waiting_popups.h"
#include "game/ui/rewards/popups/reward_notice_popups.h"

namespace Tidewell {
namespace {

// Of the one of a model class that may be on screen at a time.
void ShowSingle(Ref<IUiElementModel> model, AssetReference overrideView = {}) {
  // Nothing waits for the task, so a caller cannot tell from here whether or when the popup
  // appeared. An empty `overrideView` is what the callers without a view of their own pass on.
  ShowElementCommand(std::move(model), true, std::move(overrideView)).Execute().Forget();
}

}  // namespace

// Stopping the popup action also takes down the actions nested under it, at whatever depth they
// sit.
void ShowPopupAction::ForceStop() { ReflexExtensions::DeinitRecursively(_onHideActions); }

// Lists what the hide actions will need, since they belong to this action and run only later. An
// action with a view or icon of its own overrides this.
std::vector<AssetUid> ShowPopupAction::GetAssets() const {
  std::vector<AssetUid> assets;
  AppendAssetsOf(assets, _onHideActions);
  return assets;
}

// Called from the callbacks that the subclasses put on their models, so it runs long after OnRun
// has returned. The actions start in their stored order, and none is waited for before the next
// one starts.
void ShowPopupAction::RunOnHideActions() const {
  for (const auto& action : _onHideActions) {
    // Initialisation has to come before Run: it gives the nested action the shared data of this
    // one, and without it the values left by earlier steps would not reach the action.
    NodeExtensions::Initialize(action, GetSharedData());
    action->Run();
  }
}

// The general dialog, with actions for OK.
class ShowConfirmDialogAction final : public ShowPopupAction {
  std::vector<AssetUid> GetAssets() const override {
    // Starts from the base list so that the assets of the hide actions are kept beside the
    // dialog's own view and icon.
    std::vector<AssetUid> assets = ShowPopupAction::GetAssets();
    AppendAssets(assets, {_popupViewReference, _iconReference});
    return assets;
  }

  void OnRun(const Ref<SharedData>&) override {
    const auto model = New<ConfirmDialogPopupModel>();
    model->IconReference = _iconReference;
    model->HeaderTextKey = _headerTextKey;
    model->MessageTextKey = _messageTextKey;
    // The callback holds a Ref to the action and not a bare pointer, because the dialog closes
    // after OnRun has ended and the action must still be there to run its list.
    model->OnHide = [self = Ref<ShowConfirmDialogAction>(this)] { self->RunOnHideActions(); };
    // With no actions for OK the callback stays unset. The hide callback above is set in either
    // case.
    if (!_onOkActions.empty())
      model->OnOk = [self = Ref<ShowConfirmDialogAction>(this)] {
        for (const auto& action : self->_onOkActions) {
          action->Initialize();
          action->Run();
        }
      };
    ShowSingle(model, _popupViewReference);
  }

  TextKey _headerTextKey;
  TextKey _messageTextKey;
  Actions _onOkActions;
  AssetReference _iconReference;
  AssetReference _popupViewReference;

  STORED(ShowConfirmDialogAction, ShowPopupAction, _headerTextKey, _messageTextKey, _onOkActions, _iconReference,
         _popupViewReference);
};

// A character who says one thing; one at a time, unless `_multiple`.
class ShowNpcPopupAction final : public ShowPopupAction {
public:
  // An empty list means there is nothing to complain of. OnRun reads the character with no null
  // test of its own, so it counts on this check having passed.
  std::vector<std::string> Validate() const {
    if (!_characterConfig) return {"_characterConfig: a character's popup needs the character who speaks"};
    return {};
  }

private:
  // The stored flag is the negative of the answer: left at its default of false, it lets the popup
  // be interrupted.
  bool CanBeInterrupted() const override { return !_disableInterruption; }

  void OnRun(const Ref<SharedData>&) override {
    // When a character's popup is already up, the run ends here. No model is made, so the hide
    // actions of this run are not called either.
    if (!_multiple && IsNpcPopupOpen()) return;
    const auto model = New<NpcPopupModel>();
    model->NpcIcon = _characterConfig->DialoguePortrait();
    model->NpcNameKey = _characterConfig->NameLocalizationKey();
    model->DescriptionIcon = _descriptionIcon;
    model->DescriptionKey = _descriptionKey;
    model->DisableSkipButton = _disableSkipButton;
    model->OnHide = [self = Ref<ShowNpcPopupAction>(this)] { self->RunOnHideActions(); };
    // The hash goes by the model reference, and each run makes a new model, so two of these popups
    // do not share a hash. That is what `_multiple` needs, and it is why ShowSingle is not used;
    // the limit of one rests on the test at the top of OnRun.
    ShowElementCommand(
        {.Model = model, .HashType = HashGenerationType::ByModelRef, .OverrideBehaviour = _npcPopupBehaviour})
        .Execute()
        .Forget();
  }

  // Asks by the model's type, so a popup opened by another script or for another character counts
  // too. With no UI service there can be no popup, and the answer is false.
  static bool IsNpcPopupOpen() {
    const auto ui = Session::Service::TryGet<IUiService>();
    return ui && ui->ElementsModule()->HasHandler(typeid(NpcPopupModel));
  }

  Ref<CharacterConfig> _characterConfig;
  TextKey _descriptionKey;
  Ref<Sprite> _descriptionIcon;
  bool _multiple = false;
  bool _disableSkipButton = false;
  bool _disableInterruption = false;
  Ref<IUiElementBehaviour> _npcPopupBehaviour;

  STORED(ShowNpcPopupAction, ShowPopupAction, _characterConfig, _descriptionKey, _descriptionIcon, _multiple,
         _disableSkipButton, _disableInterruption, _npcPopupBehaviour);
};

// Catches one tap anywhere; its actions run on that tap.
class ShowInvisiblePopupAction final : public ShowPopupAction {
  std::vector<AssetUid> GetAssets() const override {
    std::vector<AssetUid> assets;
    AppendAssets(assets, {_assetReference});
    return assets;
  }

  void OnRun(const Ref<SharedData>&) override {
    const auto model = New<InvisiblePopupModel>();
    // The inherited hide actions hang on the tap here, not on the closing. OnHide is left alone,
    // so a popup that goes away untapped does not run them through this action.
    model->OnClicked = [self = Ref<ShowInvisiblePopupAction>(this)] { self->RunOnHideActions(); };
    ShowSingle(model, _assetReference);
  }

  AssetReference _assetReference;

  STORED(ShowInvisiblePopupAction, ShowPopupAction, _assetReference);
};

// A short film of how something is done.
class ShowTutorialMoviePopupAction final : public ShowPopupAction {
  std::vector<AssetUid> GetAssets() const override {
    std::vector<AssetUid> assets;
    AppendAssets(assets, {_tutorialMovieView});
    return assets;
  }

  void OnRun(const Ref<SharedData>&) override {
    const auto model = New<TutorialMoviePopupModel>();
    model->ShowButtonDelay = _showButtonDelay;
    // The hide actions wait for the film's popup to close, however long the player watches. The
    // Ref keeps the action available until then.
    model->OnHide = [self = Ref<ShowTutorialMoviePopupAction>(this)] { self->RunOnHideActions(); };
    ShowSingle(model, _tutorialMovieView);
  }

  AssetReference _tutorialMovieView;
  float _showButtonDelay = 0;                // In seconds.
  std::vector<std::string> _questChainUids;  // Read by nothing.

  STORED(ShowTutorialMoviePopupAction, ShowPopupAction, _tutorialMovieView, _showButtonDelay, _questChainUids);
};

// Gives a decoration, marks it new in the town's shop, and shows what was given.
class ShowDecorRewardPopupAction final : public ShowPopupAction {
  // The steps stop with the session, and a failure of one is logged and ends them.
  void OnRun(const Ref<SharedData>&) override { Give().Forget(); }

  // Runs in strict order: the goods are added, then the shop is marked, then the popup is shown.
  // Nothing is rolled back, so when a later step fails the player still keeps the decoration.
  Task<> Give() {
    // The decoration is wrapped in a temporary config made from its uid, so no stored config is
    // needed for it. A `_count` of 3 makes one entry of three, not three entries. Without a
    // context the location uid is sent as an empty string.
    if (!co_await SafeAwait(
            AddConsumablesCommand{.Consumables = {{New<TemporaryConsumableConfig>(_uid), _count}},
                                  .LocationUid = GetContext() ? GetContext()->LocationUid() : std::string(),
                                  .SourceActionName = "location_item"}
                .Execute()))
      co_return;
    if (!co_await SafeAwait(MarkNewInShop(_uid))) co_return;

    const Ref<Sprite> icon = Icon();
    // By now the goods are given and marked. A missing picture costs only the popup, and with it
    // the hide actions, which hang on its closing.
    if (!icon) co_return;
    const auto model = New<DecorRewardPopupModel>();
    model->RewardSprite = icon;
    model->Count = _count;
    model->OnHide = [self = Ref<ShowDecorRewardPopupAction>(this)] { self->RunOnHideActions(); };
    // Awaited, unlike the popups that go through ShowSingle, so a failure to show is handled by
    // SafeAwait like the failures of the steps before it.
    co_await SafeAwait(ShowElementCommand(model, true).Execute());
  }

  // A quest task's icon config is tried first, then the shop product trait of the config. A config
  // that offers neither yields null, which makes Give stop before the popup.
  Ref<Sprite> Icon() const {
    if (const auto questIcon = As<QuestTaskIconConfig>(_iconConfig)) return questIcon->Icon();
    const auto product = _iconConfig ? _iconConfig->TryGetTrait<IShopProductTrait>() : nullptr;
    return product ? product->Icon() : nullptr;
  }

  // Supplies only the picture. What is given depends on `_uid` and `_count`, so the two must be
  // kept in step by whoever edits the script.
  Ref<BaseConfig> _iconConfig;
  std::string _uid;  // Of the decoration.
  int _count = 0;
  bool _showLast = false;  // Read by nothing.

  STORED(ShowDecorRewardPopupAction, ShowPopupAction, _iconConfig, _uid, _count, _showLast);
};

// Tells how much a storage has grown, from the rewards that its item has just handed out.
class ShowCapIncreasedNotificationPopupAction final : public ShowPopupAction {
public:
  std::vector<std::string> Validate() const {
    if (!_consumable) return {"_consumable: a storage's notice needs the goods whose room has grown"};
    return {};
  }

private:
  void OnRun(const Ref<SharedData>&) override {
    // The list is expected in the shared data under the key "IItemAttachment", put there by an
    // earlier step. Without shared data an empty list stands in, and the search below finds
    // nothing.
    const auto data = GetSharedData();
    const auto attachments = data ? data->GetValue<std::vector<Ref<IItemAttachment>>>("IItemAttachment")
                                  : std::vector<Ref<IItemAttachment>>{};
    // Compares uids, not references, and takes the first match. With attachments of "a" x 10 and
    // "b" x 25 and a consumable "b", the notice says 25. A second entry for "b" would not be added
    // to it. Null entries, entries without a config and a null `_consumable` match nothing.
    const auto match = std::ranges::find_if(attachments, [&](const Ref<IItemAttachment>& attachment) {
      return attachment && attachment->ItemConfig() && _consumable &&
             attachment->ItemConfig()->Uid() == _consumable->Uid();
    });
    // No match ends the run quietly. Past this line `_consumable` is known to be set, since the
    // search could not have matched without it.
    if (match == attachments.end()) return;
    const auto model = New<CapIncreasedNotificationPopupModel>();
    model->ConsumableIcon = _consumable->Icon();
    model->Amount = (*match)->Count();
    model->LocalizationKey = _localizationKey;
    ShowSingle(model);
  }

  Ref<ItemConsumableConfig> _consumable;
  TextKey _localizationKey;

  STORED(ShowCapIncreasedNotificationPopupAction, ShowPopupAction, _consumable, _localizationKey);
};

// Something found on the map, which the popup grants as it closes.
class ShowLocationItemFoundPopupAction final : public ShowPopupAction {
public:
  // OnRun takes the icon straight from the config, so a find without one has to be reported here.
  std::vector<std::string> Validate() const {
    if (!_consumableConfig) return {"_consumableConfig: a find needs the goods that were found"};
    return {};
  }

private:
  // The find is still to be granted while the popup is up, so this action never agrees to be
  // interrupted, whatever its settings.
  bool CanBeInterrupted() const override { return false; }

  void OnRun(const Ref<SharedData>&) override {
    const auto model = New<LocationItemFoundPopupModel>();
    model->Sprite = _consumableConfig->Icon();
    model->TitleLocalizationKey = _titleLocalizationKey;
    model->DescriptionLocalizationKey = _descriptionLocalizationKey;
    model->Quantity = _quantity;
    // The goods, their quantity and the reason travel in the model because the granting is done on
    // the popup's side. This action adds nothing to the player's stock itself.
    model->ConsumableConfig = _consumableConfig;
    model->Reason = _reason;
    model->OnHide = [self = Ref<ShowLocationItemFoundPopupAction>(this)] { self->RunOnHideActions(); };
    ShowSingle(model);
  }

  std::string _reason;
  Ref<ItemConsumableConfig> _consumableConfig;
  TextKey _descriptionLocalizationKey;
  TextKey _titleLocalizationKey;
  int _quantity = 0;

  STORED(ShowLocationItemFoundPopupAction, ShowPopupAction, _reason, _consumableConfig, _descriptionLocalizationKey,
         _titleLocalizationKey, _quantity);
};

// The quest popup with every active quest, asked anew whenever the popup refreshes.
class ShowQuestPopupAction final : public BaseAction {
  void OnRun(const Ref<SharedData>&) override {
    // Tested once, before opening, so that the popup does not come up with nothing to list.
    if (QuestUtility::GetActiveQuests().empty()) return;
    const auto model = New<QuestPopupModel>();
    // A function and not a finished list: a quest that starts or ends while the popup is open
    // shows up at the next call.
    model->Quests = [] { return QuestUtility::GetActiveQuests(); };
    ShowSingle(model);
  }

  STORED(ShowQuestPopupAction, BaseAction);
};

// The quest popup with one active quest.
class ShowQuestAction final : public BaseAction {
  void OnRun(const Ref<SharedData>&) override {
    // A blank uid, or a quest that is not active at this moment, ends the run without a popup.
    if (IsBlank(_questUid) || !QuestUtility::GetActiveQuest(_questUid)) return;
    const auto model = New<QuestPopupModel>();
    // The uid is copied into the function, which therefore does not depend on this action still
    // existing when the popup asks again.
    model->Quests = [uid = _questUid] { return std::vector{QuestUtility::GetActiveQuest(uid)}; };
    ShowSingle(model);
  }

  std::string _questUid;

  STORED(ShowQuestAction, BaseAction, _questUid);
};

// Closes the top popup as a tap on its veil would.
class HideActivePopupAction final : public BaseAction {
  void OnRun(const Ref<SharedData>&) override { HideLastPopupCommand{}.Execute().Forget(); }

  STORED(HideActivePopupAction, BaseAction);
};

// Asks whether the player would rate the game.
class ShowRateWindowAction final : public BaseAction {
  // Only publishes the request. Whether and how a window appears is up to the listener.
  void OnRun(const Ref<SharedData>&) override { Message::RateUs::ShowRateUs::Publish(); }

  STORED(ShowRateWindowAction, BaseAction);
};

// A scripted scene begins, as a dialog in that mode would announce it.
class DialogShowedBroadcastAction final : public BaseAction {
  void OnRun(const Ref<SharedData>&) override { Message::Other::Event::Publish("DecorationEvent.DIALOG_SHOWED"); }

  STORED(DialogShowedBroadcastAction, BaseAction);
};

// The same beginning, told by a script that enters the scene without a dialog.
class ForceEnterCutsceneAction final : public BaseAction {
  // The string is the same as in DialogShowedBroadcastAction, so listeners cannot tell which of
  // the two announced the scene. Change one and the other has to follow.
  void OnRun(const Ref<SharedData>&) override { Message::Other::Event::Publish("DecorationEvent.DIALOG_SHOWED"); }

  STORED(ForceEnterCutsceneAction, BaseAction);
};

// The scripted scene ends, as a dialog in that mode would announce it.
class DialogHidedBroadcastAction final : public BaseAction {
  // Counterpart of the two announcements above. The event is known by this exact text, so its
  // spelling must stay as it is.
  void OnRun(const Ref<SharedData>&) override { Message::Other::Event::Publish("DecorationEvent.DIALOG_HIDED"); }

  STORED(DialogHidedBroadcastAction, BaseAction);
};

REGISTER_STORED(ShowPopupAction);
REGISTER_STORED(ShowConfirmDialogAction);
// The checked form goes with the actions that have a public Validate. An action that gains such a
// method should change its registration to match.
REGISTER_CHECKED_STORED(ShowNpcPopupAction);
REGISTER_STORED(ShowInvisiblePopupAction);
REGISTER_STORED(ShowTutorialMoviePopupAction);
REGISTER_STORED(ShowDecorRewardPopupAction);
REGISTER_CHECKED_STORED(ShowCapIncreasedNotificationPopupAction);
REGISTER_CHECKED_STORED(ShowLocationItemFoundPopupAction);
REGISTER_STORED(ShowQuestPopupAction);
REGISTER_STORED(ShowQuestAction);
REGISTER_STORED(HideActivePopupAction);
REGISTER_STORED(ShowRateWindowAction);
REGISTER_STORED(DialogShowedBroadcastAction);
REGISTER_STORED(ForceEnterCutsceneAction);
REGISTER_STORED(DialogHidedBroadcastAction);

}  // namespace Tidewell
