/*
 * Switches between objects authored per language when the component is enabled; a language change
 * while it stays enabled has no effect until the next enable.
 */
#include "services/LocalizationTool/LanguageObjectSwap.h"

#include "engine/core/GameObject.h"
#include "services/LocalizationTool/LocalizationController.h"
#include "services/LocalizationTool/SupportedLanguage.h"

namespace qm::localization {

void LanguageObjectSwap::OnEnable() {
    const std::string language = LocalizationController::CurrentLanguage();
    engine::Ref<engine::GameObject>* all[] = {&defaultObject,  &vietnameseObject, &chineseSimplifiedObject,
                                              &chineseTraditionalObject, &koreanObject, &japaneseObject};
    // Hiding comes first, so an object assigned to several fields still ends up visible if it is
    // the chosen one.
    for (auto* o : all)
        if (*o) (*o)->SetActive(false);
    engine::Ref<engine::GameObject> shown = defaultObject;
    if (language == SupportedLanguage::vietnamese) shown = vietnameseObject;
    else if (language == SupportedLanguage::chinese_simplified) shown = chineseSimplifiedObject;
    else if (language == SupportedLanguage::chinese_traditional) shown = chineseTraditionalObject;
    else if (language == SupportedLanguage::korean) shown = koreanObject;
    else if (language == SupportedLanguage::japanese) shown = japaneseObject;
    // If the field for a matched language is unset, nothing is shown; defaultObject serves only
    // languages without a field.
    if (shown) shown->SetActive(true);
}

}  // namespace qm::localization
