#pragma once

#include <functional>
#include <vector>

#include "base/events/subscription.h"
#include "game/ui/framework/element/base_ui_element.h"
#include "game/ui/widgets/pages/elements_on_page.h"

namespace Tidewell {

class Button;
class IBattlePass;
class Image;
class ScrollRectButtons;

struct BattlePassInstructionsPopupModel final : BaseUiElementModel {
  int StartPageIndex = 0;
  // Only the close button runs it.
  std::function<void()> OnCloseClick;
};

// How the battle pass works, on pages that scroll sideways.
class BattlePassInstructionsPopup final : public BaseUiElement<BattlePassInstructionsPopupModel> {
public:
  void OnPageChanged(int page);

protected:
  Task<> OnCreateElement() override;
  Task<> OnDestroyElement() override;

private:
  void SetupScroll();
  void OnCloseClick();

  Ref<ScrollRectButtons> _scrollRectButtons;
  std::vector<ElementsOnPage> _elementsOnPages;
  Ref<Button> _closeButton;
  std::vector<Ref<Image>> _imagesTokenBigIcon;

  Subscription _pageChanged;

  STORED(BattlePassInstructionsPopup, BaseUiElement, _scrollRectButtons, _elementsOnPages, _closeButton,
         _imagesTokenBigIcon);
};

// The instructions from their second page, over the map; closing them returns to the rewards.
void ShowBattlePassInstructionsFromMap(const Ref<IBattlePass>& season);
// What closing the instructions opened from the map announces.
void OnInstructionsPopupClose(const Ref<IBattlePass>& season);

// The map screen's way home, held while a tutorial scroll runs.
class BattlePassHomeUiElement final : public SimpleUiElement {
protected:
  Task<> OnCreateElement() override;
  Task<> OnDestroyElement() override;

private:
  void OnReturnHomeButtonClicked();

  Ref<Button> _returnHomeButton;

  Subscriptions _disposable;

  STORED(BattlePassHomeUiElement, SimpleUiElement, _returnHomeButton);
};

// The map screen's instructions button and its way home.
class BattlePassInfoUiElement final : public SimpleUiElement {
protected:
  Task<> OnCreateElement() override;
  Task<> OnDestroyElement() override;

private:
  void OnInfoClick();
  void OnCloseClick();

  Ref<Button> _infoButton;
  Ref<Button> _closeButton;

  Ref<IBattlePass> _battlePass;
  Subscriptions _disposable;

  STORED(BattlePassInfoUiElement, SimpleUiElement, _infoButton, _closeButton);
};

}  // namespace Tidewell
