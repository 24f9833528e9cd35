/*
 * Checks what a stage record derives from its fields: a log key, an order title filled from a
 * localised format, and the completion counts at which a rating is offered. The title test puts a
 * stub table into the static localisation controller and takes it out again in the same pass,
 * because the stub lives in the loop body. The last test calls the placeholder filling directly,
 * without the data fixture.
 */
#include <gtest/gtest.h>

#include "data/DataText.h"
#include "data/StageData.h"
#include "data/User.h"
#include "engine/storage/Prefs.h"
#include "services/LocalizationTool/ILocalizeDataManager.h"
#include "services/LocalizationTool/LocalizationController.h"
#include "services/LocalizationTool/SupportedLanguage.h"
#include "tests/data/DataFixture.h"

namespace qm {
namespace {

using testing::DataTest;
using StageDataTest = DataTest;

TEST_F(StageDataTest, TheLogKeyIsStoryAndOrderAndKeepsItsFirstValue) {
    StageData stage;
    stage.story_id = 2;
    stage.order_in_story = 10;
    EXPECT_EQ(stage.GetLogKey(), "2_10");
    // The key is built once and kept, so the later order does not show: it stays 2_10, not 2_11.
    // Set both fields before the first GetLogKey call.
    stage.order_in_story = 11;
    EXPECT_EQ(stage.GetLogKey(), "2_10");
}

// Answers one key in English, as a translated table would.
class OneRowTable : public localization::ILocalizeDataManager {
public:
    explicit OneRowTable(std::string text) : text_(std::move(text)) {}
    std::optional<localization::LocalizeData> GetLocalizeData(const std::string& key) override {
        if (key != "Level {0}") return std::nullopt;
        localization::LocalizeData row;
        row.key = key;
        row.Set(localization::SupportedLanguage::english, text_);
        return row;
    }
    void AddLocalizeData(const localization::LocalizeData&) override {}

private:
    std::string text_;
};

TEST_F(StageDataTest, TheOrderTitleFillsTheLocalisedFormat) {
    StageData stage;
    stage.order_in_story = 4;
    struct Case {
        const char* text;
        const char* title;
    };
    // A brace that is not part of {0}, such as {1} or a lone {, stays as text, and a repeated {0}
    // is filled both times.
    for (const Case& c : {Case{"Level {0}", "Level 4"}, Case{"{0}. Stufe", "4. Stufe"},
                          Case{"Étape {0} {1} {", "Étape 4 {1} {"}, Case{"{0}/{0}", "4/4"}}) {
        OneRowTable table(c.text);
        localization::LocalizationController::SetDataManagerForTests(&table);
        localization::LocalizationController::SetLanguage(localization::SupportedLanguage::english);
        EXPECT_EQ(stage.GetStageOrderTitle(), c.title) << c.text;
        localization::LocalizationController::SetDataManagerForTests(nullptr);
    }
}

TEST_F(StageDataTest, RatingIsOfferedEveryThirdCompletionUntilReviewed) {
    StageData stage;
    // Zero counts as a multiple of three, so the offer is expected at 0, 3 and 6.
    for (int played = 0; played <= 7; ++played) {
        User::data().stagesPlayed = played;
        for (int reviewed : {0, 1}) {
            engine().prefs().SetInt("HasReviewed", reviewed);
            EXPECT_EQ(stage.IsRateStage(), reviewed == 0 && played % 3 == 0) << played << " reviewed " << reviewed;
        }
    }
}

TEST(DataTextTest, FillFirstArgumentReplacesOnlyThePlaceholder) {
    EXPECT_EQ(DataText::FillFirstArgument("", "7"), "");
    EXPECT_EQ(DataText::FillFirstArgument("no placeholder", "7"), "no placeholder");
    EXPECT_EQ(DataText::FillFirstArgument("{0}", "{0}"), "{0}") << "the value is not scanned again";
    // Doubled braces are no escape: the inner {0} is replaced and the outer pair stays.
    EXPECT_EQ(DataText::FillFirstArgument("{{0}}", "7"), "{7}");
}

}  // namespace
}  // namespace qm
