/*
 * Runs the theme manager and the two components that follow it against real files in a temporary
 * assets folder. The fixture writes theme records and atlases before the engine starts, and tests
 * then switch themes and look at sprites, sizes, active flags, preferences and the log. Pictures
 * are told apart by pixel size, since each theme's "button" has its own. The manager is static, so
 * it is reset around each test and on a simulated relaunch. Images react on activation or when a
 * switch asks for it, whereas themed object groups choose once and keep their choice.
 */
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/GameObject.h"
#include "engine/render/SdlHandles.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/storage/Prefs.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "services/ThemeManager.h"
#include "services/ThemedImage.h"
#include "services/ThemedObject.h"
#include "tests/support/HeadlessTest.h"

namespace qm {
namespace {

using engine::GameObject;
using engine::LogType;
using engine::Vec2;
namespace fs = std::filesystem;

// A tiny packed assets folder: three theme records and one "UI" atlas per theme. The default
// atlas has "button" (32x16) and "panel"; Christmas has its own "button" (24x24) but no "panel";
// Halloween lists an atlas that does not exist before its "UI".
class ThemeTest : public engine::testing::HeadlessTest {
protected:
    // The finished settings are copied into `config_` so that Relaunch can start a second engine
    // on the same folders.
    void Configure(engine::EngineConfig& config) override {
        config.render = true;  // atlas pages become textures
        config.assetsDir = assets_.str();
        config_ = config;
    }
    void SetUp() override {
        ThemeManager::ResetForTests();
        Write("Themes/default.json", R"({"name":"default","spriteAtlasPaths":["UI"]})");
        Write("Themes/christmas.json", R"({"name":"christmas","spriteAtlasPaths":["UI"]})");
        Write("Themes/halloween.json", R"({"spriteAtlasPaths":["Missing","UI"]})");
        WriteAtlas("default", R"([{"name":"button","x":0,"y":0,"w":32,"h":16},{"name":"panel","x":32,"y":0,"w":16,"h":16}])");
        WriteAtlas("christmas", R"([{"name":"button","x":0,"y":0,"w":24,"h":24}])");
        WriteAtlas("halloween", R"([{"name":"button","x":0,"y":0,"w":20,"h":10}])");
        // The base set-up comes last, so the records and atlases are already on disk when it runs.
        HeadlessTest::SetUp();
    }
    void TearDown() override {
        HeadlessTest::TearDown();
        ThemeManager::ResetForTests();
    }

    void Write(const std::string& path, const std::string& text) {
        fs::path file = assets_.path() / path;
        fs::create_directories(file.parent_path());
        std::ofstream(file) << text;
    }
    void WriteAtlas(const std::string& theme, const std::string& sprites) {
        fs::path folder = assets_.path() / "ThemedSpriteAtlases" / theme;
        fs::create_directories(folder);
        // One blank 64 x 32 page is enough for each theme: the widest layout, the default one,
        // ends at x = 48. The pixels don't matter because the tests compare sprite sizes or sprite
        // pointers.
        std::unique_ptr<SDL_Surface, engine::SdlSurfaceDeleter> page(
            SDL_CreateRGBSurfaceWithFormat(0, 64, 32, 32, SDL_PIXELFORMAT_RGBA32));
        ASSERT_EQ(IMG_SavePNG(page.get(), (folder / "UI_0.png").string().c_str()), 0);
        std::ofstream(folder / "UI.json") << R"({"pages":["UI_0.png"],"sprites":)" << sprites << "}";
    }
    // A new process on the same data folder.
    void Relaunch() {
        // The old engine has to go first. make_unique builds the new engine before the assignment
        // would release the old one, so without this line both would exist at once. Object
        // pointers taken before a relaunch, `canvas_` included, must not be used after it.
        engine_.reset();
        ThemeManager::ResetForTests();
        engine_ = std::make_unique<engine::Engine>(config_);
    }
    // Reads the atlas file directly rather than through ThemeManager, so a test can place a known
    // picture whatever theme is current. Gives null if the atlas doesn't load.
    std::shared_ptr<const engine::Sprite> Picture(const std::string& theme, const std::string& name) {
        auto atlas = engine::SpriteAtlas::Load((assets_.path() / "ThemedSpriteAtlases" / theme / "UI.json").string());
        return atlas ? atlas->GetSprite(name) : nullptr;
    }
    // An image under a canvas showing the default theme's picture `name`.
    engine::Image* MakeImage(const std::string& name, bool active = true) {
        // The canvas is made on first use and shared by later images of the same test.
        if (!canvas_) {
            canvas_ = GameObject::Create("Canvas");
            canvas_->AddComponent<engine::RectTransform>();
            canvas_->AddComponent<engine::Canvas>();
        }
        auto* object = GameObject::Create(name, canvas_);
        // Deactivated before any component is added, so a ThemedImage attached later sees no
        // activation until the test turns the object on.
        object->SetActive(active);
        // 100 x 100 matches no sprite in the atlases, so a change to native size is visible.
        object->AddComponent<engine::RectTransform>()->SetSizeDelta({100, 100});
        auto* image = object->AddComponent<engine::Image>();
        image->SetSprite(Picture("default", name));
        return image;
    }

    engine::testing::TempDir assets_;
    engine::EngineConfig config_;
    GameObject* canvas_ = nullptr;
};

TEST_F(ThemeTest, DefaultWhenNothingIsStoredAndTheChoiceSurvivesARelaunch) {
    EXPECT_EQ(ThemeManager::CurrentThemeName(), "default");
    EXPECT_EQ(ThemeManager::DefaultTheme()->name(), "default");
    // Asking for the current theme must not write the default into the preferences.
    EXPECT_FALSE(engine().prefs().HasKey(ThemeManager::prefKeyCurrentTheme));

    ThemeManager::SetTheme("christmas", false);
    EXPECT_EQ(ThemeManager::CurrentThemeName(), "christmas");
    Relaunch();
    EXPECT_EQ(ThemeManager::CurrentThemeName(), "default") << "switching alone does not persist";

    ThemeManager::SetTheme("christmas", false);
    ThemeManager::SavePreference();
    Relaunch();
    // The key is spelled out here rather than taken from the constant, so renaming the constant's
    // value, which would lose players' stored choice, fails the test.
    EXPECT_EQ(engine().prefs().GetString("Morvane_CurrentTheme"), "christmas");
    EXPECT_EQ(ThemeManager::CurrentThemeName(), "christmas");
    EXPECT_TRUE(log_.Messages(LogType::Error).empty());
}

TEST_F(ThemeTest, SetThemeFallsBackToDefaultForMissingOrUnsafeIds) {
    struct Case {
        const char* id;
        const char* current;
        const char* logged;  // nullptr: no error
    } cases[] = {
        {"halloween", "halloween", nullptr},  // the record's name comes from its id
        {"", "default", nullptr},
        {"christmas", "christmas", nullptr},
        {"easter", "default", "No theme exists at path Themes/easter"},
        {"../Themes/christmas", "default", "No theme exists at path Themes/../Themes/christmas"},
        {"christmas", "christmas", nullptr},
        {"default", "default", nullptr},
    };
    // The cases share one manager and their order matters. The empty id and "easter" each follow a
    // theme other than the default, so ending on "default" proves a real switch back and not a
    // leftover. "../Themes/christmas" would lead to an existing record if the path were simply
    // joined, so its refusal rests on the form of the id.
    for (const auto& c : cases) {
        log_.Clear();
        ThemeManager::SetTheme(c.id, false);
        EXPECT_EQ(ThemeManager::CurrentThemeName(), c.current) << c.id;
        if (c.logged) EXPECT_TRUE(log_.Contains(c.logged, LogType::Error)) << c.id;
        else EXPECT_TRUE(log_.Messages(LogType::Error).empty()) << c.id;
    }
}

TEST_F(ThemeTest, StoredThemeWithoutRecordStartsOnDefault) {
    // Stored before the test first calls the manager, which then has to cope with an id that has
    // no record.
    engine().prefs().SetString("Morvane_CurrentTheme", "easter");
    EXPECT_EQ(ThemeManager::CurrentThemeName(), "default");
    EXPECT_TRUE(log_.Contains("No theme exists at path Themes/easter", LogType::Error));
}

TEST_F(ThemeTest, MissingDefaultRecordStillGivesADefaultTheme) {
    // Removed after set-up, so the expected error also shows that the record is read when the
    // manager is first used and not at engine start.
    fs::remove(assets_.path() / "Themes/default.json");
    EXPECT_EQ(ThemeManager::CurrentThemeName(), "default");
    EXPECT_TRUE(log_.Contains("No theme exists at path Themes/default", LogType::Error));
    EXPECT_NE(ThemeManager::CurrentTheme()->GetImage("panel"), nullptr) << "it still searches its usual atlas";
}

TEST_F(ThemeTest, RemoteThemeChangesAndSavesOnlyWhenItDiffers) {
    EXPECT_FALSE(ThemeManager::ApplyRemoteTheme(""));
    EXPECT_FALSE(ThemeManager::ApplyRemoteTheme("default"));
    EXPECT_FALSE(engine().prefs().HasKey("Morvane_CurrentTheme")) << "equal to the current theme: nothing saved";

    // The return value says whether the theme changed. No SavePreference call follows, so
    // surviving the relaunch shows that ApplyRemoteTheme saves by itself.
    EXPECT_TRUE(ThemeManager::ApplyRemoteTheme("halloween"));
    EXPECT_EQ(ThemeManager::CurrentThemeName(), "halloween");
    Relaunch();
    EXPECT_EQ(ThemeManager::CurrentThemeName(), "halloween");
}

TEST_F(ThemeTest, GetImageSearchesTheThemesAtlasesInOrder) {
    auto christmas = ThemeManager::GetTheme("christmas");
    auto halloween = ThemeManager::GetTheme("halloween");
    ASSERT_TRUE(christmas && halloween);
    EXPECT_EQ(halloween->name(), "halloween");
    // "Missing" stays in the theme's list; it is passed over when a picture is searched, not when
    // the record is read.
    EXPECT_EQ(halloween->spriteAtlasPaths(), (std::vector<std::string>{"Missing", "UI"}));
    auto button = christmas->GetImage("button");
    ASSERT_TRUE(button);
    EXPECT_EQ(button->pixelSize(), (Vec2{24, 24}));
    // A theme's own search doesn't fall back to the default theme, although the default atlas has
    // a "panel".
    EXPECT_EQ(christmas->GetImage("panel"), nullptr);
    auto skipped = halloween->GetImage("button");
    ASSERT_TRUE(skipped) << "an atlas that cannot be loaded is skipped";
    EXPECT_EQ(skipped->pixelSize(), (Vec2{20, 10}));
}

TEST_F(ThemeTest, LoadObjectCachesHitsAndMissesUntilUnloaded) {
    auto& manager = ThemeManager::Instance();
    auto first = manager.LoadObject("ThemedSpriteAtlases/default/UI");
    auto again = manager.LoadObject("ThemedSpriteAtlases/default/UI");
    // The type is asserted first because std::get throws when the variant holds another
    // alternative.
    ASSERT_TRUE(std::holds_alternative<std::shared_ptr<engine::SpriteAtlas>>(first));
    // Compares pointers: the second call must hand back the same atlas object, not an equal copy.
    EXPECT_EQ(std::get<std::shared_ptr<engine::SpriteAtlas>>(first), std::get<std::shared_ptr<engine::SpriteAtlas>>(again));
    EXPECT_TRUE(std::holds_alternative<std::monostate>(manager.LoadObject("ThemedSpriteAtlases/default/Nope")));
    manager.LoadObject("ThemedSpriteAtlases/default/Nope");
    auto loadedLines = [&] {
        int n = 0;
        // rfind with position 0 can match only at the start of the message, which makes it a
        // prefix test; the resulting bool adds 0 or 1.
        for (auto& m : log_.Messages(LogType::Info)) n += m.rfind("Loaded ThemedSpriteAtlases/default/", 0) == 0;
        return n;
    };
    EXPECT_EQ(loadedLines(), 2) << "each path is loaded once, a miss included";
    // One entry for the atlas and one for the miss. Remembering the miss is what keeps the second
    // "Nope" request from going to disk again.
    EXPECT_EQ(manager.cachedObjectCount(), 2u);
    manager.UnloadCachedObjects();
    EXPECT_EQ(manager.cachedObjectCount(), 0u);
    EXPECT_TRUE(std::holds_alternative<std::monostate>(manager.LoadObject("../outside")));
    EXPECT_TRUE(log_.Contains("refused resource path", LogType::Error));
}

TEST_F(ThemeTest, SecondManagerDestroysItselfAndTheFirstSurvivesSceneLoads) {
    auto& first = ThemeManager::Instance();
    world().scenes().RegisterBuilder("Other", [](engine::Scene&) {});
    // A Ref turns false once its object is destroyed; a raw pointer would dangle and could not be
    // tested.
    engine::Ref<GameObject> duplicate = GameObject::Create("Duplicate");
    duplicate->AddComponent<ThemeManager>();
    RunFrames(1);
    EXPECT_FALSE(duplicate) << "its own scene object goes";
    // Single mode replaces the loaded scene. The first manager lives through it because its object
    // belongs to the persistent scene, as the last check confirms.
    world().scenes().LoadScene("Other", engine::LoadSceneMode::Single);
    RunFrames(2);
    EXPECT_EQ(&ThemeManager::Instance(), &first);
    EXPECT_EQ(ThemeManager::InstanceIfAlive(), &first);
    EXPECT_EQ(first.gameObject().scene(), &world().scenes().PersistentScene());
}

TEST_F(ThemeTest, ThemedImageTakesTheSameNamedPictureWhenItBecomesActive) {
    // Switched before the component exists, so the new picture must come from the component's own
    // start on an active object and not from a change notice.
    ThemeManager::SetTheme("christmas", false);
    auto* button = MakeImage("button");
    button->gameObject().AddComponent<ThemedImage>();
    EXPECT_EQ(button->sprite()->pixelSize(), (Vec2{24, 24}));
    EXPECT_EQ(button->rectTransform()->sizeDelta(), (Vec2{24, 24})) << "native size";

    auto* panel = MakeImage("panel");
    auto original = panel->sprite();
    panel->gameObject().AddComponent<ThemedImage>();
    EXPECT_EQ(panel->sprite(), original) << "only the default theme has it";

    auto* unsized = MakeImage("button");
    unsized->gameObject().AddComponent<ThemedImage>()->setNativeSizeOnChange = false;
    // Adding the component to an active object has already applied the Christmas button at native
    // size, before the flag could be cleared. The test therefore hides the object and puts size
    // and sprite back, so that what is seen after activation is due to that activation alone.
    unsized->gameObject().SetActive(false);
    unsized->rectTransform()->SetSizeDelta({100, 100});
    unsized->SetSprite(Picture("default", "button"));
    ThemeManager::SetTheme("halloween", false);
    // The sprite becomes Halloween's 20 x 10 button while the size stays 100 x 100, because native
    // sizing is off.
    unsized->gameObject().SetActive(true);
    EXPECT_EQ(unsized->sprite()->pixelSize(), (Vec2{20, 10})) << "picked up on activation";
    EXPECT_EQ(unsized->rectTransform()->sizeDelta(), (Vec2{100, 100}));
}

TEST_F(ThemeTest, OnScreenImagesChangeAtOnceOnlyWhenAsked) {
    auto* button = MakeImage("button");
    button->gameObject().AddComponent<ThemedImage>();
    ASSERT_EQ(button->sprite()->pixelSize(), (Vec2{32, 16}));
    auto* hidden = MakeImage("button", false);
    hidden->gameObject().AddComponent<ThemedImage>();

    ThemeManager::SetTheme("christmas", false);
    EXPECT_EQ(button->sprite()->pixelSize(), (Vec2{32, 16}));
    // The same id again, now with the flag set. Images must be told even though the current theme
    // doesn't change, so an early return for an equal id would break this.
    ThemeManager::SetTheme("christmas", true);
    EXPECT_EQ(button->sprite()->pixelSize(), (Vec2{24, 24}));
    EXPECT_EQ(hidden->sprite()->pixelSize(), (Vec2{32, 16})) << "inactive images are not told";
    ThemeManager::SetTheme("default", true);
    EXPECT_EQ(button->sprite()->pixelSize(), (Vec2{32, 16})) << "back through the default theme's own atlas";
}

TEST_F(ThemeTest, ThemedImageMovesToTheEntryOfTheCurrentTheme) {
    ThemeManager::SetTheme("christmas", false);
    // Kept inactive until the entries and listeners are in place, since the matching entry is
    // applied on activation.
    auto* image = MakeImage("panel", false);
    auto* themed = image->gameObject().AddComponent<ThemedImage>();
    std::vector<std::string> raised;
    themed->customImageProperties.resize(2);
    themed->customImageProperties[0].theme = "halloween";
    themed->customImageProperties[0].anchoredPosition = {1, 1};
    // The match sits at index 1, so code that took the first entry would move the image to {1, 1}.
    // The event of the other entry must stay silent. Christmas has no "panel" picture, which shows
    // that the move doesn't depend on finding one.
    themed->customImageProperties[1].theme = "christmas";
    themed->customImageProperties[1].anchoredPosition = {40, -12};
    for (auto& p : themed->customImageProperties)
        p.imageThemeChangeEvent.Connect([&](const ImageThemeProperty& e) { raised.push_back(e.theme); });

    image->gameObject().SetActive(true);
    EXPECT_EQ(image->rectTransform()->anchoredPosition(), (Vec2{40, -12}));
    EXPECT_EQ(raised, (std::vector<std::string>{"christmas"}));
}

// Entries for "christmas" and the default theme, plus a "halloween"-less world.
class ThemedObjectTest : public ThemeTest {
protected:
    // Builds a group in its authored state: Snow and Lights on, Plain off. The component doesn't
    // initialise while being added, which leaves time to fill its fields before the next frame.
    // Each call points the three members at the newest objects.
    ThemedObject* MakeThemedObject(bool referenceOnly) {
        auto* root = GameObject::Create("Decor");
        snow_ = GameObject::Create("Snow", root);
        lights_ = GameObject::Create("Lights", root);
        plain_ = GameObject::Create("Plain", root);
        plain_->SetActive(false);
        auto* themed = root->AddComponent<ThemedObject>();
        themed->referenceOnly = referenceOnly;
        themed->themeObjectsData.resize(2);
        themed->themeObjectsData[0].theme = "christmas";
        themed->themeObjectsData[0].themeObjects = {snow_, lights_};
        themed->themeObjectsData[1].theme = "default";
        themed->themeObjectsData[1].themeObjects = {plain_};
        return themed;
    }
    GameObject* snow_ = nullptr;
    GameObject* lights_ = nullptr;
    GameObject* plain_ = nullptr;
};

TEST_F(ThemedObjectTest, ShowsTheCurrentThemesGroupElseTheDefaultOnce) {
    struct Case {
        const char* theme;
        bool referenceOnly;
        const char* entry;
        bool snow, plain;
    } cases[] = {
        {"christmas", false, "christmas", true, false},
        {"halloween", false, "default", false, true},
        {"christmas", true, "christmas", true, false},  // untouched: as authored
        {"halloween", true, "default", true, false},
    };
    // With "halloween" no entry matches, so the default entry is chosen: Plain goes on, Snow and
    // Lights go off. With referenceOnly the same entry is chosen but no object is switched, which
    // is why the last case reports "default" while Snow is still on.
    for (const auto& c : cases) {
        ThemeManager::SetTheme(c.theme, false);
        auto* themed = MakeThemedObject(c.referenceOnly);
        RunFrames(1);
        ASSERT_TRUE(themed->initialized()) << c.theme;
        ASSERT_NE(themed->currentThemeObjectData(), nullptr) << c.theme;
        EXPECT_EQ(themed->currentThemeObjectData()->Theme(), c.entry) << c.theme << " " << c.referenceOnly;
        EXPECT_EQ(snow_->activeSelf(), c.snow) << c.theme << " " << c.referenceOnly;
        EXPECT_EQ(lights_->activeSelf(), c.snow) << c.theme << " " << c.referenceOnly;
        EXPECT_EQ(plain_->activeSelf(), c.plain) << c.theme << " " << c.referenceOnly;
        auto current = themed->GetCurrentObjects();
        // Follows the chosen entry and not the visible objects: two for Christmas, one for the
        // default, with referenceOnly as well.
        EXPECT_EQ(current.size(), std::string(c.entry) == "christmas" ? 2u : 1u);
    }
}

TEST_F(ThemedObjectTest, GetCurrentObjectsInitialisesAndLaterThemeChangesAreIgnored) {
    ThemeManager::SetTheme("christmas", false);
    auto* themed = MakeThemedObject(false);
    EXPECT_FALSE(themed->initialized());
    // No frame has run yet, so this call itself has to initialise the component, and it fixes the
    // choice to Christmas.
    EXPECT_EQ(themed->GetCurrentObjects(), (std::vector<GameObject*>{snow_, lights_}));
    // Even a switch that notifies, followed by a frame, must not swap the groups once the choice
    // is made.
    ThemeManager::SetTheme("default", true);
    RunFrames(1);
    EXPECT_TRUE(snow_->activeSelf());
    EXPECT_FALSE(plain_->activeSelf());
}

}  // namespace
}  // namespace qm
