/*
 * Checks how script text becomes a list of commands, and how bad text becomes an error that names
 * its line. Good scripts are compared by kind, numbers, argument and line. Bad ones are run from
 * tables that pair a script with a part of the message it must give. Nothing is carried out here,
 * so no engine is needed.
 */
#include <gtest/gtest.h>

#include "app/ScriptParser.h"

namespace qm::app {
namespace {

using Kind = ScriptCommand::Kind;

TEST(ScriptParserTest, ParsesEveryCommandAndSkipsCommentsAndBlankLines) {
    const std::string script =
        "# a comment\n"
        "\n"
        "wait 0.5\n"
        "frames 3   # trailing comment\n"
        "tap 10 20\n"
        "down 1.5 2\n"
        "move 3 4\n"
        "up\n"
        "drag 0 0 100 200 0.25\n"
        "pinch 540 960 2 0.5\n"
        "wheel 5 6 -2\n"
        "key escape\n"
        "text \"hello # not a comment\"\n"
        "click Play Again\n"
        "tap-object frying_pan\n"
        "screenshot out/shot one.png\r\n"
        "  pause\n"
        "resume\n"
        "quit\n";
    auto r = ScriptParser::Parse(script);
    ASSERT_TRUE(r.ok()) << r.error;
    std::vector<Kind> kinds;
    for (auto& c : r.commands) kinds.push_back(c.kind);
    EXPECT_EQ(kinds, (std::vector<Kind>{Kind::Wait, Kind::Frames, Kind::Tap, Kind::Down, Kind::Move, Kind::Up,
                                        Kind::Drag, Kind::Pinch, Kind::Wheel, Kind::Key, Kind::Text, Kind::Click,
                                        Kind::TapObject, Kind::Screenshot, Kind::Pause, Kind::Resume, Kind::Quit}));
    EXPECT_EQ(r.commands[0].line, 3);
    EXPECT_EQ(r.commands[0].numbers, std::vector<double>{0.5});
    EXPECT_EQ(r.commands[6].numbers, (std::vector<double>{0, 0, 100, 200, 0.25}));
    EXPECT_EQ(r.commands[8].numbers, (std::vector<double>{5, 6, -2}));
    EXPECT_EQ(r.commands[9].argument, "escape");
    // A hash inside quotes belongs to the text and the quotes themselves are dropped, while the
    // hash after "frames 3" starts a comment.
    EXPECT_EQ(r.commands[10].argument, "hello # not a comment");
    EXPECT_EQ(r.commands[11].argument, "Play Again");
    EXPECT_EQ(r.commands[12].argument, "frying_pan");
    // The argument keeps its inner space but loses the carriage return of a Windows line ending.
    EXPECT_EQ(r.commands[13].argument, "out/shot one.png");
    // The script has 19 lines and 17 commands; the two lines without a command make the
    // difference.
    EXPECT_EQ(r.commands.back().line, 19);
}

TEST(ScriptParserTest, BadLinesNameTheirLine) {
    struct Case {
        std::string script;
        // Looked up as a part of the message, so a case may give the whole text or just the words
        // that matter to it.
        std::string error;
    };
    // The first cases cover unknown commands, wrong counts and malformed numbers, then come the
    // limits of single values and missing or unknown arguments. Infinity is refused as not being a
    // number, so it never gets as far as a range check.
    const Case cases[] = {
        {"jump 1 2", "script line 1: unknown command \"jump\""},
        {"wait\n", "script line 1: wait takes 1 number"},
        {"\n# c\ntap 1", "script line 3: tap takes 2 number"},
        {"tap 1 2 3", "script line 1: tap takes 2 number"},
        {"tap 1 y", "script line 1: \"y\" is not a number"},
        {"wait -1", "script line 1: SECONDS must not be negative"},
        {"wait inf", "is not a number"},
        {"frames 2.5", "whole number"},
        {"pinch 1 2 0 1", "FACTOR must be positive"},
        {"drag 0 0 1 1 -1", "SECONDS must not be negative"},
        {"wheel 1 1 0", "STEPS must not be zero"},
        {"key", "script line 1: missing argument"},
        {"key f13", "unknown key \"f13\""},
        {"key Escape", "unknown key"},
        {"click", "missing argument"},
        {"tap-object", "missing argument"},
        {"click \"\"", "missing argument"},
        {"screenshot", "missing argument"},
        {"up now", "up takes 0 number"},
        {"quit 1", "quit takes 0 number"},
        {"wait 1\nwait 2\nbad", "script line 3:"},
        // Numbers beyond what a frame count, a float or a pixel can hold exactly.
        {"frames 3e9", "script line 1: N must be a whole number of frames from 0 to 5184000"},
        {"frames 5184001", "N must be a whole number of frames"},
        {"wait 1\nwait 1e10", "script line 2: SECONDS must be at most 86400"},
        {"drag 0 0 1 1 1e6", "SECONDS must be at most"},
        {"pinch 1 2 2 1e7", "SECONDS must be at most"},
        {"tap 1e39 1", "X and Y must lie within"},
        {"drag 0 0 1 -1e9 1", "X and Y must lie within"},
        {"pinch 1 2 1e9 1", "FACTOR must be positive and at most 1000"},
        {"wheel 1 1 1e12", "STEPS must lie within"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.script);
        auto r = ScriptParser::Parse(c.script);
        ASSERT_FALSE(r.ok());
        EXPECT_NE(r.error.find(c.error), std::string::npos) << r.error;
        // One bad line discards the whole script: in "wait 1, wait 2, bad" the two good commands
        // before the error are not handed out either.
        EXPECT_TRUE(r.commands.empty());
    }
}

// Limits are inclusive at both ends, and a pinch may last 0 seconds. The two largest durations
// agree: 86400 seconds at 60 frames each make 5184000 frames, and one frame more is refused in the
// table above.
TEST(ScriptParserTest, NumbersAtTheEdgesOfTheirRangesAreAccepted) {
    auto r = ScriptParser::Parse(
        "frames 5184000\nwait 86400\ndrag -100000 0 0 100000 86400\npinch 0 0 1000 0\nwheel 0 0 -1000\n");
    EXPECT_TRUE(r.ok()) << r.error;
    EXPECT_EQ(r.commands.size(), 5u);
}

TEST(ScriptParserTest, KeyNames) {
    for (auto* k : {"escape", "tab", "space", "return", "backspace", "a", "z", "0", "9", "left", "down"})
        EXPECT_TRUE(ScriptParser::IsKeyName(k)) << k;
    // Names are matched exactly: capitals, short forms such as "esc" and two letters together are
    // refused, and so is the empty name.
    for (auto* k : {"", "A", "esc", "ab", "-", "F1"}) EXPECT_FALSE(ScriptParser::IsKeyName(k)) << k;
}

TEST(ScriptParserTest, EndlessTapsTakeAnOptionalWantedIndex) {
    auto r = ScriptParser::Parse("tap-wanted\ntap-wanted 3\ntap-unwanted\n");
    ASSERT_TRUE(r.ok()) << r.error;
    ASSERT_EQ(r.commands.size(), 3u);
    EXPECT_EQ(r.commands[0].kind, Kind::TapWanted);
    // An index left out leaves the list of numbers empty instead of filling in a default, so
    // whoever runs the command can tell "none given" from 1, 2 or 3.
    EXPECT_TRUE(r.commands[0].numbers.empty());
    EXPECT_EQ(r.commands[1].numbers, std::vector<double>{3});
    EXPECT_EQ(r.commands[2].kind, Kind::TapUnwanted);
    // The range check and the count check are separate: 0, 4 and 1.5 are one number with a bad
    // value, while "1 2" fails for having two.
    const std::pair<const char*, const char*> bad[] = {
        {"tap-wanted 0", "script line 1: K must be a whole number from 1 to 3"},
        {"tap-wanted 4", "K must be a whole number from 1 to 3"},
        {"tap-wanted 1.5", "K must be a whole number"},
        {"tap-wanted 1 2", "tap-wanted takes 0 to 1 number(s), got 2"},
        {"tap-unwanted 1", "tap-unwanted takes 0 number(s), got 1"},
    };
    for (const auto& [text, error] : bad) {
        auto b = ScriptParser::Parse(text);
        EXPECT_FALSE(b.ok()) << text;
        EXPECT_NE(b.error.find(error), std::string::npos) << text << ": " << b.error;
    }
}

}  // namespace
}  // namespace qm::app
