/*
 * Opens the paged rules of the regatta at a chosen page and keeps the shown elements in step with
 * the scroll. The command puts the start page in the model; the popup moves the scroll there, and
 * each page change then passes through OnPageChanged.
 */
#include "engine/scene/scene_object.h"
#include "game/core/session/session.h"
#include "game/regatta/config/regatta_assets_config.h"
#include "game/regatta/logic/i_regatta_provider.h"
#include "game/regatta/ui/regatta_commands.h"
#include "game/ui/framework/commands/show_element_command.h"
#include "game/ui/framework/element/base_ui_element.h"
#include "game/ui/widgets/pages/elements_on_page.h"
#include "game/ui/widgets/scroll_rect_buttons.h"

namespace Tidewell {

struct RegattaInfoPopupModel final : BaseUiElementModel {
  int32_t StartPageIndex = 0;
};

Task<> ShowRegattaInfoCommand::Execute(this ShowRegattaInfoCommand self) {
  const auto provider = TownRegatta();
  if (!provider) co_return;
  const auto model = New<RegattaInfoPopupModel>();
  model->StartPageIndex = self._pageIndex;
  co_await ShowElementCommand(model, false, provider->AssetsConfig()->RegattaInfoPopup()).Execute();
}

// The rules of the regatta, page by page.
class RegattaInfoPopup final : public BaseUiElement<RegattaInfoPopupModel> {
  Task<> OnCreateElement() override {
    co_await BaseUiElement::OnCreateElement();
    // The handler is subscribed before the scroll is moved, and then called by hand, so the start
    // page's elements are set up whether or not the forced move raises the event.
    _pages = _scrollRectButtons->PageChangedEvent.Subscribe(this, &RegattaInfoPopup::OnPageChanged);
    _scrollRectButtons->ForceUpdatePosition(Model()->StartPageIndex);
    OnPageChanged(Model()->StartPageIndex);
  }

  void OnPageChanged(int page) { ShowElementsOfPage(_elementsOnPages, page); }

  Task<> OnDestroyElement() override {
    co_await BaseUiElement::OnDestroyElement();
    // Assigning an empty subscription drops the old one, so page changes no longer reach this
    // popup.
    _pages = {};
  }

  Ref<ScrollRectButtons> _scrollRectButtons;
  std::vector<ElementsOnPage> _elementsOnPages;
  Subscription _pages;

  STORED(RegattaInfoPopup, BaseUiElement, _scrollRectButtons, _elementsOnPages);
};

REGISTER_STORED(RegattaInfoPopup);

}  // namespace Tidewell
