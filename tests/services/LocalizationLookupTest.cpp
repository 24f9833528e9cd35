/*
 * Checks how the localisation controller picks a text and a current language, how a system
 * language becomes a short code, and how the formatter fills placeholders. An in-memory table
 * takes the place of the database: the fixture fills it and hands its address to the controller,
 * lookups then run through it, and the captured log shows which fallback was taken. The
 * controller's state is static, so the fixture resets it before and after each test. The formatter
 * test needs neither engine nor table and brings its own log capture.
 */
#include <gtest/gtest.h>

#include <map>

#include "engine/platform/Device.h"
#include "engine/storage/Prefs.h"
#include "services/LocalizationTool/LanguageHelper.h"
#include "services/LocalizationTool/LocalizationController.h"
#include "services/LocalizationTool/LocalizationFormat.h"
#include "tests/support/HeadlessTest.h"

namespace qm::localization {
namespace {

using engine::LogType;

class FakeManager : public ILocalizeDataManager {
public:
    // A key without a row gives nullopt, which is a different outcome from a row that lacks the
    // wanted text. The fallback test tells the two apart by their warnings.
    std::optional<LocalizeData> GetLocalizeData(const std::string& key) override {
        auto it = rows.find(key);
        if (it == rows.end()) return std::nullopt;
        return it->second;
    }
    // A second row with the same key replaces the first as a whole; texts are not merged.
    void AddLocalizeData(const LocalizeData& row) override { rows[row.key] = row; }
    std::map<std::string, LocalizeData> rows;
};

// A language left out of `texts` is not passed to Set at all. That is how the cases get a NULL
// cell, as opposed to the empty cell made by passing "".
LocalizeData Row(std::string key, std::map<std::string, std::optional<std::string>> texts) {
    LocalizeData row;
    row.key = std::move(key);
    for (auto& [language, text] : texts) row.Set(language, text);
    return row;
}

class LocalizationLookupTest : public engine::testing::HeadlessTest {
protected:
    void SetUp() override {
        LocalizationController::ResetForTests();
        HeadlessTest::SetUp();
        manager_.AddLocalizeData(Row("FULL", {{"English", "Play"}, {"French", "Jouer"}, {"Thai", "เล่น"}}));
        manager_.AddLocalizeData(Row("EN_ONLY", {{"English", "Home"}, {"French", ""}}));
        manager_.AddLocalizeData(Row("EMPTY", {{"English", ""}}));
        // The C++ literal holds a backslash and an "n" as two characters. The BREAK case expects a
        // real line break, so the conversion belongs to the lookup.
        manager_.AddLocalizeData(Row("BREAK", {{"German", "Zeile\\nzwei"}}));
        LocalizationController::SetDataManagerForTests(&manager_);
    }
    void TearDown() override {
        HeadlessTest::TearDown();
        // The controller holds a pointer to `manager_`, so it has to be reset before the fixture
        // and that member are destroyed.
        LocalizationController::ResetForTests();
    }
    FakeManager manager_;
};

TEST_F(LocalizationLookupTest, FallsBackFromLanguageToEnglishToKey) {
    struct Case {
        const char* key;
        const char* language;
        const char* expected;
        const char* warning;  // nullptr: none
    } cases[] = {
        {"FULL", "French", "Jouer", nullptr},
        {"FULL", "Thai", "เล่น", nullptr},
        {"EN_ONLY", "French", "Home", "No LocalizedData entry for [EN_ONLY] in [French]"},      // empty cell
        {"EN_ONLY", "German", "Home", "No LocalizedData entry for [EN_ONLY] in [German]"},      // NULL cell
        {"FULL", "Klingon", "Play", "No LocalizedData entry for [FULL] in [Klingon]"},          // not a language
        {"EMPTY", "English", "EMPTY", "No LocalizedData entry for [EMPTY] in [English]"},
        {"ABSENT", "French", "ABSENT", "No LocalizedData entry for [ABSENT] in [French]."},
        {"BREAK", "German", "Zeile\nzwei", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + "/" + c.language);
        // Without this, warnings of earlier cases would still be counted and the check for exactly
        // one would fail.
        log_.Clear();
        EXPECT_EQ(LocalizationController::GetString(c.key, c.language), c.expected);
        auto warnings = log_.Messages(LogType::Warning);
        if (!c.warning) {
            EXPECT_TRUE(warnings.empty());
        } else {
            // Fatal on purpose: indexing an empty vector on the next line would be undefined.
            ASSERT_EQ(warnings.size(), 1u);
            EXPECT_EQ(warnings[0], c.warning);  // exact: the full stop tells a missing row from a missing text
        }
    }
}

TEST_F(LocalizationLookupTest, CurrentLanguageIsTheStoredOneElseTheMappedSystemLanguage) {
    struct Case {
        const char* system;
        const char* expected;
    } cases[] = {
        {"German", "German"},
        {"ChineseSimplified", "Chinese_Simplified"},
        {"ChineseTraditional", "Chinese_Traditional"},
        {"Chinese", "English"},
        {"Polish", "English"},
        {"Malay", "English"},
        {"", "English"},
    };
    // Nothing is stored during this loop, so the answer must follow the device on each call. A
    // language remembered from the first case would fail the second.
    for (const Case& c : cases) {
        engine().device().SetSystemLanguage(c.system);
        EXPECT_EQ(LocalizationController::CurrentLanguage(), c.expected) << c.system;
    }
    engine().device().SetSystemLanguage("German");
    // The device still says German, so "Thai" can come only from the stored choice.
    LocalizationController::SetLanguage("Thai");
    EXPECT_EQ(LocalizationController::CurrentLanguage(), "Thai");
    EXPECT_EQ(LocalizationController::Localize("FULL"), "เล่น");

    // The store is flushed: a fresh read of the preference file sees the language.
    engine::Prefs reread(dataDir_.str() + "/prefs.json");
    reread.Load();
    EXPECT_EQ(reread.GetString(LocalizationController::PREF_LANGUAGE), "Thai");
}

TEST_F(LocalizationLookupTest, SetLanguageRefusesNamesThatAreNotSupported) {
    LocalizationController::SetLanguage("French");
    // Differs from a supported name in case alone. The refusal must leave both the current
    // language and the stored one as they were.
    LocalizationController::SetLanguage("french");
    EXPECT_TRUE(log_.Contains("unknown language 'french'", LogType::Error));
    EXPECT_EQ(LocalizationController::CurrentLanguage(), "French");
    EXPECT_EQ(engine().prefs().GetString(LocalizationController::PREF_LANGUAGE), "French");
}

TEST_F(LocalizationLookupTest, TwoLetterCodesOfSystemLanguages) {
    std::pair<const char*, const char*> cases[] = {
        {"Hebrew", "IW"},       {"Indonesian", "IN"}, {"ChineseSimplified", "ChineseSimplified"},
        {"ChineseTraditional", "ChineseTraditional"}, {"Chinese", "ZH"}, {"Belarusian", "BY"},
        {"SerboCroatian", "SH"}, {"Unknown", "EN"},   {"Esperanto", "EN"}, {"German", "DE"},
    };
    for (auto [system, code] : cases) {
        engine().device().SetSystemLanguage(system);
        EXPECT_EQ(LanguageHelper::Get2LetterISOCodeFromSystemLanguage(), code) << system;
    }
}

TEST(LocalizationFormatTest, PlaceholdersAndBrokenPatterns) {
    engine::testing::LogCapture log;
    struct Case {
        const char* pattern;
        std::vector<std::string> args;
        const char* expected;
        bool error;
    } cases[] = {
        {"Level {0}", {"3"}, "Level 3", false},
        {"{1} of {0}", {"a", "b"}, "b of a", false},
        {"{{0}} {0}", {"x"}, "{0} x", false},
        {"ด่าน {0}", {"7"}, "ด่าน 7", false},
        {"Level {1}", {"3"}, "Level {1}", true},
        {"Level {0", {"3"}, "Level {0", true},
        {"Level {x}", {"3"}, "Level {x}", true},
        {"Level }", {}, "Level }", true},
    };
    // A broken pattern comes back unchanged with an error logged. "Level {1}" with one argument is
    // broken because only index 0 exists, while in "{{0}} {0}" the doubled braces turn into single
    // literal ones, giving "{0} x".
    for (const Case& c : cases) {
        log.Clear();
        EXPECT_EQ(LocalizationFormat::Format(c.pattern, c.args), c.expected) << c.pattern;
        EXPECT_EQ(!log.Messages(LogType::Error).empty(), c.error) << c.pattern;
    }
}

}  // namespace
}  // namespace qm::localization
