/*
 * Opens a book of animal families and fills only the spread that is being looked at. The button's
 * command awaits the config and its families, then shows the popup with them. The popup makes the
 * page models, an element for each, and a selector over the same models. A page puts its select
 * and deselect actions into its model, and through these its two halves are made and released.
 */
#include "game/eco_park/animals/animals_book.h"

#include <algorithm>

#include "engine/scene/scene_object.h"
#include "game/services/content/commands/load_commands.h"
#include "game/ui/framework/commands/show_element_command.h"

namespace Tidewell {
namespace {

// The book's button on the park's screen. Its counter badge stays hidden: the book counts nothing yet.
class AnimalsBookUiElement final : public SimpleUiElement {
  void OnShow() override {
    if (_button) EngineEvents() += _button->OnClick.Subscribe(this, &AnimalsBookUiElement::OnButtonClick);
    UpdateUi();
  }

  void UpdateUi() {
    if (_counterBadge) _counterBadge->SetActive(false);
    if (_сounter) _сounter->SetText("");
  }

  void OnButtonClick() {
    ShowAnimalsBookPopupCommand(_animalsBookPopupReference, _animalsFamiliesConfigReference).Execute().Forget();
  }

  AssetReference _animalsBookPopupReference;
  AssetReference _animalsFamiliesConfigReference;
  Ref<Button> _button;
  Ref<SceneObject> _counterBadge;
  Ref<TextTarget> _сounter;

  STORED(AnimalsBookUiElement, SimpleUiElement, _animalsBookPopupReference, _animalsFamiliesConfigReference, _button,
         _counterBadge, _сounter);
};

// Makes an instance of the prefab under the parent and gives it its model before handing it back,
// so the model is there by the time a caller registers the element. The result is null when the
// prefab has no such component, and the callers check for that.
Ref<IUiElement> MakeElement(const Ref<SceneObject>& prefab, const Ref<SceneObject>& parent,
                            const Ref<IUiElementModel>& model) {
  const Ref<SceneObject> object = prefab->Instantiate(parent);
  object->SetName(prefab->Name());
  const auto element = object->GetComponent<IUiElement>();
  if (element) element->SetAndUpdateModel(model);
  return element;
}

}  // namespace

REGISTER_STORED(AnimalsBookUiElement);
REGISTER_STORED(AnimalsBookPage);
REGISTER_STORED(AnimalsBookAnimalPage);
REGISTER_STORED(AnimalsBookFamilyPage);
REGISTER_STORED(AnimalsBookPopup);

// Takes the command by value, so the coroutine owns a copy. The button calls this on a temporary
// that is gone once the coroutine first suspends, while the references are still read after that.
Task<> ShowAnimalsBookPopupCommand::Execute(this ShowAnimalsBookPopupCommand self) {
  const auto config = co_await LoadConfigCommand<AnimalsFamiliesConfig>(self._animalsFamiliesConfigReference).Execute();
  const auto model = New<AnimalsBookPopupModel>();
  // The families are complete before the popup is shown, so it can build its pages without
  // waiting.
  model->Families = co_await config->LoadFamilies();
  co_await ShowElementCommand(model, true, self._animalsBookPopupReference).Execute();
}

void AnimalsBookPopup::OnShow() {
  InitializePages();
  // The selector is made by the call above, and the page target has it by now, so the order of the
  // two must stay.
  _pageSelector->First();
}

// Lays the spreads of the families end to end in the order of the config: three families give six
// spreads, the second family starting at the third.
void AnimalsBookPopup::InitializePages() {
  std::vector<Ref<IPageSelectorModel>> pages;
  for (const AnimalsFamily& family : Model()->Families)
    for (const auto& page : CreateFamilyPages(family)) pages.push_back(page);
  _pageSelector = New<PageSelector>(std::move(pages));
  if (_pageTarget) _pageTarget->SetSelector(_pageSelector);
}

AnimalsBookPagePartModel AnimalsBookPopup::AnimalPart(const std::vector<Ref<IAnimalConfig>>& animals,
                                                      AnimalType type) const {
  const auto model = New<AnimalsBookAnimalPageModel>();
  // If several animals share a type, the first in the list is taken. If none has it, the part
  // still gets a model, only without a config, and the page then hides its picture.
  const auto found = std::ranges::find(animals, type, &IAnimalConfig::GetAnimalType);
  if (found != animals.end()) model->AnimalConfig = *found;
  return {model, _animalPageTemplate ? _animalPageTemplate->Owner() : nullptr};
}

std::vector<Ref<AnimalsBookPageModel>> AnimalsBookPopup::CreateFamilyPages(const AnimalsFamily& family) {
  const auto parents = New<AnimalsBookPageModel>();
  parents->Left = AnimalPart(family.Animals, AnimalType::Dad);
  parents->Right = AnimalPart(family.Animals, AnimalType::Mom);
  const auto young = New<AnimalsBookPageModel>();
  young->Left = AnimalPart(family.Animals, AnimalType::Junior);
  const auto picture = New<AnimalsBookFamilyPageModel>();
  picture->FamilyImage = family.FamilyIcon;
  picture->FamilyLockedImage = family.LockedFamilyIcon;
  young->Right = {picture, _familyPageTemplate ? _familyPageTemplate->Owner() : nullptr};

  // The same model objects go to the elements here and to the selector through the result. That
  // sharing is what lets the selector reach a page, so copies would not do.
  const std::vector<Ref<AnimalsBookPageModel>> spreads{parents, young};
  for (const auto& spread : spreads) {
    // Without a template or a container no element is made, yet the spread is still returned and
    // so still counts for the selector.
    if (!_pageTemplate || !_pagesContainer) continue;
    const auto element = MakeElement(_pageTemplate->Owner(), _pagesContainer, spread);
    if (!element) continue;
    RegisterElement(element, _pagesContainer);
    _pagesElements.push_back(element);
  }
  return spreads;
}

void AnimalsBookPage::OnShow() {
  Model()->SelectAction = Bind(this, &AnimalsBookPage::OnSelect);
  Model()->DeselectAction = Bind(this, &AnimalsBookPage::OnDeselect);
}

void AnimalsBookPage::OnHide() {
  // The model can outlive the shown page, so the actions bound to the page are taken out of it.
  Model()->SelectAction = nullptr;
  Model()->DeselectAction = nullptr;
  ReleaseElements();
}

Ref<IUiElement> AnimalsBookPage::CreatePart(const AnimalsBookPagePartModel& part, const Ref<SceneObject>& container) {
  if (!part.Template || !container) return nullptr;
  const auto element = MakeElement(part.Template, container, part.Model);
  if (element) RegisterElement(element, container);
  return element;
}

void AnimalsBookPage::OnSelect() {
  // Selecting a spread that is already filled would otherwise leave its earlier halves in the
  // containers.
  ReleaseElements();
  _leftElement = CreatePart(Model()->Left, _leftContainer);
  _rightElement = CreatePart(Model()->Right, _rightContainer);
}

void AnimalsBookPage::ReleaseElements() {
  // The field is emptied before the element is unregistered, so a second release, as when a page
  // is deselected and then hidden, finds nothing to do.
  if (_leftElement) UnregisterElement(std::exchange(_leftElement, nullptr));
  if (_rightElement) UnregisterElement(std::exchange(_rightElement, nullptr));
}

void AnimalsBookAnimalPage::OnShow() {
  if (_puzzlesProgressBar) _puzzlesProgressBar->SetAndUpdateModel(New<UiProgressBarModel>());
  if (_rescueButton) EngineEvents() += _rescueButton->OnClick.Subscribe(this, &AnimalsBookAnimalPage::OnRescueClick);
  if (_buildHouseButton)
    EngineEvents() += _buildHouseButton->OnClick.Subscribe(this, &AnimalsBookAnimalPage::OnBuildHouseClick);
  // A family without an animal of this kind leaves its half empty.
  const auto& animal = Model()->AnimalConfig;
  if (_animalImage) {
    // Set both ways, so a picture hidden in the template or by an earlier show comes back when
    // there is an animal.
    _animalImage->Owner()->SetActive(animal != nullptr);
    if (animal) _animalImage->SetOverrideSprite(animal->BigAvatar());
  }
}

void AnimalsBookFamilyPage::OnShow() {
  if (_getGiftButton) EngineEvents() += _getGiftButton->OnClick.Subscribe(this, &AnimalsBookFamilyPage::OnGetGiftClick);
  if (_familyImage) _familyImage->SetOverrideSprite(Model()->FamilyImage);
}

}  // namespace Tidewell
