#pragma once

#include "game/ui/targets/base_ui_handler.h"
#include "game/ui/widgets/tabs/page_selector.h"

namespace Tidewell {

class ButtonTarget;
class TextTarget;

// The previous and next buttons of a paged popup, and its "2/5".
class PageTarget final : public BaseUiTarget {
public:
  // The text follows from the first turn of a page.
  void SetSelector(Ref<IPageSelector> selector);

  void Initialize() override;
  void Release() override;

  Event<Ref<IPageSelector>> PreviousPageEvent;
  Event<Ref<IPageSelector>> NextPageEvent;

private:
  void OnPagesUpdate(const Ref<IPageSelector>& selector) const;
  void UpdatePages() const;

  Ref<ButtonTarget> _previousButton;
  Ref<ButtonTarget> _nextButton;
  Ref<TextTarget> _pagesText;
  Ref<IPageSelector> _pageSelector;
  Subscriptions _clicks;
  Subscription _pageUpdates;

  STORED(PageTarget, BaseUiTarget, _previousButton, _nextButton, _pagesText);
};

class PageHandler final : public BaseUiHandler<PageTarget> {
public:
  void AddTarget(const Ref<PageTarget>& target) override;

  STORED(PageHandler, BaseUiHandler);
};

}  // namespace Tidewell
