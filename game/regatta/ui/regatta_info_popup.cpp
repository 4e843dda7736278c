/*
 * Opens the rules of the regatta at a chosen page and switches their scene objects as the player
 * turns the pages. The command puts the page index into a model and shows the popup whose asset
 * the regatta provider's config names. The popup subscribes to the scroll buttons' page event,
 * moves them to the start page and sets the objects for it; from then on the event drives the
 * switching, until the element is destroyed.
 */
#include <algorithm>
#include <utility>

#include "engine/scene/scene_object.h"
#include "game/core/session/session.h"
#include "game/regatta/config/regatta_assets_config.h"
#include "game/regatta/logic/i_regatta_provider.h"
#include "game/regatta/ui/regatta_commands.h"
#include "game/ui/framework/commands/show_element_command.h"
#include "game/ui/framework/element/base_ui_element.h"
#include "game/ui/widgets/scroll_rect_buttons.h"

namespace Tidewell {

struct RegattaInfoPopupModel final : BaseUiElementModel {
  int32_t StartPageIndex = 0;
};

// The objects that one page of the rules shows; one object may stand on several pages.
struct ElementsOnPage {
  int32_t Page = 0;
  std::vector<Ref<SceneObject>> Elements;

  STORED_RECORD(Page, Elements);
};

Task<> ShowRegattaInfoCommand::Execute(this ShowRegattaInfoCommand self) {
  const auto provider = Session::Provider::Get<IRegattaProvider>();
  const auto model = New<RegattaInfoPopupModel>();
  model->StartPageIndex = self._pageIndex;
  co_await ShowElementCommand(model, false, provider->AssetsConfig()->RegattaInfoPopup()).Execute();
}

// The rules of the regatta, page by page.
class RegattaInfoPopup final : public BaseUiElement<RegattaInfoPopupModel> {
  Task<> OnCreateElement() override {
    co_await BaseUiElement::OnCreateElement();
    _pages = _scrollRectButtons->PageChangedEvent.Subscribe(this, &RegattaInfoPopup::OnPageChanged);
    _scrollRectButtons->ForceUpdatePosition(Model()->StartPageIndex);
    OnPageChanged(Model()->StartPageIndex);
  }

  // Visibility is collected per object first and applied afterwards: set directly in the loop, a
  // later entry for another page would switch a shared object off again. For an object on pages 0
  // and 2 with page 2 asked for, the first entry notes false and the second turns it to true.
  void OnPageChanged(int page) {
    std::vector<std::pair<Ref<SceneObject>, bool>> shown;
    for (const auto& entry : _elementsOnPages)
      for (const auto& element : entry.Elements) {
        if (!element) continue;
        const auto known = std::ranges::find(shown, element, &std::pair<Ref<SceneObject>, bool>::first);
        if (known == shown.end())
          shown.emplace_back(element, entry.Page == page);
        else if (entry.Page == page)
          known->second = true;
      }
    for (const auto& [element, visible] : shown) element->SetActive(visible);
  }

  Task<> OnDestroyElement() override {
    co_await BaseUiElement::OnDestroyElement();
    _pages = {};
  }

  Ref<ScrollRectButtons> _scrollRectButtons;
  std::vector<ElementsOnPage> _elementsOnPages;
  Subscription _pages;

  STORED(RegattaInfoPopup, BaseUiElement, _scrollRectButtons, _elementsOnPages);
};

REGISTER_STORED(RegattaInfoPopup);

}  // namespace Tidewell
