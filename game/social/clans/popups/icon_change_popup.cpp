/*
 * Runs the emblem editor: a popup that opens and closes it, and a view that holds the choice being
 * made. The popup hands its model's emblem to the view's SetUp at every show, and reads the result
 * back only on Done. Between the two, each button tap changes the clan icon first, and the preview
 * images are then copied from it. Shape and symbol changes also compare the clan's cups with those
 * needed and end in one shared update of the lock marks. The config and the cups arrive
 * asynchronously, so the locks are worked out again once they are there.
 */
#include <array>

#include "base/text/format.h"
#include "engine/canvas/controls/button.h"
#include "engine/canvas/graphics/image.h"
#include "engine/scene/scene_object.h"
#include "game/core/global/global.h"
#include "game/core/math/math_utility.h"
#include "game/core/session/session.h"
#include "game/regatta/regatta_extension.h"
#include "game/social/clans/clan_icon.h"
#include "game/social/clans/i_neighborhood_service.h"
#include "game/social/clans/neighborhood_config.h"
#include "game/social/clans/popups/neighborhood_popups.h"
#include "game/ui/framework/commands/show_element_command.h"
#include "game/ui/framework/element/base_ui_element.h"
#include "game/ui/tooltips/info_tooltip.h"
#include "game/ui/tooltips/tooltip_gestures.h"
#include "game/ui/widgets/texts/flying_text_commands.h"

namespace Tidewell {

// Steps through the shapes, symbols, patterns and colours of an emblem. A shape or symbol that needs more regatta cups
// (first places of the player's clan) than the clan has won may be looked at: the shape turns grey, its lock tells the
// cups and the cups needed, and a grey button that only says so stands in place of Done.
class IconChangeView final : public Component {
public:
  void SetUp(ClanLogo logo) {
    // A second SetUp on the same view starts from no subscriptions; otherwise each tap would run
    // its handler twice and step two places.
    _subscriptions.Clear();
    _subscriptions += _buttonDisabled->OnClick.Subscribe(this, &IconChangeView::FlyText);
    const std::pair<Ref<Button>, int> shapes[] = {{_shapePrevious, -1}, {_shapeNext, 1}};
    for (const auto& [button, step] : shapes)
      _subscriptions += button->OnClick.Subscribe(this, [this, step] { ChangeShape(step); });
    const std::pair<Ref<Button>, int> symbols[] = {{_symbolPrevious, -1}, {_symbolNext, 1}};
    for (const auto& [button, step] : symbols)
      _subscriptions += button->OnClick.Subscribe(this, [this, step] { ChangeSymbol(step); });
    const std::pair<Ref<Button>, int> patterns[] = {{_patternPrevious, -1}, {_patternNext, 1}};
    for (const auto& [button, step] : patterns)
      _subscriptions += button->OnClick.Subscribe(this, [this, step] { ChangePattern(step); });
    // The lambda keeps the swatch's number, not its index: the third button has index 2 and sends
    // 3, which ChangeColour turns back into 2.
    for (size_t index = 0; index < _colourButtons.size(); ++index)
      _subscriptions += _colourButtons[index]->OnClick.Subscribe(
          this, [this, number = static_cast<int>(index) + 1] { ChangeColour(number); });
    if (_randomButton) _subscriptions += _randomButton->OnClick.Subscribe(this, &IconChangeView::CreateRandomIcon);

    _clanIcon->Initialize(logo);
    UpdateRenderersFromClanIcon();

    // The tooltips must exist before LoadConfig starts, since the shape and symbol changes at its
    // end write their texts into these models.
    _tooltipModelIcon = LockTooltip(_iconLocked, &_tooltipPresenterIcon);
    _tooltipModelShape = LockTooltip(_shapeLocked, &_tooltipPresenterShape);
    _tooltipModelPreview = LockTooltip(_unavailableClanIconWrapper, &_tooltipPresenterPreview);
    LoadConfig().Forget();
  }

  // Fetches what the locks depend on, then applies it to the emblem already on show. Without a
  // clan service or a clan all places stay zero, so a part that needs even one cup is locked.
  Task<> LoadConfig() {
    // Holds the view across the wait; it may have been destroyed in the meantime, hence the Alive
    // check before any field is used.
    const Ref<IconChangeView> self(this);
    _neighborhoodConfig = co_await Global::Config::Manager::LoadNeighborhoodConfig();
    if (!Alive(self)) co_return;
    const auto clans = Session::Service::TryGet<INeighborhoodService>();
    const Ref<NeighborhoodModel> clan = clans ? clans->GetNeighborhoodModel() : nullptr;
    const RegattaPlaces places = clan ? RegattaExtension::CalculatePlaces(clan) : RegattaPlaces{};
    _cups = {places.First, places.Second, places.Third};
    // A step of 0 keeps the chosen part but works out its cups, tooltip and lock again, now from
    // the loaded config.
    ChangeSymbol(0);
    ChangeShape(0);
  }

  // Steps from the icon's own index and wraps at the ends: with 5 shapes, a step of 1 from index 4
  // gives 0. The lower bound of 1 keeps the range from being empty when there are no shapes.
  void ChangeShape(int direction) {
    const int index = Repeat(_clanIcon->ShapeIndexNum() + direction, std::max(1, _clanIcon->ShapesCount()));
    _shapeUnlockValue = CupsFor(index, &NeighborhoodConfig::GetCupsCountForShapes);
    _tooltipModelShape->DescriptionString = Format("{0}/{1}", Cups(), _shapeUnlockValue);
    // Reaching the number is enough: with 3 cups a shape that needs 5 is locked and reads "3/5",
    // while with 5 cups it is free.
    _isShapeLocked = Cups() < _shapeUnlockValue;
    // The lock is worked out before this call because the icon takes it along with the index, and
    // the sprite is read after it so that the preview gets the new shape.
    _clanIcon->ChangeShape(index, _isShapeLocked);
    _shapeRenderer->SetOverrideSprite(_clanIcon->Shape());
    UpdateLocked();
  }

  // Works as ChangeShape does, except that the icon is not told of the lock; a locked symbol shows
  // only through the marks that UpdateLocked sets.
  void ChangeSymbol(int direction) {
    const int index = Repeat(_clanIcon->SymbolIndexNum() + direction, std::max(1, _clanIcon->SymbolsCount()));
    _clanIcon->ChangeSymbol(index);
    _symbolRenderer->SetOverrideSprite(_clanIcon->Symbol());
    _symbolUnlockValue = CupsFor(index, &NeighborhoodConfig::GetCupsCountForIcon);
    _tooltipModelIcon->DescriptionString = Format("{0}/{1}", Cups(), _symbolUnlockValue);
    _isIconLocked = Cups() < _symbolUnlockValue;
    UpdateLocked();
  }

  void ChangePattern(int direction) {
    const int index = Repeat(_clanIcon->PatternIndexNum() + direction, std::max(1, _clanIcon->PatternsCount()));
    _clanIcon->ChangePattern(index);
    _patternRenderer->SetOverrideSprite(_clanIcon->Pattern());
  }

  // Colours are numbered from 1, as the swatches stand.
  void ChangeColour(int number) {
    _clanIcon->ChangeColour(number - 1);
    _shapeRenderer->SetColor(_clanIcon->Colour());
  }

  // A random emblem is of free parts only, so it also lifts the locks that an earlier choice set.
  void CreateRandomIcon() {
    _clanIcon->Initialize(_clanIcon->GetRandomLogo(_neighborhoodConfig));
    UpdateRenderersFromClanIcon();
    // The renderers already match the new emblem; these two calls are for the locks, which still
    // belong to the parts chosen before.
    ChangeSymbol(0);
    ChangeShape(0);
  }

  void UpdateLocked() {
    _shapeLocked->SetActive(_isShapeLocked);
    _iconLocked->SetActive(_isIconLocked);
    // One locked part is enough to block the emblem. Each flag keeps its last value while the
    // other part changes, so freeing the shape does not lift a symbol's lock.
    const bool locked = _isShapeLocked || _isIconLocked;
    _buttonDisabled->Owner()->SetActive(locked);
    _unavailableClanIconWrapper->SetActive(locked);
    _tooltipModelPreview->DescriptionString = Format("{0}/{1}", Cups(), _shapeUnlockValue + _symbolUnlockValue);
  }

  // Copies all four looks of the icon at once, for when the whole emblem is replaced. It leaves
  // the locks alone.
  void UpdateRenderersFromClanIcon() {
    _shapeRenderer->SetOverrideSprite(_clanIcon->Shape());
    _symbolRenderer->SetOverrideSprite(_clanIcon->Symbol());
    _patternRenderer->SetOverrideSprite(_clanIcon->Pattern());
    _shapeRenderer->SetColor(_clanIcon->Colour());
  }

  void FlyText() {
    ShowUiFlyingTextCommand("clans.emblem.locked_notification", _buttonDisabled->Owner()->Position(), std::nullopt,
                            UiElementLayer::PopupText)
        .Execute()
        .Forget();
  }

  ClanLogo GetLogoData() const { return _clanIcon->GetLogoData(); }
  ClanLogoView GetLogoView() const { return _clanIcon->GetLogoView(); }
  const Ref<Tidewell::ClanIcon>& ClanIcon() const { return _clanIcon; }

private:
  // Ends the button and tooltip subscriptions; the buttons answer again only after another SetUp.
  void OnDisable() override {
    _subscriptions.Clear();
    _tooltipPresenterIcon = {};
    _tooltipPresenterShape = {};
    _tooltipPresenterPreview = {};
  }

  int Cups() const { return _cups[0]; }

  // Takes the config's getter as a member pointer, so shapes and symbols share the null check.
  // Until the config has loaded the answer is 0.
  int CupsFor(int index, uint32_t (NeighborhoodConfig::*cupsFor)(uint32_t) const) const {
    return _neighborhoodConfig ? static_cast<int>((*_neighborhoodConfig.*cupsFor)(static_cast<uint32_t>(index))) : 0;
  }

  // A tap on the mark tells the cups against those needed.
  Ref<InfoTooltipModel> LockTooltip(const Ref<SceneObject>& mark, Subscription* presenter) {
    const auto tooltip = New<InfoTooltipModel>();
    tooltip->TargetRectTransform = mark->GetRect();
    tooltip->ShowArrows = true;
    // A mark without an Image still gets its model, so callers may write the text without a check,
    // but no tap opens it.
    if (const auto part = mark->GetComponent<Image>()) *presenter = ShowOnTap(tooltip, *part);
    return tooltip;
  }

  // The type is qualified because the accessor ClanIcon() hides its name inside this class.
  Ref<Tidewell::ClanIcon> _clanIcon;
  Ref<Image> _shapeRenderer;
  Ref<Image> _symbolRenderer;
  Ref<Image> _patternRenderer;
  Ref<SceneObject> _unavailableClanIconWrapper;
  Ref<Button> _buttonDisabled;
  Ref<SceneObject> _shapeLocked;
  Ref<SceneObject> _iconLocked;
  Ref<Button> _shapePrevious;
  Ref<Button> _shapeNext;
  Ref<Button> _symbolPrevious;
  Ref<Button> _symbolNext;
  Ref<Button> _patternPrevious;
  Ref<Button> _patternNext;
  std::vector<Ref<Button>> _colourButtons;
  Ref<Button> _randomButton;

  Ref<InfoTooltipModel> _tooltipModelShape = New<InfoTooltipModel>();
  Ref<InfoTooltipModel> _tooltipModelIcon = New<InfoTooltipModel>();
  Ref<InfoTooltipModel> _tooltipModelPreview = New<InfoTooltipModel>();
  Subscription _tooltipPresenterShape;
  Subscription _tooltipPresenterIcon;
  Subscription _tooltipPresenterPreview;
  Ref<NeighborhoodConfig> _neighborhoodConfig;
  std::array<int, 3> _cups{};  // First, second and third places; the first places are the cups.
  bool _isShapeLocked = false;
  bool _isIconLocked = false;
  int _shapeUnlockValue = 0;
  int _symbolUnlockValue = 0;
  Subscriptions _subscriptions;

  // Names the references to the view's parts only; the tooltips, config, cups and locks are left
  // out, as they are made or worked out at run time.
  STORED(IconChangeView, Component, _clanIcon, _shapeRenderer, _symbolRenderer, _patternRenderer,
         _unavailableClanIconWrapper, _buttonDisabled, _shapeLocked, _iconLocked, _shapePrevious, _shapeNext,
         _symbolPrevious, _symbolNext, _patternPrevious, _patternNext, _colourButtons, _randomButton);
};

// The emblem editor. Back keeps the emblem that the form had; Done hands the chosen one back to it. While a part is
// locked the template's grey button covers Done.
class IconChangePopup final : public BaseUiElement<IconChangePopupModel> {
public:
  ClanLogo GetLogoData() const { return _view->GetLogoData(); }
  ClanLogoView GetLogoView() const { return _view->GetLogoView(); }

private:
  void OnShow() override {
    EngineEvents() += _backButton->OnClick.Subscribe(this, &IconChangePopup::OnBackClick);
    EngineEvents() += _doneButton->OnClick.Subscribe(this, &IconChangePopup::OnDoneClick);
    _view->SetUp(Model()->Logo);
  }

  void OnBackClick() {
    // Taken before Hide: the model's link is weak, and this strong reference keeps the form alive
    // until it is shown again.
    const Ref<IUiElementModel> previous = Model()->PreviousPopup.Lock();
    Hide();
    ShowPrevious(previous);
  }

  void OnDoneClick() {
    const Ref<IUiElementModel> previous = Model()->PreviousPopup.Lock();
    // Written before the form returns, so that it finds the new emblem in the model it shares with
    // this popup. OnBackClick skips this step, which is what keeps the old one.
    Model()->Logo = _view->GetLogoData();
    Hide();
    ShowPrevious(previous);
  }

  static void ShowPrevious(const Ref<IUiElementModel>& previous) {
    if (previous) ShowElementCommand(previous, true).Execute().Forget();
  }

  Ref<IconChangeView> _view;
  Ref<Button> _backButton;
  Ref<Button> _doneButton;

  STORED(IconChangePopup, BaseUiElement, _view, _backButton, _doneButton);
};

REGISTER_STORED(IconChangeView);
REGISTER_STORED(IconChangePopup);

}  // namespace Tidewell
