/*
 * Offers popups that query the versioning server and that store version and level overrides in the
 * preferences, along with the cheats that open them. Each popup fills its fields when it is
 * created and acts only on a button click. The versioning popup does its own request and storing.
 * The rate and update popups only parse their fields and call functions on their model, which the
 * matching command sets before it shows the popup; what those functions store is what the popup
 * shows the next time it opens.
 */
#include <functional>
#include <utility>

#include "engine/canvas/controls/button.h"
#include "engine/canvas/controls/input_field.h"
#include "engine/storage/preferences.h"
#include "game/core/global/global_constants.h"
#include "game/core/log/log.h"
#include "game/core/session/session.h"
#include "game/core/text/strings.h"
#include "game/core/version/semantic_version.h"
#include "game/core/version/version_utility.h"
#include "game/network/commands/get_versioning_data_command.h"
#include "game/services/cheats/cheats.h"
#include "game/services/content/catalogs/catalog_initialization.h"
#include "game/services/device/device_service.h"
#include "game/ui/framework/commands/show_element_command.h"
#include "game/ui/framework/element/base_ui_element.h"
#include "game/ui/framework/element/base_ui_element_model.h"

namespace Tidewell {
namespace {

// Empty text counts as blank too, since the search then finds no other character.
bool IsBlank(const std::string& text) { return text.find_first_not_of(" \t\r\n") == std::string::npos; }

}  // namespace

// Asks the versioning server what it answers this build, and keeps a catalogue's version for the next starts.
class VersioningRequestCheatPopupModel final : public BaseUiElementModel {};

// The version field serves twice: as the version sent with the request and as the one stored for
// the typed catalogue.
class VersioningRequestCheatPopup final : public BaseUiElement<VersioningRequestCheatPopupModel> {
  Task<> OnCreateElement() override {
    co_await BaseUiElement::OnCreateElement();
    // May be absent; the address and the container then start out empty and can be typed in.
    const auto& catalogs = CatalogsUtility::GetCatalogInitializationData();
    // For display: Request asks the device service for the platform again and does not read this
    // field.
    _platform->SetTextWithoutNotify(Session::Service::Get<IDeviceService>()->PlatformId());
    _version->SetTextWithoutNotify(VersionUtility::CoreVersion());
    _url->SetTextWithoutNotify(catalogs ? catalogs->VersioningUrl : std::string());
    _container->SetTextWithoutNotify(catalogs ? catalogs->ContainerId : std::string());
    EngineEvents() += _apply->OnClick.Subscribe(this, [this] { Request().Forget(); });
    EngineEvents() += _overrideCatalogVersion->OnClick.Subscribe(this, [this] {
      if (IsBlank(_catalog->Text()) || IsBlank(_version->Text())) return;
      // One key for each catalogue: "main" with version "1.2.0" stores "1.2.0" under
      // "VersioningDatamain". The text is kept as typed, without being parsed.
      Preferences::SetString("VersioningData" + _catalog->Text(), _version->Text());
    });
    EngineEvents() += _resetCatalog->OnClick.Subscribe(this, [this] {
      if (IsBlank(_catalog->Text()) || IsBlank(_version->Text())) return;
      // Has to build the same key as the override above, or the stored version would stay.
      Preferences::DeleteKey("VersioningData" + _catalog->Text());
    });
  }

  Task<> Request() {
    // Off while the request runs, so that a second click cannot start another beside it.
    _apply->SetInteractable(false);
    std::string response;
    try {
      // The fields are read and the version is parsed inside the try, so an exception from these
      // steps is treated like a failed request.
      const VersioningReply reply =
          co_await GetVersioningDataCommand(_url->Text(), _container->Text(),
                                            Session::Service::Get<IDeviceService>()->PlatformId(),
                                            VersionUtility::ParseFromString(_version->Text()))
              .Execute();
      response = reply.Text;
      Log::Warning("[VersioningRequestCheatPopup] Response: " + response);
    } catch (const CancelledError&) {
      // Caught ahead of the general handler and passed on, so a cancelled request is not logged as
      // an error and the lines below, which touch the controls, do not run.
      throw;
    } catch (const std::exception&) {
      Log::Error("[VersioningRequestCheatPopup] Error versioning request");
    }
    // After a failure the response is still empty, so the answer of an earlier request is cleared
    // and not mistaken for a new one.
    _result->SetTextWithoutNotify(response);
    _apply->SetInteractable(true);
  }

  Ref<InputField> _container;
  Ref<InputField> _platform;
  Ref<InputField> _url;
  Ref<InputField> _version;
  Ref<InputField> _catalog;
  Ref<InputField> _result;
  Ref<Button> _apply;
  Ref<Button> _overrideCatalogVersion;
  Ref<Button> _resetAll;  // Does nothing.
  Ref<Button> _resetCatalog;

  STORED(VersioningRequestCheatPopup, BaseUiElement, _container, _platform, _url, _version, _catalog, _result, _apply,
         _overrideCatalogVersion, _resetAll, _resetCatalog);
};

class VersioningRequestCheat final : public BaseCheat {
  void Use() override {
    ShowElementCommand(New<VersioningRequestCheatPopupModel>(), true, _viewReference).Execute().Forget();
  }

  AssetReference _viewReference;

  STORED(VersioningRequestCheat, BaseCheat, _viewReference);
};

// The rate prompt's forced offer: from which level and version on.
class SetUpdateRateUsCheatPopupModel final : public BaseUiElementModel {
public:
  // Both functions may be left unset: the popup tests them before the call, as calling an empty
  // std::function throws.
  std::function<void(std::pair<int, SemanticVersion>)> OnApply;
  std::function<void()> OnReset;
};

class SetUpdateRateUsCheatPopup final : public BaseUiElement<SetUpdateRateUsCheatPopupModel> {
public:
  // Stands in twice: as the text shown when no level is stored, and as the level applied when the
  // typed one is no integer.
  static constexpr int DEFAULT_LEVEL = 7;

private:
  Task<> OnCreateElement() override {
    co_await BaseUiElement::OnCreateElement();
    // Shows the stored override, or this build's own version when there is none.
    _minVersion->SetTextWithoutNotify(
        Preferences::GetString(Global::Preferences::RATE_US_MIN_VERSION, VersionUtility::CoreVersion()));
    _level->SetTextWithoutNotify(
        std::to_string(Preferences::GetInt(Global::Preferences::RATE_US_MIN_LEVEL, DEFAULT_LEVEL)));
    EngineEvents() += _apply->OnClick.Subscribe(this, [this] {
      // "12" gives 12 and "abc" gives 7; zero or a negative number is taken as typed.
      const int level = ParseInt32(_level->Text()).value_or(DEFAULT_LEVEL);
      if (Model()->OnApply) Model()->OnApply({level, VersionUtility::ParseFromString(_minVersion->Text())});
    });
    EngineEvents() += _reset->OnClick.Subscribe(this, [this] {
      if (Model()->OnReset) Model()->OnReset();
    });
  }

  Ref<InputField> _minVersion;
  Ref<InputField> _level;
  Ref<Button> _apply;
  Ref<Button> _reset;

  STORED(SetUpdateRateUsCheatPopup, BaseUiElement, _minVersion, _level, _apply, _reset);
};

class SetUpdateRateUsCheatCommand final : public ICheatCommand {
public:
  Task<> Execute() override {
    // The functions are set before the popup is shown. They capture nothing, so they stay valid
    // however long the popup keeps the model.
    const auto model = New<SetUpdateRateUsCheatPopupModel>();
    model->OnApply = [](std::pair<int, SemanticVersion> choice) {
      // The flag is stored together with the two limits, so one click on Apply sets all three
      // preferences.
      Preferences::SetInt(Global::Preferences::RATE_US_FORCE, 1);
      Preferences::SetString(Global::Preferences::RATE_US_MIN_VERSION, choice.second.Core());
      Preferences::SetInt(Global::Preferences::RATE_US_MIN_LEVEL, choice.first);
    };
    model->OnReset = [] {
      // Removes the same three keys that OnApply writes; a key added there belongs here too. The
      // popup then opens with this build's version and level 7 again.
      for (const char* key : {Global::Preferences::RATE_US_FORCE, Global::Preferences::RATE_US_MIN_VERSION,
                              Global::Preferences::RATE_US_MIN_LEVEL})
        Preferences::DeleteKey(key);
    };
    co_await ShowElementCommand(model, true, _viewReference).Execute();
  }

private:
  AssetReference _viewReference;

  STORED(SetUpdateRateUsCheatCommand, Object, _viewReference);
};

// The versions below which the game asks for an update, softly and firmly, at the next start.
class SetUpdateVersionCheatPopupModel final : public BaseUiElementModel {
public:
  // The soft version comes first, the hard one second. Both have the same type, so the compiler
  // would not notice a swap.
  std::function<void(std::pair<SemanticVersion, SemanticVersion>)> OnApply;
};

class SetUpdateVersionCheatPopup final : public BaseUiElement<SetUpdateVersionCheatPopupModel> {
  Task<> OnCreateElement() override {
    co_await BaseUiElement::OnCreateElement();
    // Either field falls back to this build's version on its own, so one stored limit can appear
    // beside one default.
    _softUpdateVersion->SetTextWithoutNotify(
        Preferences::GetString(Global::Preferences::SOFT_MIN_VERSION, VersionUtility::CoreVersion()));
    _hardUpdateVersion->SetTextWithoutNotify(
        Preferences::GetString(Global::Preferences::HARD_MIN_VERSION, VersionUtility::CoreVersion()));
    EngineEvents() += _apply->OnClick.Subscribe(this, [this] {
      // Both fields are passed on with every click, so a field left untouched stores the version
      // it shows, even if that was only the default.
      if (Model()->OnApply)
        Model()->OnApply({VersionUtility::ParseFromString(_softUpdateVersion->Text()),
                          VersionUtility::ParseFromString(_hardUpdateVersion->Text())});
    });
  }

  Ref<InputField> _softUpdateVersion;
  Ref<InputField> _hardUpdateVersion;
  Ref<Button> _apply;

  STORED(SetUpdateVersionCheatPopup, BaseUiElement, _softUpdateVersion, _hardUpdateVersion, _apply);
};

class SetUpdateVersionCheatCommand final : public ICheatCommand {
public:
  Task<> Execute() override {
    const auto model = New<SetUpdateVersionCheatPopupModel>();
    // Unpacks the pair in the order the popup filled it, soft and then hard.
    model->OnApply = [](std::pair<SemanticVersion, SemanticVersion> versions) {
      Preferences::SetString(Global::Preferences::SOFT_MIN_VERSION, versions.first.Core());
      Preferences::SetString(Global::Preferences::HARD_MIN_VERSION, versions.second.Core());
    };
    co_await ShowElementCommand(model, true, _viewReference).Execute();
  }

private:
  AssetReference _viewReference;

  STORED(SetUpdateVersionCheatCommand, Object, _viewReference);
};

// The popups are registered beside the cheats that open them; their models are not, as the code
// here creates those with New.
REGISTER_STORED(VersioningRequestCheatPopup);
REGISTER_STORED(VersioningRequestCheat);
REGISTER_STORED(SetUpdateRateUsCheatPopup);
REGISTER_STORED(SetUpdateRateUsCheatCommand);
REGISTER_STORED(SetUpdateVersionCheatPopup);
REGISTER_STORED(SetUpdateVersionCheatCommand);

}  // namespace Tidewell
