#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/GameObject.h"
#include "engine/storage/Templates.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "services/LocalizationTool/TutorialDisplayLocalized.h"
#include "services/Tutorial/TutorialItem.h"
#include "services/Tutorial/TutorialLibrary.h"
#include "services/Tutorial/TutorialManager.h"
#include "services/Tutorial/TutorialTemplates.h"
#include "tests/services/LocalizationFixture.h"

namespace qm::localization::testing {
namespace {

constexpr const char* kZoomKey = "Pinch to zoom in and drag to look around.";

// The game's bubble, from a packed record, on a small localisation database.
class TutorialDisplayLocalizedTest : public LocalizationTest {
protected:
    std::map<std::string, Texts> PackedRows() const override {
        return {{kZoomKey, {{"english", kZoomKey}, {"french", "Pincez pour zoomer et faites glisser pour explorer."}}}};
    }
    void SetUp() override {
        TutorialManager::ResetForTests();
        LocalizationTest::SetUp();
        std::filesystem::create_directories(package_.path() / "Tutorials");
        std::ofstream(package_.path() / "Tutorials/zoom.json")
            << R"({"tutObject": ")" << TutorialTemplates::kBubble << R"(", "textDialog": ")" << kZoomKey
            << R"(", "saveOnDone": true})";
        TutorialTemplates::Register(engine().templates());
    }
    void TearDown() override {
        LocalizationTest::TearDown();
        TutorialManager::ResetForTests();
    }
};

TEST_F(TutorialDisplayLocalizedTest, TheBubbleShowsItsTextInTheCurrentLanguage) {
    LocalizationController::SqlDataManager();
    ASSERT_TRUE(WaitInstalled());
    LocalizationController::SetLanguage("French");
    TutorialLibrary library;
    auto zoom = library.Get("zoom");
    ASSERT_NE(zoom, nullptr);

    auto* target = engine::GameObject::Create("ZoomArea");
    target->AddComponent<engine::RectTransform>();
    auto* item = target->AddComponent<TutorialItem>();
    item->m_Data = zoom;
    RunFrames(1);

    auto* display = dynamic_cast<TutorialDisplayLocalized*>(item->TutObject());
    ASSERT_NE(display, nullptr);
    ASSERT_TRUE(display->textDialog);
    EXPECT_EQ(display->textDialog->text(), "Pincez pour zoomer et faites glisser pour explorer.");
    EXPECT_FALSE(display->textDialog->raycastTarget()) << "the bubble lets touches through";

    LocalizationController::SetLanguage("English");
    display->Setup(zoom, target);
    EXPECT_EQ(display->textDialog->text(), kZoomKey);
}

}  // namespace
}  // namespace qm::localization::testing
