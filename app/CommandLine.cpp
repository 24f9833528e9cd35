/*
 * Turns the argument list into an Options value or a one-line error. Parse separates each option
 * from its value, handles the four plain flags itself, and passes the other options to setters
 * looked up by name in a table. A setter checks its text and writes to Options only when the value
 * is good. The first error ends parsing, and the one check that needs two options together runs
 * after the last argument.
 */
#include "app/CommandLine.h"

#include <fmt/format.h>

#include <charconv>
#include <cmath>
#include <functional>
#include <map>

#include "sdk/HttpAdSource.h"
#include "sdk/RemoteConfigSource.h"

namespace qm::app {

namespace {

// Bounds each side given to --device, and is also printed in its error message.
constexpr int kMaxScreenSide = 16384;
// Well past the ads' own 12 s time-outs, so that slow loads can be played by hand.
constexpr double kMaxAdsLatency = 120;

// Accepts the text only if the whole of it is one number that fits T. Spaces and a leading plus
// sign are refused. The output can be written even when the result is false, as with "12px", where
// 12 is stored before the leftover is noticed, so callers should parse into a local first.
template <typename T>
bool ParseNumber(const std::string& text, T& out) {
    if (text.empty()) return false;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    // The first test catches text that is no number or is too large for T; the second catches
    // leftovers after a valid number.
    return ec == std::errc() && ptr == end;
}

template <typename F>
bool ParseFloat(const std::string& text, F& out) {
    if (!ParseNumber(text, out)) return false;
    // from_chars also reads "inf" and "nan". NaN would slip through the setters' range checks,
    // because every comparison with it is false.
    return std::isfinite(out);
}

// Keeps empty parts, so the result has at least one element and one more than the number of
// separators: "1,,3" gives "1", "" and "3". Callers rely on this to count fields, and ParseNumber
// then refuses the empty ones.
std::vector<std::string> Split(const std::string& text, char sep) {
    std::vector<std::string> parts;
    size_t start = 0;
    for (;;) {
        size_t at = text.find(sep, start);
        // For the last part the search result is npos, which makes the count huge; substr cuts it
        // to the end of the text.
        parts.push_back(text.substr(start, at - start));
        if (at == std::string::npos) return parts;
        start = at + 1;
    }
}

// Each setter returns an error message, or "" when the value is good.
using Setter = std::function<std::string(Options&, const std::string&)>;

// The output may hold a rejected number after an error, which is why --frames parses into a local
// and copies it only on success.
std::string SetPositiveInt(int64_t& out, const std::string& v, const char* what) {
    if (!ParseNumber(v, out) || out < 1) return fmt::format("{} must be a whole number of at least 1", what);
    return "";
}

const std::map<std::string, Setter>& ValueOptions() {
    // Built once, on the first call. Parse compares an iterator from one call with end() from
    // another, which is valid only because both refer to this same map.
    static const std::map<std::string, Setter> table = {
        {"--scene",
         [](Options& o, const std::string& v) -> std::string {
             if (v.empty()) return "--scene needs a scene name";
             o.scene = v;
             return "";
         }},
        {"--script", [](Options& o, const std::string& v) -> std::string {
             if (v.empty()) return "--script needs a file";
             o.script = v;
             return "";
         }},
        {"--frames", [](Options& o, const std::string& v) -> std::string {
             int64_t n = 0;
             auto err = SetPositiveInt(n, v, "--frames");
             if (err.empty()) o.frames = n;
             return err;
         }},
        {"--screenshot", [](Options& o, const std::string& v) -> std::string {
             if (v.empty()) return "--screenshot needs a file";
             o.screenshot = v;
             return "";
         }},
        {"--data-dir", [](Options& o, const std::string& v) -> std::string {
             if (v.empty()) return "--data-dir needs a folder";
             o.dataDir = v;
             return "";
         }},
        {"--assets-dir", [](Options& o, const std::string& v) -> std::string {
             if (v.empty()) return "--assets-dir needs a folder";
             o.assetsDir = v;
             return "";
         }},
        {"--content-dir", [](Options& o, const std::string& v) -> std::string {
             if (v.empty()) return "--content-dir needs a folder";
             o.contentDir = v;
             return "";
         }},
        {"--device", [](Options& o, const std::string& v) -> std::string {
             auto parts = Split(v, 'x');
             int w = 0, h = 0;
             // The size test comes first, so the parts are not indexed unless there are exactly
             // two. "1080x" does give two, but the empty second one fails to parse.
             if (parts.size() != 2 || !ParseNumber(parts[0], w) || !ParseNumber(parts[1], h) || w < 1 || h < 1 ||
                 w > kMaxScreenSide || h > kMaxScreenSide)
                 return fmt::format("--device must be WIDTHxHEIGHT in pixels (1..{}), got \"{}\"", kMaxScreenSide, v);
             o.deviceWidth = w;
             o.deviceHeight = h;
             return "";
         }},
        {"--dpi", [](Options& o, const std::string& v) -> std::string {
             float dpi = 0;
             if (!ParseFloat(v, dpi) || dpi <= 0 || dpi > 10000) return fmt::format("--dpi must be a positive number, got \"{}\"", v);
             o.dpi = dpi;
             return "";
         }},
        {"--safe-area", [](Options& o, const std::string& v) -> std::string {
             auto parts = Split(v, ',');
             int n[4] = {};
             bool good = parts.size() == 4;
             // The flag stops the loop at the first bad part, and also keeps it from starting when
             // the count is not four.
             for (size_t i = 0; good && i < 4; ++i) good = ParseNumber(parts[i], n[i]);
             // The corner may be 0, but the size must be at least 1. Whether the area fits the
             // screen is left to Parse, since --device may still follow.
             if (!good || n[0] < 0 || n[1] < 0 || n[2] < 1 || n[3] < 1)
                 return fmt::format("--safe-area must be X,Y,W,H in pixels, got \"{}\"", v);
             o.safeArea = engine::Rect{static_cast<float>(n[0]), static_cast<float>(n[1]), static_cast<float>(n[2]),
                                       static_cast<float>(n[3])};
             return "";
         }},
        {"--language", [](Options& o, const std::string& v) -> std::string {
             if (v.empty()) return "--language needs a language name";
             o.language = v;
             return "";
         }},
        {"--seed", [](Options& o, const std::string& v) -> std::string {
             uint64_t seed = 0;
             // The type is unsigned, so "-1" is refused, while 0 is an ordinary seed.
             if (!ParseNumber(v, seed)) return fmt::format("--seed must be a whole number, got \"{}\"", v);
             o.seed = seed;
             return "";
         }},
        {"--push", [](Options& o, const std::string& v) -> std::string {
             // Splits at the first '=', so "a=b=c" gives key "a" and value "b=c". The key must not
             // be empty, but the value may be.
             size_t eq = v.find('=');
             if (eq == std::string::npos || eq == 0) return fmt::format("--push must be key=value, got \"{}\"", v);
             // Repeated pushes add up in order, whereas the other options keep the last value
             // given.
             o.push.emplace_back(v.substr(0, eq), v.substr(eq + 1));
             return "";
         }},
        {"--stage", [](Options& o, const std::string& v) -> std::string {
             auto parts = Split(v, '_');
             int story = 0, order = 0;
             if (parts.size() != 2 || !ParseNumber(parts[0], story) || !ParseNumber(parts[1], order) || story < 1 ||
                 order < 1)
                 return fmt::format("--stage must be STORY_ORDER (for example 1_3), got \"{}\"", v);
             // "1_3" is stored as story 1, order 3.
             o.stage = std::make_pair(story, order);
             return "";
         }},
        {"--remote-config", [](Options& o, const std::string& v) -> std::string {
             std::string why;
             if (v.empty()) return "--remote-config needs a URL";
             // Parse serves only as a check here; the text itself is stored, and the reason for a
             // refusal goes into the message.
             if (!sdk::RemoteConfigSource::Parse(v, &why)) return fmt::format("--remote-config: {}", why);
             o.remoteConfig = v;
             return "";
         }},
        {"--ads-fill", [](Options& o, const std::string& v) -> std::string {
             double rate = 0;
             // Both ends are allowed, so 0 and 1 are valid rates.
             if (!ParseFloat(v, rate) || rate < 0 || rate > 1)
                 return fmt::format("--ads-fill must be a number from 0 to 1, got \"{}\"", v);
             o.adsFill = rate;
             return "";
         }},
        {"--ads-latency", [](Options& o, const std::string& v) -> std::string {
             double seconds = 0;
             if (!ParseFloat(v, seconds) || seconds < 0 || seconds > kMaxAdsLatency)
                 return fmt::format("--ads-latency must be seconds from 0 to {}, got \"{}\"", kMaxAdsLatency, v);
             o.adsLatency = seconds;
             return "";
         }},
        {"--ads-server", [](Options& o, const std::string& v) -> std::string {
             std::string why;
             if (!sdk::HttpAdSource::CheckServerUrl(v, &why)) return fmt::format("--ads-server: {}", why);
             o.adsServer = v;
             return "";
         }},
    };
    return table;
}

}  // namespace

CommandLine::Result CommandLine::Parse(const std::vector<std::string>& args) {
    Result r;
    // Returns a copy of the result with the error set. Options read before the error are still in
    // it, so callers must look at ok() first.
    auto fail = [&r](std::string message) {
        r.error = std::move(message);
        return r;
    };
    for (size_t i = 0; i < args.size(); ++i) {
        std::string name = args[i];
        std::optional<std::string> value;
        // Only arguments that start with "--" are split, and at the first '=', so
        // "--push=key=value" leaves "key=value" whole for the setter.
        if (size_t eq = name.find('='); name.rfind("--", 0) == 0 && eq != std::string::npos) {
            value = name.substr(eq + 1);
            name = name.substr(0, eq);
        }
        if (name == "--headless" || name == "--help" || name == "--version" || name == "--no-tutorials") {
            // The optional tells "no value" from an empty one, so even "--headless=" is refused.
            if (value) return fail(fmt::format("{} takes no value", name));
            if (name == "--headless") r.options.headless = true;
            if (name == "--no-tutorials") r.options.noTutorials = true;
            if (name == "--help") r.options.help = true;
            if (name == "--version") r.options.version = true;
            continue;
        }
        auto it = ValueOptions().find(name);
        if (it == ValueOptions().end()) {
            if (name.rfind("-", 0) == 0) return fail(fmt::format("unknown option {}", name));
            return fail(fmt::format("unexpected argument \"{}\"", name));
        }
        if (!value) {
            if (i + 1 >= args.size()) return fail(fmt::format("{} needs a value", name));
            // Takes the next argument as it stands, even if it begins with a dash, and moves the
            // index on so that it is not read again as an option.
            value = args[++i];
        }
        // An empty value, as in "--scene=", also gets this far; the setter decides whether to
        // accept it.
        if (auto err = it->second(r.options, *value); !err.empty()) return fail(err);
    }
    // Runs after the loop so that the order of --device and --safe-area does not matter. Touching
    // the edge is allowed: on a 1080x1920 screen, 0,100,1080,1820 ends exactly at 1920 and passes,
    // while a y of 101 fails.
    if (auto& sa = r.options.safeArea) {
        if (sa->x + sa->width > r.options.deviceWidth || sa->y + sa->height > r.options.deviceHeight)
            return fail(fmt::format("--safe-area must lie inside the {}x{} screen", r.options.deviceWidth,
                                    r.options.deviceHeight));
    }
    return r;
}

std::string CommandLine::Usage() {
    // The defaults and limits in this text are written by hand, so a change to a check above or to
    // a default must be repeated here.
    return "Usage: quillmoor [options]\n"
           "  --headless             no window: offscreen, fixed 1/60 s steps, as fast as possible\n"
           "  --scene NAME           first scene (default Main)\n"
           "  --script FILE          run the commands of FILE (tap, drag, key, click, screenshot, ...)\n"
           "  --frames N             stop after N frames\n"
           "  --screenshot PATH      save the last frame as PNG at exit\n"
           "  --data-dir DIR         persistent data folder\n"
           "  --assets-dir DIR       packed assets folder\n"
           "  --content-dir DIR      content sources the level editor saves into\n"
           "  --device WxH           screen size in pixels (default 1080x1920)\n"
           "  --dpi N                screen density\n"
           "  --safe-area X,Y,W,H    safe area in pixels, origin bottom-left\n"
           "  --language NAME        system language\n"
           "  --seed N               seed of every random choice (headless default 0, else fresh)\n"
           "  --push key=value       push message data (repeatable)\n"
           "  --remote-config URL    remote configuration from http(s):// or file:///path, once per launch\n"
           "  --ads-fill RATE        share of house-ad loads that fill, 0..1 (default 1)\n"
           "  --ads-latency SECONDS  how long a house-ad load takes (default 0.3)\n"
           "  --ads-server URL       ads from an ad server at http(s)://... instead of the house ads\n"
           "  --stage S_O            open the game screen on stage O of story S, locked or not\n"
           "  --no-tutorials         count every tutorial as done\n"
           "  --version              print the version\n"
           "  --help                 print this help\n";
}

}  // namespace qm::app
