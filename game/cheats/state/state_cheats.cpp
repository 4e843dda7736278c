/*
 * Gives testers the buttons and popups that load, store, paste, edit and clear states or switch
 * the identity the game starts under. A cheat's Use() either runs a command at once or opens a
 * popup, whose button handlers read the input fields and start the work detached. Loaded and
 * edited states end in SetStateCheatCommand, which replaces the server's state and reloads. The
 * identity popups instead write debug keys to the preferences, save them and then reload, since
 * the keys take effect at the next start.
 */
#include "base/text/text.h"
#include "engine/canvas/controls/button.h"
#include "engine/canvas/controls/dropdown.h"
#include "engine/canvas/controls/input_field.h"
#include "engine/canvas/controls/toggle.h"
#include "engine/scene/scene_object.h"
#include "engine/storage/preferences.h"
#include "game/cheats/state/state_cheat_commands.h"
#include "game/commerce/store/i_store_service.h"
#include "game/core/application/system_utility.h"
#include "game/core/global/global_constants.h"
#include "game/core/log/log.h"
#include "game/core/session/session.h"
#include "game/network/commands/reload_game_command.h"
#include "game/network/environment/environment_utility.h"
#include "game/network/modifiers/common_modifier.h"
#include "game/network/requests/uri.h"
#include "game/network/state/state_commands.h"
#include "game/profile/service/i_profile_service.h"
#include "game/services/cheats/cheats.h"
#include "game/ui/framework/commands/show_element_command.h"
#include "game/ui/framework/element/base_ui_element.h"
#include "game/ui/targets/text_target.h"

namespace Tidewell {

// ---- Loading a state of the server, and storing a copy ----

class LoadStateCheatPopupModel final : public BaseUiElementModel {};
// Both models are empty because these popups take their input from their own fields.
class SaveStateCheatPopupModel final : public BaseUiElementModel {};

// The state of any player, or a tester's stored copy ("save:id"), read from a deployment's state server and set as
// the player's own.
class LoadStateCheatPopup final : public BaseUiElement<LoadStateCheatPopupModel> {
public:
  // Sent as the request id of a read, in place of a number from the running session.
  static constexpr char REQUEST_ID_IGNORE_MARKER[] = "ignore";

private:
  Task<> OnCreateElement() override {
    co_await BaseUiElement::OnCreateElement();
    EngineEvents() += _loadButton->OnClick.Subscribe(this, [this] { OnLoad().Forget(); });
    // This subscription is kept in a member of its own, so that OnDestroyElement can end it before
    // the base class takes the element down.
    _stateIdChanged = _stateId->OnValueChanged.Subscribe(this, &LoadStateCheatPopup::OnChangeStateId);
  }

  Task<> OnDestroyElement() override {
    _stateIdChanged.Reset();
    return BaseUiElement::OnDestroyElement();
  }

  // Typing "io:5" writes "io" into the network field, and "zz:5" writes "fb". A text without the
  // splitter leaves both fields as they are, so a network entered by hand survives a plain id.
  void OnChangeStateId(const std::string& text) {
    const size_t splitter = text.find(PlayerIdentifier::SOCIAL_NETWORK_SPLITTER);
    if (splitter == std::string::npos) return;
    const std::string network = StateCheats::NetworkOfPrefix(std::string_view(text).substr(0, splitter));
    // A stored copy is read from "dev" whatever the field says, so the field is hidden for "save"
    // and shown again for any other prefix.
    _environment->Owner()->SetActive(network != "save");
    _socialNetwork->SetTextWithoutNotify(network);
  }

  // An empty id just closes the popup. Otherwise it stays open, since LoadState reports its
  // failures in the status text.
  Task<> OnLoad() {
    if (_stateId->Text().empty()) {
      Hide();
      co_return;
    }
    co_await LoadState();
  }

  Task<> LoadState() {
    const auto [socialId, network, environment, table] =
        StateCheats::GetLoadParameters(_stateId->Text(), _socialNetwork->Text(), _environment->Text());
    // The network defaults to "fb" here, and the server lookup below uses the identifier's network
    // rather than the typed one, so that both agree when the field is empty.
    const PlayerIdentifier identifier = PlayerIdentifier::Create(socialId, network.empty() ? "fb" : network);
    const auto uri = co_await GetStateServerUriForCheatsCommand(environment, identifier.SocialNetwork()).Execute();
    if (!uri) co_return;
    // The environment is captured by value and written only when there is one; an empty field
    // leaves the request's own environment untouched.
    const auto parameters = [environment](CommonModifier& common) {
      if (!environment.empty()) common.WriteEnvironment(environment);
      common.WriteRequestId(REQUEST_ID_IGNORE_MARKER);
    };
    const std::string reply =
        co_await ReadStateTableCommand(socialId, identifier.Id(), table, parameters, uri).Execute();
    if (reply.empty()) co_return Report(LogType::Warning, "Remote state response is empty!");

    Json parsed;
    try {
      parsed = Json::Parse(reply);
    } catch (const std::exception& error) {
      co_return Report(LogType::Error, std::string("Error parsing state json from response: ") + error.what());
    }
    // `state` points into `parsed`, so the scrubbing below edits the parsed reply in place and
    // `parsed` has to live until the text is made.
    Json* const state = parsed.IsObject() ? parsed.Find("state") : nullptr;
    if (!state || !state->IsObject()) co_return Report(LogType::Error, "No state value found in response");
    // The same presence check as in ApplyStateCheatCommand. It stops an empty remote state from
    // replacing the player's own.
    if (!state->Find("consumables")) {
      _status->SetText("State is EMPTY");
      co_return;
    }
    ClearStateData(*state);
    // Goes together with the id that ClearStateData has just removed from the JSON; the
    // preferences hold a second copy.
    Preferences::DeleteKey(StateCheats::KwlAnalyticsIdKey);
    Preferences::Save();
    // The text is complete before the command starts, and the command copies itself into its
    // coroutine, so neither the popup nor the parsed reply has to outlive this call.
    SetStateCheatCommand(state->ToText()).Execute().Forget();
  }

  void ClearStateData(Json& state) const { StateCheats::ClearLoadedStateData(state, _clearRedirect->IsOn()); }

  // The popup shows the bare message and the log gets the class name in front. Every type other
  // than Error is logged as a warning.
  void Report(LogType type, const std::string& message) {
    _status->SetText(message);
    const std::string line = "LoadStateCheatPopup " + message;
    type == LogType::Error ? Log::Error(line) : Log::Warning(line);
  }

  Ref<Button> _loadButton;
  Ref<InputField> _stateId;
  Ref<InputField> _socialNetwork;
  Ref<InputField> _environment;
  Ref<Toggle> _clearRedirect;
  Ref<TextTarget> _status;
  // Exists only while the popup is alive and is therefore not in the STORED list below.
  Subscription _stateIdChanged;

  STORED(LoadStateCheatPopup, BaseUiElement, _loadButton, _stateId, _socialNetwork, _environment, _clearRedirect,
         _status);
};

// Stores a copy of the player's state under a typed id, for any tester to load as "save:id".
class SaveStateCheatPopup final : public BaseUiElement<SaveStateCheatPopupModel> {
  Task<> OnCreateElement() override {
    co_await BaseUiElement::OnCreateElement();
    EngineEvents() += _saveButton->OnClick.Subscribe(this, &SaveStateCheatPopup::OnSave);
  }

  // Without a profile the popup stays open. With one it closes even when the id is empty, in which
  // case nothing is stored.
  void OnSave() {
    const auto profile = ProfileServiceUtility::Service();
    if (!profile) return;
    // The state's text is taken now, before the detached write starts, so later play does not
    // change the copy.
    if (const std::string id = _stateId->Text(); !id.empty()) Save(profile->GetPlainState(), id).Forget();
    Hide();
  }

  // Static and fed by value, so the write can finish after the popup is hidden and gone.
  static Task<> Save(std::string state, std::string id) {
    const auto parameters = [id](CommonModifier& common) {
      // These values must match what GetLoadParameters returns for "save:id". A copy stored as
      // "test1" is later looked up as id "test1", network "fb", environment "dev", table "saves";
      // a change on one side alone would make stored copies impossible to find.
      common.WriteEnvironment(std::string("dev")).WriteSocialNetwork(std::string("fb")).WriteId(id);
    };
    co_await WriteStateTableCommand(PlayerIdentifier::Create(id, "fb"), std::move(state), StateCheats::SavesTable,
                                    parameters)
        .Execute();
    // Reached only when the write did not throw.
    Log::Info("Saved!");
  }

  Ref<Button> _saveButton;
  Ref<InputField> _stateId;

  STORED(SaveStateCheatPopup, BaseUiElement, _saveButton, _stateId);
};

// Only opens the popup; the load itself starts from the popup's button.
class LoadCustomStateCheat final : public BaseCheat {
  void Use() override {
    ShowElementCommand(New<LoadStateCheatPopupModel>(), true, _popupReference, UiElementLayer::Default)
        .Execute()
        .Forget();
  }

  AssetReference _popupReference;

  STORED(LoadCustomStateCheat, BaseCheat, _popupReference);
};

class SaveCustomStateCheat final : public BaseCheat {
  void Use() override {
    ShowElementCommand(New<SaveStateCheatPopupModel>(), true, _popupReference, UiElementLayer::Default)
        .Execute()
        .Forget();
  }

  AssetReference _popupReference;

  STORED(SaveCustomStateCheat, BaseCheat, _popupReference);
};

// The player's own stored copy, one per player: saved as it stands, loaded back unchanged.
class QuickSaveLoadCheat final : public BaseCheat {
  // One class serves both buttons, and the stored flag decides which of them this one is.
  void Use() override { (_saving ? Save() : Load()).Forget(); }

  static Task<> Save() {
    const auto profile = ProfileServiceUtility::Service();
    if (!profile) co_return;
    // The key is built from the player's own identifier in the same way as in Load, so each save
    // overwrites that player's previous one.
    const PlayerIdentifier key = StateCheats::QuickSaveIdentifier(EnvironmentUtility::GetPlayerIdentifier());
    co_await WriteStateTableCommand(key, profile->GetPlainState(), StateCheats::SavesTable).Execute();
    Log::Info("Saved!");
  }

  // Nothing is scrubbed, unlike in LoadStateCheatPopup: the copy comes from the same player, so
  // its clan, redirects and analytics id still belong to it.
  static Task<> Load() {
    const PlayerIdentifier key = StateCheats::QuickSaveIdentifier(EnvironmentUtility::GetPlayerIdentifier());
    // The server is chosen by the network of the key, so an "fb" player reads from
    // "state_server_fb".
    const std::string reply =
        co_await ReadStateTableCommand(key.SocialId(), key.Id(), StateCheats::SavesTable, {},
                                       Uri::Create("state_server_" + key.SocialNetwork(), "adapters/state"))
            .Execute();
    const Json parsed = Json::Parse(reply);
    const Json* const state = parsed.IsObject() ? parsed.Find("state") : nullptr;
    if (state && state->IsObject())
      SetStateCheatCommand(state->ToText()).Execute().Forget();
    else
      Log::Warning("No state value found in response:\n" + reply);
  }

  // Loads unless the stored data says otherwise.
  bool _saving = false;

  STORED(QuickSaveLoadCheat, BaseCheat, _saving);
};

// ---- The state as text ----

class LoadSaveStateCheatPopupModel final : public BaseUiElementModel {
public:
  std::string Text;
  std::string ButtonText;
  // Gets the text as it stands in the field at the moment of the click, edits included. Either
  // callback may be left empty, and its button then does nothing.
  std::function<void(const std::string&)> OnApply;
  std::function<void()> OnCopyStateToBuffer;
};

// Knows nothing of states: it shows the model's text and hands clicks to the model's callbacks,
// which LoadSaveStateCheat fills in.
class LoadSaveStateCheatPopup final : public BaseUiElement<LoadSaveStateCheatPopupModel> {
  void OnShow() override {
    const auto& model = Model();
    _inputText->SetTextWithoutNotify(model->Text);
    _buttonText->SetText(model->ButtonText);
    // The model is fetched again at each click instead of being captured from OnShow.
    EngineEvents() += _apply->OnClick.Subscribe(this, [this] {
      if (Model()->OnApply) Model()->OnApply(_inputText->Text());
    });
    EngineEvents() += _copyStateToBuffer->OnClick.Subscribe(this, [this] {
      if (Model()->OnCopyStateToBuffer) Model()->OnCopyStateToBuffer();
    });
    // The desktop types into the field itself: there is no system text field to hide.
    _inputText->Focus();
  }

  Ref<InputField> _inputText;
  Ref<Button> _apply;
  Ref<Button> _copyStateToBuffer;
  Ref<TextTarget> _buttonText;

  STORED(LoadSaveStateCheatPopup, BaseUiElement, _inputText, _apply, _copyStateToBuffer, _buttonText);
};

// Shows the state as text to read, copy or edit and apply.
class LoadSaveStateCheat final : public BaseCheat {
  void Use() override {
    const auto profile = ProfileServiceUtility::Service();
    if (!profile) return;
    const auto model = New<LoadSaveStateCheatPopupModel>();
    // Indented because the text is meant to be read and edited; the copy button below makes its
    // own text without formatting.
    model->Text = profile->CloneState(IProfileService::Formatting::Indented);
    model->ButtonText = _buttonText;
    // The flag clears redirects, so a "redirectedFrom" in the edited text is dropped even if it is
    // the player's own.
    model->OnApply = [](const std::string& text) { ApplyStateCheatCommand(text, true).Execute().Forget(); };
    // Copies the running state as of the click, not the text in the field, so edits are not part
    // of it. The profile is looked up again because it may be gone by then.
    model->OnCopyStateToBuffer = [] {
      if (const auto service = ProfileServiceUtility::Service())
        SystemUtility::SetClipboard(service->CloneState(IProfileService::Formatting::None));
    };
    ShowElementCommand(model, true, _enterTextPopupReference, UiElementLayer::Default).Execute().Forget();
  }

  AssetReference _enterTextPopupReference;
  std::string _buttonText;

  STORED(LoadSaveStateCheat, BaseCheat, _enterTextPopupReference, _buttonText);
};

// Applies the state text on the clipboard.
class PasteStateCheat final : public BaseCheat {
  void Use() override {
    std::string text = SystemUtility::Clipboard();
    // Stops before the parser, so an empty clipboard is logged as information and not as a JSON
    // error.
    if (text.empty()) return Log::Info("PasteStateCheat Buffer is Empty.");
    ApplyStateCheatCommand(std::move(text), true).Execute().Forget();
  }

  STORED(PasteStateCheat, BaseCheat);
};

// ---- Starting over, and playing as another user ----

class ClearStateCheat final : public BaseCheat {
  // Zero means that the reload follows the clearing at once. When a debug user id is set, the
  // command ignores this value and reloads after its own 500 ms.
  void Use() override { ClearStateCheatCommand(TimeSpan::zero()).Execute().Forget(); }

  STORED(ClearStateCheat, BaseCheat);
};

namespace {

using namespace Global::Commands::Parameters;

constexpr TimeSpan IdentityReloadDelay = 500ms;

}  // namespace

// The user id the next start plays under, in the default environment, writing to the server.
class IdentifierSetUpPopup final : public BaseUiElement<EmptyModel> {
  Task<> OnCreateElement() override {
    co_await BaseUiElement::OnCreateElement();
    EngineEvents() += _apply->OnClick.Subscribe(this, &IdentifierSetUpPopup::Apply);
    // Shows the identity already chosen, without raising a change event.
    if (Preferences::HasKey(DEBUG_USER_ID)) _userId->SetTextWithoutNotify(Preferences::GetString(DEBUG_USER_ID));
  }

  void Apply() {
    // Both settings of MigrationDebugPopup are dropped whatever id is entered, so an environment
    // or a write lock chosen there does not carry over.
    Preferences::DeleteKey(DEBUG_ENVIRONMENT);
    Preferences::DeleteKey(DEBUG_IMMUTABLE_STATE);
    // An empty id removes the key, and the next start uses the player's own identity again.
    if (_userId->Text().empty())
      Preferences::DeleteKey(DEBUG_USER_ID);
    else
      Preferences::SetString(DEBUG_USER_ID, _userId->Text());
    // What the store has bought belongs to the identity that bought it.
    if (const auto store = Session::Service::TryGet<IStoreService>(); store && store->IsRunning())
      store->ForceCompletePurchases();
    // The keys have to be saved before the reload, because the next start reads them.
    Preferences::Save();
    ReloadGameCommand(IdentityReloadDelay).Execute().Forget();
    Hide();
  }

  Ref<InputField> _userId;
  Ref<Button> _apply;

  STORED(IdentifierSetUpPopup, BaseUiElement, _userId, _apply);
};

// The user id, the environment and whether writes are kept from the server, from the next start on.
class MigrationDebugPopup final : public BaseUiElement<EmptyModel> {
  Task<> OnCreateElement() override {
    co_await BaseUiElement::OnCreateElement();
    EngineEvents() += _apply->OnClick.Subscribe(this, &MigrationDebugPopup::Apply);
    if (Preferences::HasKey(DEBUG_USER_ID)) _userId->SetTextWithoutNotify(Preferences::GetString(DEBUG_USER_ID));
    // Without a stored key the dropdown, like the toggle below, keeps the value it was set up
    // with.
    if (Preferences::HasKey(DEBUG_ENVIRONMENT))
      _useRcEnvironmentToggle->SetValueWithoutNotify(Preferences::GetInt(DEBUG_ENVIRONMENT));
    if (Preferences::HasKey(DEBUG_IMMUTABLE_STATE))
      _isStateImmutableToggle->SetOnWithoutNotify(Preferences::GetInt(DEBUG_IMMUTABLE_STATE) > 0);
  }

  void Apply() {
    // The environment and the write lock are kept only together with a user id: an empty id
    // removes all three keys, whatever the other two controls show.
    if (_userId->Text().empty()) {
      for (const char* key : {DEBUG_USER_ID, DEBUG_ENVIRONMENT, DEBUG_IMMUTABLE_STATE}) Preferences::DeleteKey(key);
    } else {
      // The position in the dropdown is stored as a plain number, so reordering its options would
      // change what stored values mean.
      Preferences::SetInt(DEBUG_ENVIRONMENT, _useRcEnvironmentToggle->Value());
      // Stored as 1 or 0, and OnCreateElement reads any value above 0 as on.
      Preferences::SetInt(DEBUG_IMMUTABLE_STATE, _isStateImmutableToggle->IsOn() ? 1 : 0);
      Preferences::SetString(DEBUG_USER_ID, _userId->Text());
    }
    Preferences::Save();
    ReloadGameCommand(IdentityReloadDelay).Execute().Forget();
  }

  Ref<InputField> _userId;
  Ref<Dropdown> _useRcEnvironmentToggle;
  Ref<Toggle> _isStateImmutableToggle;
  Ref<Button> _apply;

  STORED(MigrationDebugPopup, BaseUiElement, _userId, _useRcEnvironmentToggle, _isStateImmutableToggle, _apply);
};

// Every class above with a STORED list has its line here; a new popup or cheat of this kind needs
// both.
REGISTER_STORED(LoadStateCheatPopup);
REGISTER_STORED(SaveStateCheatPopup);
REGISTER_STORED(LoadCustomStateCheat);
REGISTER_STORED(SaveCustomStateCheat);
REGISTER_STORED(QuickSaveLoadCheat);
REGISTER_STORED(LoadSaveStateCheatPopup);
REGISTER_STORED(LoadSaveStateCheat);
REGISTER_STORED(PasteStateCheat);
REGISTER_STORED(ClearStateCheat);
REGISTER_STORED(IdentifierSetUpPopup);
REGISTER_STORED(MigrationDebugPopup);

}  // namespace Tidewell
