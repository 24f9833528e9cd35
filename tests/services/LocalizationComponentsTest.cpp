/*
 * Tests the components that put translated texts, pictures and objects on screen, with rows held
 * in memory instead of an installed database. A test builds its object inactive, fills in the
 * component's fields, sets the language and then activates the object, which is when the component
 * reads both. Later language changes show up when the object is switched off and on again, or when
 * the direct label is told to update. The controller is static and points at the fixture's rows,
 * so it is reset before and after each test.
 */
#include <gtest/gtest.h>

#include <map>

#include "engine/core/GameObject.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/FontLibrary.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "services/LocalizationTool/LT_Setting.h"
#include "services/LocalizationTool/LanguageObjectSwap.h"
#include "services/LocalizationTool/LocalizationController.h"
#include "services/LocalizationTool/LocalizedImage.h"
#include "services/LocalizationTool/LocalizedTMproDirect.h"
#include "services/LocalizationTool/LocalizedTMproText.h"
#include "services/LocalizationTool/LocalizedText.h"
#include "tests/support/HeadlessTest.h"

namespace qm::localization {
namespace {

using engine::GameObject;

// A back end that answers at once, so no test has to wait for an install. An unknown key gives no
// value, and adding a key again replaces its row.
class Rows : public ILocalizeDataManager {
public:
    std::optional<LocalizeData> GetLocalizeData(const std::string& key) override {
        auto it = rows.find(key);
        return it == rows.end() ? std::nullopt : std::optional<LocalizeData>(it->second);
    }
    void AddLocalizeData(const LocalizeData& row) override { rows[row.key] = row; }
    std::map<std::string, LocalizeData> rows;
};

class LocalizationComponentsTest : public engine::testing::HeadlessTest {
protected:
    void SetUp() override {
        LocalizationController::ResetForTests();
        HeadlessTest::SetUp();
        Add("Play", {{"English", "Play"}, {"French", "Jouer"}, {"Japanese", "プレイ"}});
        Add("Level {0}", {{"English", "Level {0}"}, {"French", "Niveau {0}"}});
        Add("{0} of {1}", {{"English", "{0} of {1}"}, {"French", "{0} sur {1}"}});
        // The controller gets the address of a fixture member, which is why TearDown has to reset
        // it before the fixture is destroyed.
        LocalizationController::SetDataManagerForTests(&rows_);
        canvas_ = GameObject::Create("Canvas");
        canvas_->AddComponent<engine::RectTransform>();
        canvas_->AddComponent<engine::Canvas>();
    }
    void TearDown() override {
        HeadlessTest::TearDown();
        LocalizationController::ResetForTests();
    }
    void Add(const std::string& key, std::map<std::string, std::string> texts) {
        LocalizeData row;
        row.key = key;
        // A language left out here has no text in the row; the tests rely on this to see what is
        // shown in its place.
        for (auto& [language, text] : texts) row.Set(language, text);
        rows_.AddLocalizeData(row);
    }
    // A label under the canvas, inactive until the test has authored its component.
    GameObject* Label(const std::string& authored = {}) {
        auto* go = GameObject::Create("Label", canvas_);
        // An active object would let the component run as soon as it is added, before the test has
        // set its key and parameters.
        go->SetActive(false);
        go->AddComponent<engine::RectTransform>();
        go->AddComponent<engine::Text>()->SetText(authored);
        return go;
    }
    // Stands for a screen being closed and opened again, the moment at which the labels pick up a
    // new language.
    static void Reenable(GameObject* go) {
        go->SetActive(false);
        go->SetActive(true);
    }
    static std::string TextOf(GameObject* go) { return go->GetComponent<engine::Text>()->text(); }

    Rows rows_;
    GameObject* canvas_ = nullptr;
};

TEST_F(LocalizationComponentsTest, TextsFollowTheLanguageWhenTheyNextBecomeActive) {
    auto* plain = Label();
    plain->AddComponent<LocalizedText>()->id = "Play";
    auto* rich = Label();
    auto* level = rich->AddComponent<LocalizedTMproText>();
    level->id = "Level {0}";
    level->hasParam = true;
    // The number goes into {0} after the lookup, so the same 12 gives "Level 12" and then "Niveau
    // 12".
    level->param = 12;
    plain->SetActive(true);
    rich->SetActive(true);
    EXPECT_EQ(TextOf(plain), "Play");
    EXPECT_EQ(TextOf(rich), "Level 12");

    LocalizationController::SetLanguage("French");
    EXPECT_EQ(TextOf(plain), "Play");  // not refreshed while shown
    Reenable(plain);
    Reenable(rich);
    EXPECT_EQ(TextOf(plain), "Jouer");
    EXPECT_EQ(TextOf(rich), "Niveau 12");
    // Setting the language reaches the shared font library as well, so fonts change together with
    // the texts.
    EXPECT_EQ(engine::FontLibrary::Shared().language(), "French");
}

TEST_F(LocalizationComponentsTest, DirectTextTakesItsKeyAndTheLanguagesFont) {
    LocalizationController::SetLanguage("Japanese");
    // No id is set on this component: the text authored on the label is itself the key.
    auto* go = Label("Play");
    auto* direct = go->AddComponent<LocalizedTMproDirect>();
    direct->stylePresetTag = "title";
    go->SetActive(true);
    RunFrames(1);
    auto* text = go->GetComponent<engine::Text>();
    EXPECT_EQ(text->text(), "プレイ");
    EXPECT_EQ(text->font(), LT_Setting::Instance().japaneseFont);

    auto* formatted = Label("{0} of {1}");
    auto* f = formatted->AddComponent<LocalizedTMproDirect>();
    f->hasParam = true;
    // The values fill {0} and {1} in order.
    f->paramString = {"3", "7"};
    formatted->SetActive(true);
    RunFrames(1);
    EXPECT_EQ(TextOf(formatted), "3 of 7");  // no Japanese text: the English one, as a format
    // The key is remembered from the authored text. Once "3 of 7" is on the label, looking up the
    // label's own text again would find nothing.
    EXPECT_EQ(f->key(), "{0} of {1}");
    LocalizationController::SetLanguage("French");
    f->paramString = {"4", "7"};
    // UpdateText translates at once, with no need to switch the object off and on.
    f->UpdateText();
    EXPECT_EQ(TextOf(formatted), "4 sur 7");
    // The font switch happens once, when created.
    EXPECT_EQ(formatted->GetComponent<engine::Text>()->font(), LT_Setting::Instance().japaneseFont);
}

TEST_F(LocalizationComponentsTest, ImagesAndObjectSwapsPerLanguage) {
    // The widths 30, 50 and 80 are all different from the 500 set on the object, so taking a
    // sprite's native size can be seen.
    auto sprite = [](float w, float h) {
        auto s = std::make_shared<engine::Sprite>();
        s->rect = {0, 0, w, h};
        return std::shared_ptr<const engine::Sprite>(s);
    };
    auto authored = sprite(30, 30), vietnamese = sprite(50, 20), english = sprite(80, 40);
    auto* go = GameObject::Create("Picture", canvas_);
    go->SetActive(false);
    go->AddComponent<engine::RectTransform>()->SetSizeDelta({500, 500});
    auto* image = go->AddComponent<engine::Image>();
    image->SetSprite(authored);
    auto* localized = go->AddComponent<LocalizedImage>();
    // Two languages get a sprite; for the others the component has nothing to put in place of the
    // current picture.
    localized->m_VietnameseSprite = vietnamese;
    localized->m_EnglishSprite = english;

    auto* holder = GameObject::Create("Swap", canvas_);
    holder->SetActive(false);
    auto* swap = holder->AddComponent<LanguageObjectSwap>();
    std::map<std::string, GameObject*> objects;
    for (const char* name : {"default", "vi", "zhs", "zht", "ko", "ja"}) objects[name] = GameObject::Create(name, holder);
    // There is no slot for English or French, so both show the default object.
    swap->defaultObject = objects["default"];
    swap->vietnameseObject = objects["vi"];
    swap->chineseSimplifiedObject = objects["zhs"];
    swap->chineseTraditionalObject = objects["zht"];
    swap->koreanObject = objects["ko"];
    swap->japaneseObject = objects["ja"];

    // The order of the cases is part of the test, because the picture carries over. French comes
    // first and still shows the authored sprite; after English has set its own,
    // Chinese_Traditional and Korean, which have no sprite, keep showing the English one.
    struct Case {
        const char* language;
        std::shared_ptr<const engine::Sprite> picture;
        const char* shown;
    } cases[] = {
        {"French", authored, "default"},
        {"Vietnamese", vietnamese, "vi"},
        {"English", english, "default"},
        {"Chinese_Traditional", english, "zht"},  // keeps whatever it showed last
        {"Korean", english, "ko"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        // The language is set while both objects are inactive, since they choose on activation.
        LocalizationController::SetLanguage(c.language);
        go->SetActive(true);
        holder->SetActive(true);
        EXPECT_EQ(image->sprite(), c.picture);
        EXPECT_NE(go->GetComponent<engine::RectTransform>()->sizeDelta().x, 500.f);  // native size
        // Goes through all six objects, so it also catches one left on from the language before.
        for (auto& [name, object] : objects) EXPECT_EQ(object->activeSelf(), name == c.shown) << name;
        go->SetActive(false);
        holder->SetActive(false);
        // The size is put back so that the next round has to set the native size itself, even when
        // the picture stays the same.
        go->GetComponent<engine::RectTransform>()->SetSizeDelta({500, 500});
    }
}

}  // namespace
}  // namespace qm::localization
