/*
 * Links two paging buttons and a page counter to an IPageSelector. A click raises an event with
 * the selector, PageHandler answers it by turning the page, and the selector's UpdatePagesEvent
 * then brings the new numbers back to the text.
 */
#include "game/ui/widgets/tabs/page_target.h"

#include "base/text/format.h"
#include "game/ui/targets/button_target.h"
#include "game/ui/targets/text_target.h"

namespace Tidewell {

REGISTER_STORED(PageTarget);
REGISTER_STORED(PageHandler);

void PageTarget::SetSelector(Ref<IPageSelector> selector) {
  // Subscribes before the move below, after which the parameter must not be used.
  _pageUpdates = selector->UpdatePagesEvent.Subscribe(this, &PageTarget::OnPagesUpdate);
  _pageSelector = std::move(selector);
}

void PageTarget::Initialize() {
  _clicks += _previousButton->OnClick().Subscribe(this, [this] {
    // A click before SetSelector or after Release does nothing; the local reference holds the
    // selector until the event is done.
    if (const auto selector = _pageSelector) PreviousPageEvent.Invoke(selector);
  });
  _clicks += _nextButton->OnClick().Subscribe(this, [this] {
    if (const auto selector = _pageSelector) NextPageEvent.Invoke(selector);
  });
}

void PageTarget::Release() {
  _clicks.Clear();
  _pageUpdates.Reset();
  _pageSelector = nullptr;
}

void PageTarget::OnPagesUpdate(const Ref<IPageSelector>&) const {
  if (_pageSelector) UpdatePages();
}

void PageTarget::UpdatePages() const {
  if (_pagesText && _pageSelector)
    _pagesText->SetText(Format("{0}/{1}", _pageSelector->CurrentPage(), _pageSelector->Pages()));
}

void PageHandler::AddTarget(const Ref<PageTarget>& target) {
  BaseUiHandler::AddTarget(target);
  WhileHeld(target,
            target->PreviousPageEvent.Subscribe([](const Ref<IPageSelector>& selector) { selector->Previous(); }));
  WhileHeld(target, target->NextPageEvent.Subscribe([](const Ref<IPageSelector>& selector) { selector->Next(); }));
}

}  // namespace Tidewell
