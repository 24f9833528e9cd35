/*
 * Gives tutorial tests a running headless engine where tutorials can be shown, completed and
 * checked without real assets. Tests build records in memory, pass them to TutorialManager, and
 * read the results back from analytics, the live preferences or the preference file.
 * TutorialManager is reached through static calls, so it is reset both before the base set-up and
 * after the base teardown to keep one test's progress out of the next.
 */
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/storage/Prefs.h"
#include "engine/storage/Templates.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "sdk/AnalyticsService.h"
#include "sdk/Services.h"
#include "services/Tutorial/TutorialButtonDialog.h"
#include "services/Tutorial/TutorialManager.h"
#include "tests/analytics/AnalyticsFixture.h"

namespace qm::testing {

// A headless engine with analytics ready, fresh tutorial state, and two small display
// templates: "Bubble" (a plain display with a text) and "ButtonBubble" (completed by a click).
class TutorialTest : public AnalyticsTest {
protected:
    static constexpr const char* kBubble = "Bubble";
    static constexpr const char* kButtonBubble = "ButtonBubble";

    void SetUp() override {
        TutorialManager::ResetForTests();
        AnalyticsTest::SetUp();
        sdk::Services::Get().analytics().Configure({std::chrono::milliseconds(0), sdk::DependencyStatus::Available});
        StartAnalytics();
        RegisterDisplay<TutorialBaseScript>(kBubble);
        RegisterDisplay<TutorialButtonDialog>(kButtonBubble);
        canvas_ = engine::GameObject::Create("Canvas");
        canvas_->AddComponent<engine::RectTransform>();
        canvas_->AddComponent<engine::Canvas>();
        // Drops what start-up logged, so a test can assert on an empty log or on its own messages
        // alone.
        log_.Clear();
    }
    void TearDown() override {
        AnalyticsTest::TearDown();
        TutorialManager::ResetForTests();
    }

    template <typename Display>
    void RegisterDisplay(const std::string& path) {
        engine().templates().Register(path, [](engine::GameObject* parent) {
            auto* root = engine::GameObject::Create("Display", parent);
            root->AddComponent<engine::RectTransform>();
            auto* label = engine::GameObject::Create("Text", root);
            label->AddComponent<engine::RectTransform>();
            // The label is wired in by hand because the tests read the shown text through
            // textDialog.
            root->AddComponent<Display>()->textDialog = label->AddComponent<engine::Text>();
            return root;
        });
    }

    static std::shared_ptr<TutorialData> Record(const std::string& name, int repeatTimes = 1,
                                                const char* tutObject = kBubble) {
        // The id stays unset, so progress is counted under the name: Record("zoom") is stored as
        // "zoom".
        auto data = std::make_shared<TutorialData>();
        data->name = name;
        data->repeatTimes = repeatTimes;
        data->tutObject = tutObject;
        data->textDialog = "Text of " + name;
        return data;
    }

    // The analytics events of completed tutorials, in order.
    std::vector<std::string> DoneEvents() const {
        std::vector<std::string> names;
        for (const auto& r : AnalyticsRecords()) {
            const std::string name = r.value("name", "");
            // With a start of 0, rfind can match only at the beginning, which makes this a prefix
            // test.
            if (name.rfind("Tutorial_Done_", 0) == 0) names.push_back(name);
        }
        return names;
    }

    std::string Stored() { return engine().prefs().GetString(TutorialManager::PREF_TUTORIAL_PROGRESS, "<none>"); }
    // What a new launch would read: the preference file as it is on disk.
    std::string StoredOnDisk() {
        // A second Prefs on the same file sees only what was saved, not values still held in the
        // engine's memory.
        engine::Prefs disk(engine().prefs().filePath());
        return disk.GetString(TutorialManager::PREF_TUTORIAL_PROGRESS, "<none>");
    }

    engine::GameObject* canvas_ = nullptr;
};

}  // namespace qm::testing
