/*
 * Runs the command-line parser over tables of argument lists, which start at the first option and
 * leave out the program name. One test fixes the defaults, one pairs good lines with a check of
 * the options they give, and one pairs bad lines with text that the error must contain. Options
 * are read only after ok() has been asserted.
 */
#include <gtest/gtest.h>

#include <functional>

#include "app/CommandLine.h"

namespace qm::app {
namespace {

TEST(CommandLineTest, DefaultsWithoutArguments) {
    auto r = CommandLine::Parse({});
    ASSERT_TRUE(r.ok()) << r.error;
    EXPECT_EQ(r.options.scene, "Main");
    EXPECT_FALSE(r.options.headless);
    EXPECT_EQ(r.options.deviceWidth, 1080);
    EXPECT_EQ(r.options.deviceHeight, 1920);
    EXPECT_FALSE(r.options.frames);
    // Without --safe-area the field stays unset; it is not filled in with the whole screen.
    EXPECT_FALSE(r.options.safeArea);
}

TEST(CommandLineTest, GoodCommandLines) {
    struct Case {
        std::vector<std::string> args;
        // Each row has its own function because the rows look at different fields. Options that a
        // row does not check are not tested by it.
        std::function<void(const Options&)> check;
    };
    // A value can be the next argument or be joined on with an equals sign, as in --frames 30 and
    // --frames=5.
    const Case cases[] = {
        {{"--headless", "--scene", "DTop", "--frames", "30"},
         [](const Options& o) {
             EXPECT_TRUE(o.headless);
             EXPECT_EQ(o.scene, "DTop");
             EXPECT_EQ(o.frames, 30);
         }},
        {{"--frames=5", "--scene=Main"}, [](const Options& o) { EXPECT_EQ(o.frames, 5); }},
        {{"--device", "720x1280", "--safe-area", "0,40,720,1200", "--dpi", "320.5"},
         [](const Options& o) {
             EXPECT_EQ(o.deviceWidth, 720);
             EXPECT_EQ(o.deviceHeight, 1280);
             // Guards the dereferences below. 0,40,720,1200 reads as x, y, width and height, and
             // 40 + 1200 = 1240 stays inside the 1280 height given by --device.
             ASSERT_TRUE(o.safeArea);
             EXPECT_EQ(o.safeArea->y, 40);
             EXPECT_EQ(o.safeArea->height, 1200);
             EXPECT_FLOAT_EQ(*o.dpi, 320.5f);
         }},
        {{"--script", "s.txt", "--screenshot", "out/a.png", "--data-dir", "/d", "--assets-dir", "/a",
          "--content-dir", "/src/assets"},
         [](const Options& o) {
             EXPECT_EQ(o.script, "s.txt");
             EXPECT_EQ(o.screenshot, "out/a.png");
             EXPECT_EQ(o.dataDir, "/d");
             EXPECT_EQ(o.assetsDir, "/a");
             EXPECT_EQ(o.contentDir, "/src/assets");
         }},
        {{"--stage", "3_12", "--no-tutorials"},
         [](const Options& o) {
             // The text is split at the underscore: 3_12 is story 3, order 12.
             EXPECT_EQ(o.stage, std::make_pair(3, 12));
             EXPECT_TRUE(o.noTutorials);
         }},
        {{"--language", "French", "--seed", "18446744073709551615"},
         [](const Options& o) {
             EXPECT_EQ(o.language, "French");
             // This is 2^64 - 1, the largest unsigned 64-bit value. Parsing it through a signed
             // type or a double would lose it.
             EXPECT_EQ(o.seed, 18446744073709551615ull);
         }},
        {{"--push", "type=daily", "--push", "url=a=b", "--push", "empty="},
         [](const Options& o) {
             using P = std::pair<std::string, std::string>;
             // Only the first equals sign splits, so url=a=b gives the key url and the value a=b.
             // Repeated --push options add up in the order given, unlike a repeated --scene, where
             // the last one wins.
             EXPECT_EQ(o.push, (std::vector<P>{{"type", "daily"}, {"url", "a=b"}, {"empty", ""}}));
         }},
        {{"--remote-config", "http://127.0.0.1:8080/config?key=k"},
         [](const Options& o) { EXPECT_EQ(o.remoteConfig, "http://127.0.0.1:8080/config?key=k"); }},
        {{"--remote-config=file:///tmp/remote%20config.json"},
         [](const Options& o) { EXPECT_EQ(o.remoteConfig, "file:///tmp/remote%20config.json"); }},
        {{"--ads-fill", "0", "--ads-latency=2.5"},
         [](const Options& o) {
             // 0 is the lower end of the allowed range and has to be accepted as a real value.
             EXPECT_EQ(o.adsFill, 0);
             EXPECT_EQ(o.adsLatency, 2.5);
             EXPECT_TRUE(o.adsServer.empty());
         }},
        {{"--ads-fill", "0.25", "--ads-server", "http://127.0.0.1:8077/base"},
         [](const Options& o) {
             EXPECT_EQ(o.adsFill, 0.25);
             // This row gives no --ads-latency, so 0.3 is the default.
             EXPECT_EQ(o.adsLatency, 0.3);
             EXPECT_EQ(o.adsServer, "http://127.0.0.1:8077/base");
         }},
        {{"--help"}, [](const Options& o) { EXPECT_TRUE(o.help); }},
        {{"--version"}, [](const Options& o) { EXPECT_TRUE(o.version); }},
        // The last of a repeated option wins.
        {{"--scene", "A", "--scene", "B"}, [](const Options& o) { EXPECT_EQ(o.scene, "B"); }},
    };
    for (auto& c : cases) {
        // Adds the row's arguments to any failure reported in this pass, including those raised
        // inside check.
        SCOPED_TRACE(::testing::PrintToString(c.args));
        auto r = CommandLine::Parse(c.args);
        ASSERT_TRUE(r.ok()) << r.error;
        c.check(r.options);
    }
}

TEST(CommandLineTest, BadCommandLinesGiveOneLineErrors) {
    struct Case {
        std::vector<std::string> args;
        // A fragment of the message, not all of it. A short entry such as --frames only requires
        // that the error names the option.
        std::string error;
    };
    // Numbers must use up the whole argument, so 10x fails as ten does, and nan and inf are
    // refused although C++ number parsing can accept them. A safe area must fit the screen in use:
    // 1081 is one pixel too wide for the default 1080, and 1080x1920 is too large once --device
    // sets 720x1280. A stage needs exactly two parts, which rules out 1_ and 1_3_2, and story 0 is
    // refused.
    const Case cases[] = {
        {{"--bogus"}, "unknown option --bogus"},
        {{"stray"}, "unexpected argument"},
        {{"--frames"}, "--frames needs a value"},
        {{"--frames", "0"}, "--frames"},
        {{"--frames", "-3"}, "--frames"},
        {{"--frames", "ten"}, "--frames"},
        {{"--frames", "10x"}, "--frames"},
        {{"--device", "1080"}, "--device"},
        {{"--device", "0x1920"}, "--device"},
        {{"--device", "1080x1920x3"}, "--device"},
        {{"--device", "99999x10"}, "--device"},
        {{"--dpi", "-1"}, "--dpi"},
        {{"--dpi", "nan"}, "--dpi"},
        {{"--safe-area", "0,0,100"}, "--safe-area"},
        {{"--safe-area", "0,0,0,100"}, "--safe-area"},
        {{"--safe-area", "-1,0,10,10"}, "--safe-area"},
        {{"--safe-area", "0,0,1081,1920"}, "inside the 1080x1920 screen"},
        {{"--device", "720x1280", "--safe-area", "0,0,1080,1920"}, "inside the 720x1280 screen"},
        {{"--seed", "-5"}, "--seed"},
        {{"--stage", "1-3"}, "--stage must be STORY_ORDER"},
        {{"--stage", "1_3_2"}, "--stage must be STORY_ORDER"},
        {{"--stage", "0_3"}, "--stage must be STORY_ORDER"},
        {{"--stage", "1_"}, "--stage must be STORY_ORDER"},
        {{"--no-tutorials=1"}, "--no-tutorials takes no value"},
        {{"--push", "novalue"}, "--push"},
        {{"--push", "=v"}, "--push"},
        {{"--scene", ""}, "--scene"},
        {{"--content-dir", ""}, "--content-dir needs a folder"},
        {{"--remote-config", ""}, "--remote-config needs a URL"},
        {{"--remote-config", "ftp://host/config"}, "http://, https:// or file://"},
        {{"--remote-config", "file://config.json"}, "absolute path"},
        {{"--remote-config", "file://other-host/etc/config"}, "absolute path"},
        {{"--remote-config", "file:///tmp/a%00b"}, "%-escape"},
        {{"--remote-config", "file:///tmp/c.json?x=1"}, "no query"},
        {{"--ads-fill", "1.5"}, "--ads-fill must be a number from 0 to 1"},
        {{"--ads-fill", "-0.1"}, "--ads-fill"},
        {{"--ads-fill", "half"}, "--ads-fill"},
        {{"--ads-fill", "nan"}, "--ads-fill"},
        {{"--ads-latency", "-1"}, "--ads-latency must be seconds"},
        {{"--ads-latency", "1e9"}, "--ads-latency"},
        {{"--ads-latency", "inf"}, "--ads-latency"},
        {{"--ads-server", ""}, "--ads-server: the ad server URL must start with http://"},
        {{"--ads-server", "ftp://127.0.0.1/ads"}, "--ads-server"},
        {{"--ads-server", "http://127.0.0.1/ads?key=secret"}, "no query"},
        {{"--headless=yes"}, "takes no value"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.args));
        auto r = CommandLine::Parse(c.args);
        // Stops the test here if a bad line is accepted, since there would be no error text to
        // examine.
        ASSERT_FALSE(r.ok());
        EXPECT_NE(r.error.find(c.error), std::string::npos) << r.error;
        // Whatever the bad input was, the message has to fit on one line.
        EXPECT_EQ(r.error.find('\n'), std::string::npos);
    }
}

}  // namespace
}  // namespace qm::app
