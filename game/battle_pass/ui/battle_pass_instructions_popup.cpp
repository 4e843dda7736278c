/*
 * Shows the battle pass instructions page by page and drives the map screen's buttons for opening
 * them and for going home. A tap on the info button opens the popup through
 * ShowBattlePassInstructionsFromMap, which announces the switch of screen, and the popup's close
 * button announces the way back through the model's callback. Both map elements disable their way
 * home between the tutorial's Started and ScrollFinished messages, and drop those subscriptions
 * when destroyed.
 */
#include "game/battle_pass/ui/battle_pass_instructions_popup.h"

#include "engine/canvas/controls/button.h"
#include "engine/canvas/graphics/image.h"
#include "engine/render/sprite.h"
#include "game/battle_pass/battle_pass_messages.h"
#include "game/battle_pass/map/battle_pass_location_config.h"
#include "game/battle_pass/map/battle_pass_location_loading.h"
#include "game/battle_pass/map/i_battle_pass_location_module.h"
#include "game/battle_pass/season/i_battle_pass.h"
#include "game/ui/framework/commands/show_element_command.h"
#include "game/ui/widgets/scroll_rect_buttons.h"

namespace Tidewell {
namespace {

// The map screen's way home stays shut while a tutorial scroll runs.
void HoldWhileTutorialScrolls(Object* element, Subscriptions& subscriptions, const Ref<Button>& button) {
  // Without a button nothing is subscribed. The handlers below capture the button by value, so
  // they hold a reference of their own until the owner clears its subscriptions.
  if (!button) return;
  subscriptions += Message::BattlePass::Tutorial::Started::Subscribe(
      element, [button](const Message::BattlePass::Tutorial::Started&) { button->SetInteractable(false); }, 0);
  subscriptions += Message::BattlePass::Tutorial::ScrollFinished::Subscribe(
      element, [button](const Message::BattlePass::Tutorial::ScrollFinished&) { button->SetInteractable(true); }, 0);
}

}  // namespace

REGISTER_STORED(BattlePassInstructionsPopup);
REGISTER_STORED(BattlePassHomeUiElement);
REGISTER_STORED(BattlePassInfoUiElement);

Task<> BattlePassInstructionsPopup::OnCreateElement() {
  co_await BaseUiElement::OnCreateElement();
  SetupScroll();
  if (_closeButton) EngineEvents() += _closeButton->OnClick.Subscribe(this, &BattlePassInstructionsPopup::OnCloseClick);
  const auto module = BattlePassLocation::ActiveModule();
  const auto config = module ? module->LocationEventConfig() : nullptr;
  // A missing module, config or overrider ends the chain with null, and the images keep the
  // sprites they already have.
  if (const auto overrider = config ? config->SeasonViewOverrider() : nullptr)
    for (const auto& image : _imagesTokenBigIcon)
      if (image) image->SetSprite(overrider->TokenBigIcon());
}

void BattlePassInstructionsPopup::SetupScroll() {
  const int start = Model()->StartPageIndex;
  if (_scrollRectButtons) {
    // Subscribed before the jump to the start page, so a page change raised by that jump is heard.
    _pageChanged = _scrollRectButtons->PageChangedEvent.Subscribe(this, &BattlePassInstructionsPopup::OnPageChanged);
    _scrollRectButtons->ForceUpdatePosition(start);
  }
  // Called directly as well, so the start page's elements are shown even without scroll buttons or
  // a page event. ShowElementsOfPage may therefore run twice for the same page.
  OnPageChanged(start);
}

void BattlePassInstructionsPopup::OnPageChanged(int page) { ShowElementsOfPage(_elementsOnPages, page); }

// The callback runs before Hide, while the popup and its model are still in use; it may be empty,
// hence the check.
void BattlePassInstructionsPopup::OnCloseClick() {
  if (Model()->OnCloseClick) Model()->OnCloseClick();
  Hide();
}

Task<> BattlePassInstructionsPopup::OnDestroyElement() {
  // Page events stop before the base teardown begins.
  _pageChanged = {};
  co_await BaseUiElement::OnDestroyElement();
}

void ShowBattlePassInstructionsFromMap(const Ref<IBattlePass>& season) {
  auto model = New<BattlePassInstructionsPopupModel>();
  // Pages count from zero, so 1 is the second page.
  model->StartPageIndex = 1;
  // The season is captured by value, so it stays alive for the message sent on closing.
  model->OnCloseClick = [season] { OnInstructionsPopupClose(season); };
  ShowElementCommand(model, true).Execute().Forget();
  // RewardInfo here and Reward in OnInstructionsPopupClose form a pair; a change to one needs the
  // other to match.
  Message::BattlePass::SwitchedScreen::Publish(season, BattlePassSourceType::RewardInfo);
}

void OnInstructionsPopupClose(const Ref<IBattlePass>& season) {
  Message::BattlePass::SwitchedScreen::Publish(season, BattlePassSourceType::Reward);
}

Task<> BattlePassHomeUiElement::OnCreateElement() {
  HoldWhileTutorialScrolls(this, _disposable, _returnHomeButton);
  if (_returnHomeButton)
    EngineEvents() += _returnHomeButton->OnClick.Subscribe(this, &BattlePassHomeUiElement::OnReturnHomeButtonClicked);
  co_await SimpleUiElement::OnCreateElement();
}

void BattlePassHomeUiElement::OnReturnHomeButtonClicked() { CloseBattlePassLocationCommand().Execute().Forget(); }

Task<> BattlePassHomeUiElement::OnDestroyElement() {
  co_await SimpleUiElement::OnDestroyElement();
  // Cleared after the base teardown, so the button still follows the tutorial until that has
  // finished.
  _disposable.Clear();
}

Task<> BattlePassInfoUiElement::OnCreateElement() {
  // The season is read once, at creation, and kept; if none was active then, the info button does
  // nothing.
  _battlePass = BattlePassLocation::ActiveSeason();
  if (_infoButton) EngineEvents() += _infoButton->OnClick.Subscribe(this, &BattlePassInfoUiElement::OnInfoClick);
  if (_closeButton) EngineEvents() += _closeButton->OnClick.Subscribe(this, &BattlePassInfoUiElement::OnCloseClick);
  // The close button here leads home, so it is the one held; the info button stays usable during
  // the scroll.
  HoldWhileTutorialScrolls(this, _disposable, _closeButton);
  co_await SimpleUiElement::OnCreateElement();
}

void BattlePassInfoUiElement::OnInfoClick() {
  if (_battlePass) ShowBattlePassInstructionsFromMap(_battlePass);
}

void BattlePassInfoUiElement::OnCloseClick() { CloseBattlePassLocationCommand().Execute().Forget(); }

Task<> BattlePassInfoUiElement::OnDestroyElement() {
  co_await SimpleUiElement::OnDestroyElement();
  _disposable.Clear();
  // Lets go of the season, so a tap arriving later would find null and open nothing.
  _battlePass = nullptr;
}

}  // namespace Tidewell
