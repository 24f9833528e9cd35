/*
 * Checks how tutorial records are read from JSON files and how stored progress text is parsed. The
 * library tests write files into a temporary package, ask TutorialLibrary for them by file name,
 * and look at the record or at the logged reason for refusing it. Requirements are resolved to
 * shared records, so the tests compare pointers as well as contents. The progress test needs no
 * engine, as it only parses text and writes it back.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "services/Tutorial/TutorialLibrary.h"
#include "services/Tutorial/TutorialProgress.h"
#include "tests/support/HeadlessTest.h"

namespace qm {
namespace {

using engine::LogType;

class TutorialLibraryTest : public engine::testing::HeadlessTest {
protected:
    // Points the engine's assets at the temporary directory, so the library finds what Write puts
    // there.
    void Configure(engine::EngineConfig& config) override { config.assetsDir = package_.str(); }
    void Write(const std::string& name, const std::string& json) {
        std::filesystem::create_directories(package_.path() / "Tutorials");
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before the library reads it.
        std::ofstream(package_.path() / "Tutorials" / (name + ".json")) << json;
    }
    engine::testing::TempDir package_;
};

TEST_F(TutorialLibraryTest, RecordsAreReadOnceAndSharedByWhatRequiresThem) {
    Write("zoom", R"({"tutObject": "TutorialBubble", "textDialog": "Z", "saveOnDone": true})");
    Write("drag", R"({"id": "drag_map", "requireTutorials": ["zoom"], "repeatTimes": 2})");
    TutorialLibrary library;
    auto drag = library.Get("drag");
    ASSERT_NE(drag, nullptr);
    EXPECT_EQ(drag->Id(), "drag_map");
    EXPECT_EQ(drag->repeatTimes, 2);
    EXPECT_FALSE(drag->saveOnDone);
    // This record was already read as a requirement of "drag", so the same pointer must come back
    // here.
    auto zoom = library.Get("zoom");
    ASSERT_EQ(drag->requireTutorials.size(), 1u);
    EXPECT_EQ(drag->requireTutorials[0], zoom);
    EXPECT_EQ(zoom->Id(), "zoom") << "an absent id reads as the record name";
    EXPECT_EQ(zoom->tutObject, "TutorialBubble");
    EXPECT_TRUE(zoom->saveOnDone);
    EXPECT_EQ(library.Get("drag"), drag);
}

TEST_F(TutorialLibraryTest, BrokenRecordsGiveNothingWithTheReason) {
    struct Case {
        std::string name, json, reason;
    };
    // Each reason is a fragment of the expected error. The repeat count in "huge_repeat" is 2^64 -
    // 1, beyond any signed 64-bit number, so the range check has to cope with unsigned values too.
    const Case cases[] = {
        {"missing", "", "is missing or not a JSON object"},
        {"list", "[1]", "is missing or not a JSON object"},
        {"text_number", R"({"textDialog": 3})", "\"textDialog\" is of the wrong type"},
        {"zero_repeat", R"({"repeatTimes": 0})", "\"repeatTimes\" must be from 1"},
        {"huge_repeat", R"({"repeatTimes": 18446744073709551615})", "\"repeatTimes\" must be from 1"},
        {"bad_requirement", R"({"requireTutorials": [1]})", "\"requireTutorials\" must list record names"},
        {"../escape", "{}", "is not a plain name"},
    };
    TutorialLibrary library;
    for (const auto& c : cases) {
        // Empty JSON means that no file is written. The name with a slash is skipped as well,
        // since writing it would put a file outside the Tutorials directory.
        if (!c.json.empty() && c.name.find('/') == std::string::npos) Write(c.name, c.json);
        log_.Clear();
        EXPECT_EQ(library.Get(c.name), nullptr) << c.name;
        EXPECT_TRUE(log_.Contains(c.reason, LogType::Error)) << c.name;
    }
}

TEST_F(TutorialLibraryTest, RequirementsThatCannotBeMetAreLeftOut) {
    Write("a", R"({"requireTutorials": ["b", "nowhere"]})");
    Write("b", R"({"requireTutorials": ["a"]})");
    TutorialLibrary library;
    // Reading "a" reads "b", which requires "a" again while it is still being read, so that edge
    // is dropped. "nowhere" has no file and is dropped too, which leaves "a" with one requirement.
    auto a = library.Get("a");
    ASSERT_NE(a, nullptr);
    ASSERT_EQ(a->requireTutorials.size(), 1u);
    EXPECT_TRUE(a->requireTutorials[0]->requireTutorials.empty()) << "the edge back to a closes a cycle";
    EXPECT_TRUE(log_.Contains("requiring \"a\" closes a cycle", LogType::Error));
    EXPECT_TRUE(log_.Contains("required tutorial \"nowhere\" cannot be read", LogType::Error));
}

TEST(TutorialProgressText, WhatIsReadWritesBackTheSame) {
    // Covers no entries, an empty name with count 0, a large count, an unknown extra member and a
    // non-ASCII name. Only finishedTutorials is compared, so the extra member merely has to be
    // accepted.
    const std::string texts[] = {
        R"({"finishedTutorials":{}})",
        R"({"finishedTutorials":{"":0,"drag":2,"zoom":1000000}})",
        R"({"finishedTutorials":{"zoom":1},"later":[{"x":1}]})",
        "{\"finishedTutorials\":{\"\xC3\xA9t\xC3\xA9\":1}}",
    };
    for (const auto& text : texts) {
        std::string error;
        auto progress = TutorialProgress::Parse(text, error);
        ASSERT_TRUE(progress) << text << ": " << error;
        auto again = TutorialProgress::Parse(progress->ToJson(), error);
        ASSERT_TRUE(again) << error;
        EXPECT_EQ(again->finishedTutorials, progress->finishedTutorials) << text;
    }
}

}  // namespace
}  // namespace qm
