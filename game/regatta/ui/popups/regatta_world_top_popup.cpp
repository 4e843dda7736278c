/*
 * Shows the season's standings as a scrolling list of clans. The command finds the provider and
 * shows the popup, which opens with its loading sign and fetches the standings on its own. Once
 * they arrive, each non-null entry becomes an item model, and the list builds its rows from these
 * models and one template. When the popup is destroyed it leads back to the leaderboard tab of the
 * tabs popup.
 */
#include "base/text/format.h"
#include "engine/canvas/controls/button.h"
#include "engine/canvas/graphics/image.h"
#include "engine/render/sprite.h"
#include "engine/scene/scene_object.h"
#include "game/core/session/session.h"
#include "game/regatta/config/regatta_assets_config.h"
#include "game/regatta/logic/i_regatta_provider.h"
#include "game/regatta/server/regatta_response.h"
#include "game/regatta/ui/regatta_commands.h"
#include "game/regatta/ui/regatta_popup_models.h"
#include "game/services/localization/localization_utility.h"
#include "game/social/clans/clan_codes.h"
#include "game/social/clans/clan_icon.h"
#include "game/social/clans/emblem_click.h"
#include "game/ui/framework/commands/show_element_command.h"
#include "game/ui/framework/element/base_ui_element.h"
#include "game/ui/targets/text_target.h"
#include "game/ui/widgets/lists/list_target.h"

namespace Tidewell {

struct RegattaWorldTopPopupModel final : BaseUiElementModel {
  Ref<IRegattaProvider> RegattaProvider;
};

// The command is taken by value, so the coroutine owns its copy and may outlive the temporary it
// was started from. Without a regatta provider nothing is shown.
Task<> ShowRegattaWorldTopPopupCommand::Execute(this ShowRegattaWorldTopPopupCommand) {
  const auto provider = TownRegatta();
  if (!provider) co_return;
  const auto model = New<RegattaWorldTopPopupModel>();
  model->RegattaProvider = provider;
  co_await ShowElementCommand(model, true, provider->AssetsConfig()->RegattaWorldTopPopup()).Execute();
}

// One clan of the season's standings: its place, emblem, name and score, and how far it rose or fell since the race
// before.
class RegattaWorldTopPopupItem final : public BaseUiElement<RegattaWorldTopPopupItemModel> {
  // The row is filled from its model before the base creation is awaited.
  Task<> OnCreateElement() override {
    const auto& item = Model()->TopItem;
    UpdatePositionChange();
    _textName->SetText(item->Name());
    _textScore->SetText(LocalizationUtility::ToGroupedString(item->Score()));
    if (_clanIcon) _clanIcon->SetLogo(ClanLogo::Decode(item->Logo()));
    // Places count from 0. With three icons, places 0 to 2 show an icon and no text, while place 3
    // falls outside the list and shows "4".
    const int32_t position = item->CurrentPosition();
    const bool icon = position >= 0 && position < static_cast<int32_t>(_positionIcons.size());
    if (_positionIcon) _positionIcon->Owner()->SetActive(icon);
    if (icon) {
      _positionIcon->SetSprite(_positionIcons[static_cast<size_t>(position)]);
      _textPosition->SetText({});
    } else {
      _textPosition->SetText(Format("{0}", position + 1));
    }
    if (_buttonClanIcon) {
      // The id and the icon's owner are captured by value, so the click needs no model. The
      // position is read at the click, because the row may have been scrolled since.
      const int64_t clan = item->Id();
      EngineEvents() += _buttonClanIcon->OnClick.Subscribe(
          this, [clan, at = _buttonClanIcon->Owner()] { OpenClanOfEmblem(clan, true, at->Position()); });
    }
    co_await BaseUiElement::OnCreateElement();
  }

  // The arrow of a clan that moved since the race before; none for a newcomer or one that kept its place.
  void UpdatePositionChange() {
    const auto& item = Model()->TopItem;
    // Both arrows go off first, so the early return below leaves neither showing.
    if (_positionUp) _positionUp->SetActive(false);
    if (_positionDown) _positionDown->SetActive(false);
    if (!Model()->ShowChanges || !item->LastPosition()) return;
    // A smaller place is a better one, so a rise is positive: from 7 to 4 gives 3 and the up
    // arrow, from 4 to 7 gives -3 and the down arrow with "3".
    const int32_t change = *item->LastPosition() - item->CurrentPosition();
    if (change > 0 && _positionUp) {
      _positionUp->SetActive(true);
      _textPositionUp->SetText(Format("{0}", change));
    } else if (change < 0 && _positionDown) {
      _positionDown->SetActive(true);
      _textPositionDown->SetText(Format("{0}", -change));
    }
  }

  // Indexed by the place counted from 0; its length decides how many leading places get an icon
  // instead of a number.
  std::vector<Ref<Sprite>> _positionIcons;
  Ref<Image> _positionIcon;
  Ref<TextTarget> _textPosition;
  Ref<TextTarget> _textName;
  Ref<TextTarget> _textScore;
  Ref<ClanIcon> _clanIcon;
  Ref<SceneObject> _positionUp;
  Ref<TextTarget> _textPositionUp;
  Ref<SceneObject> _positionDown;
  Ref<TextTarget> _textPositionDown;
  Ref<Button> _buttonClanIcon;

  STORED(RegattaWorldTopPopupItem, BaseUiElement, _positionIcons, _positionIcon, _textPosition, _textName, _textScore,
         _clanIcon, _positionUp, _textPositionUp, _positionDown, _textPositionDown, _buttonClanIcon);
};

// The whole season's standings so far.
class RegattaWorldTopPopup final : public BaseUiElement<RegattaWorldTopPopupModel> {
  Task<> OnCreateElement() override {
    co_await BaseUiElement::OnCreateElement();
    EngineEvents() += _buttonClose->OnClick.Subscribe(this, [this] { Hide(); });
    if (_buttonInfo)
      EngineEvents() += _buttonInfo->OnClick.Subscribe(this, [] { ShowRegattaInfoCommand{0}.Execute().Forget(); });
    // Not awaited, so the popup finishes opening while the standings are still loading.
    Initialize().Forget();
  }

  // Fetches the standings and fills the list in one go. The reference to itself keeps the popup
  // object in memory while the request runs.
  Task<> Initialize() {
    const Ref<RegattaWorldTopPopup> self(this);
    const auto top = co_await Model()->RegattaProvider->GetRegattaTop();
    // The popup may have been closed during the request; its scene objects are then gone and must
    // not be touched.
    if (!Alive(_loading)) co_return;
    _loading->SetActive(false);
    _models.clear();
    for (const auto& item : top->Last()) {
      // Empty entries are skipped and leave no blank row.
      if (!item) continue;
      const auto model = New<RegattaWorldTopPopupItemModel>();
      model->TopItem = item;
      model->ShowChanges = true;
      _models.push_back(model);
    }
    _listTarget->SetData(_itemTemplate, _models);
  }

  // Whichever way the popup is closed, the tabs popup is opened again on the leaderboard, with no
  // end animations asked for.
  Task<> OnDestroyElement() override {
    co_await BaseUiElement::OnDestroyElement();
    ShowRegattaTabsPopupCommand{RegattaTabsState::Leaderboard, nullptr, 0, false, nullptr}.Execute().Forget();
  }

  Ref<ListTarget> _listTarget;
  Ref<RegattaWorldTopPopupItem> _itemTemplate;
  Ref<Button> _buttonClose;
  Ref<Button> _buttonInfo;
  Ref<SceneObject> _loading;
  std::vector<Ref<RegattaWorldTopPopupItemModel>> _models;

  STORED(RegattaWorldTopPopup, BaseUiElement, _listTarget, _itemTemplate, _buttonClose, _buttonInfo, _loading);
};

REGISTER_STORED(RegattaWorldTopPopupItem);
REGISTER_STORED(RegattaWorldTopPopup);

}  // namespace Tidewell
