/*
 * Checks that labels which the shared screens give themselves appear in Korean. A small in-memory
 * table replaces the localisation data, and the tests read the texts back from a popup's data and
 * from a toast's button.
 */
#include <gtest/gtest.h>

#include <map>

#include "analytics/ToastMessage.h"
#include "app/SceneTable.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/FontLibrary.h"
#include "engine/ui/Text.h"
#include "menus/PopupData.h"
#include "services/LocalizationTool/LocalizationController.h"
#include "tests/support/HeadlessTest.h"

namespace qm::app {
namespace {

using localization::LocalizationController;
using localization::LocalizeData;

// Korean rows for the labels the shared screens give themselves.
class KoreanLabels : public localization::ILocalizeDataManager {
  public:
    std::optional<LocalizeData> GetLocalizeData(const std::string& key) override {
        const auto it = korean_.find(key);
        // Only the two keys of the table have a row; any other key gives no value, not an empty
        // row.
        if (it == korean_.end()) return std::nullopt;
        LocalizeData row;
        row.key = key;
        row.Set("English", key);
        row.Set("Korean", it->second);
        return row;
    }
    void AddLocalizeData(const LocalizeData&) override {}

  private:
    std::map<std::string, std::string> korean_{{"NOTICE", "알림"}, {"OK", "확인"}};
};

class LocalisedLabelsTest : public engine::testing::HeadlessTest {
  protected:
    void Configure(engine::EngineConfig& config) override { config.language = "Korean"; }
    void SetUp() override {
        LocalizationController::ResetForTests();
        HeadlessTest::SetUp();
        // The controller is handed the address of a fixture member, so this comes after the reset
        // and the engine's set-up, and the rows must live until TearDown has reset the controller.
        LocalizationController::SetDataManagerForTests(&rows_);
        RegisterScenes(engine());
    }
    void TearDown() override {
        HeadlessTest::TearDown();
        LocalizationController::ResetForTests();
        engine::FontLibrary::ResetShared();
    }
    KoreanLabels rows_;
};

TEST_F(LocalisedLabelsTest, TheNoticeTitleAndTheToastsOkReadInThePlayersLanguage) {
    EXPECT_EQ(PopupData(PopupType::OK, "저장했어요.").title(), "알림");
    // This title is not a key of the table and comes back unchanged, whereas the popup above was
    // given no title and shows the row of NOTICE.
    EXPECT_EQ(PopupData(PopupType::YES_NO, "제목", "본문", {}, {}).title(), "제목")
        << "a given title is shown as it is";

    ToastMessage* toast = ToastMessage::ShowMessage("잘했어요!", 2);
    ASSERT_NE(toast, nullptr);
    ASSERT_NE(toast->button(), nullptr);
    auto* label = toast->button()->gameObject().GetComponentInChildren<engine::Text>(true);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), "확인");
}

}  // namespace
}  // namespace qm::app
