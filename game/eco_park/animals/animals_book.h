#pragma once

#include <vector>

#include "base/stored/asset_reference.h"
#include "engine/canvas/controls/button.h"
#include "engine/canvas/graphics/image.h"
#include "game/eco_park/animals/animal_configs.h"
#include "game/ui/framework/element/base_ui_element.h"
#include "game/ui/framework/element/base_ui_element_model.h"
#include "game/ui/targets/text_target.h"
#include "game/ui/widgets/progress/ui_progress_bar.h"
#include "game/ui/widgets/tabs/page_selector.h"
#include "game/ui/widgets/tabs/page_target.h"

namespace Tidewell {

// Opens the animals book with every family of the park.
struct ShowAnimalsBookPopupCommand {
  ShowAnimalsBookPopupCommand(AssetReference animalsBookPopupReference, AssetReference animalsFamiliesConfigReference,
                              AssetReference focusAnimalConfig = {})
      : _focusAnimalConfig(std::move(focusAnimalConfig)),
        _animalsFamiliesConfigReference(std::move(animalsFamiliesConfigReference)),
        _animalsBookPopupReference(std::move(animalsBookPopupReference)) {}

  Task<> Execute(this ShowAnimalsBookPopupCommand self);

private:
  AssetReference _focusAnimalConfig;  // Not read: the book opens on its first spread.
  AssetReference _animalsFamiliesConfigReference;
  AssetReference _animalsBookPopupReference;
};

class AnimalsBookPopupModel final : public BaseUiElementModel {
public:
  std::vector<AnimalsFamily> Families;
  Ref<IAnimalConfig> SelectAnimal;
};

class AnimalsBookAnimalPageModel final : public BaseUiElementModel {
public:
  Ref<IAnimalConfig> AnimalConfig;  // None for a family without an animal of that kind.
};

class AnimalsBookFamilyPageModel final : public BaseUiElementModel {
public:
  Ref<Sprite> FamilyImage;
  Ref<Sprite> FamilyLockedImage;
};

// One half of a spread: its element's model and the template it is made from.
struct AnimalsBookPagePartModel {
  Ref<IUiElementModel> Model;
  Ref<SceneObject> Template;
};

class AnimalsBookPageModel final : public BaseUiElementModel, public IPageSelectorModel {
public:
  AnimalsBookPagePartModel Left;
  AnimalsBookPagePartModel Right;
};

// A spread of the book; only while it is the one shown does it hold its two pages.
class AnimalsBookPage final : public BaseUiElement<AnimalsBookPageModel> {
  void OnShow() override;
  void OnHide() override;
  void OnSelect();
  void OnDeselect() { ReleaseElements(); }
  void ReleaseElements();
  Ref<IUiElement> CreatePart(const AnimalsBookPagePartModel& part, const Ref<SceneObject>& container);

  Ref<SceneObject> _leftContainer;
  Ref<SceneObject> _rightContainer;
  Ref<IUiElement> _leftElement;
  Ref<IUiElement> _rightElement;

  STORED(AnimalsBookPage, BaseUiElement, _leftContainer, _rightContainer);
};

// An animal's page: its large picture. Its rescue and build-house buttons do nothing yet.
class AnimalsBookAnimalPage final : public BaseUiElement<AnimalsBookAnimalPageModel> {
  void OnShow() override;
  void OnRescueClick() {}
  void OnBuildHouseClick() {}

  Ref<Image> _animalImage;
  Ref<UiProgressBar> _puzzlesProgressBar;
  Ref<TextTarget> _puzzlesCount;
  Ref<Button> _rescueButton;
  Ref<Button> _buildHouseButton;

  STORED(AnimalsBookAnimalPage, BaseUiElement, _animalImage, _puzzlesProgressBar, _puzzlesCount, _rescueButton,
         _buildHouseButton);
};

// A family's page: its picture. Its gift button does nothing yet.
class AnimalsBookFamilyPage final : public BaseUiElement<AnimalsBookFamilyPageModel> {
  void OnShow() override;
  void OnGetGiftClick() {}

  Ref<Image> _familyImage;
  Ref<Button> _getGiftButton;

  STORED(AnimalsBookFamilyPage, BaseUiElement, _familyImage, _getGiftButton);
};

// The book: two spreads for each family, the dad and the mom, then the junior and the family's picture, leafed through
// round and round.
class AnimalsBookPopup final : public BaseUiElement<AnimalsBookPopupModel> {
public:
  const Ref<PageSelector>& GetPageSelector() const { return _pageSelector; }

private:
  void OnShow() override;
  void OnHide() override { _pageSelector = nullptr; }
  void InitializePages();
  std::vector<Ref<AnimalsBookPageModel>> CreateFamilyPages(const AnimalsFamily& family);
  AnimalsBookPagePartModel AnimalPart(const std::vector<Ref<IAnimalConfig>>& animals, AnimalType type) const;

  Ref<PageTarget> _pageTarget;
  Ref<SceneObject> _pagesContainer;
  Ref<AnimalsBookPage> _pageTemplate;
  Ref<AnimalsBookAnimalPage> _animalPageTemplate;
  Ref<AnimalsBookFamilyPage> _familyPageTemplate;
  Ref<PageSelector> _pageSelector;
  std::vector<Ref<IUiElement>> _pagesElements;

  STORED(AnimalsBookPopup, BaseUiElement, _pageTarget, _pagesContainer, _pageTemplate, _animalPageTemplate,
         _familyPageTemplate);
};

}  // namespace Tidewell
