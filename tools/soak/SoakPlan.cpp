/*
 * Turns the soak command line into a checked plan, or into an error text and no plan.
 * ParseSoakPlan walks the arguments once: options write straight into the plan or the default
 * length, and other arguments are split into scene, script and length and held back. The held
 * stops enter the plan only after the last argument, when the default length is final. The first
 * bad argument ends the parse, so a half-filled plan never reaches the caller.
 */
#include "tools/soak/SoakPlan.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace qm::soak {

namespace {
// The whole text must be a number within lo..hi: "12x", "+5", " 5" and an empty string all fail.
// On failure out keeps its old value.
bool ParseInt(const std::string& text, int& out, int lo, int hi) {
    int v = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc{} || end != text.data() + text.size() || v < lo || v > hi) return false;
    out = v;
    return true;
}

bool ParseSeconds(const std::string& text, double& out) {
    char* end = nullptr;
    const double v = std::strtod(text.c_str(), &end);
    // strtod stops quietly at the first character it can't use, so the end check is what refuses
    // "5s". It also reads "inf" and "nan", which isfinite turns away.
    if (text.empty() || end != text.c_str() + text.size() || !std::isfinite(v) || v <= 0 || v > 86400) return false;
    out = v;
    return true;
}
}  // namespace

std::string SoakUsage() {
    return "usage: soak [--passes N] [--device WxH] [--seconds S] [--assets-dir DIR] [--data-dir DIR]\n"
           "            [--out PREFIX] SCENE[:SCRIPT][@SECONDS]...\n"
           "Opens each scene in turn, plays its script, frames paced to 60 a second of wall-clock time,\n"
           "the whole list --passes times (default 3) in one process. Writes every frame's time to\n"
           "PREFIX-frames.csv and the resident memory once a second to PREFIX-memory.csv. Developer\n"
           "scenes (DStage, DStories...) load as they stand; game screens (StorySelect, ModeSelect...)\n"
           "open through the screen manager, as the game opens them.\n";
}

bool IsDeveloperScene(const std::string& scene) {
    return scene.size() >= 2 && scene[0] == 'D' && scene[1] >= 'A' && scene[1] <= 'Z';
}

SoakPlanResult ParseSoakPlan(const std::vector<std::string>& args) {
    SoakPlan plan;
    double defaultSeconds = 60;
    struct Pending {
        std::string text;
        std::string scene, script;
        std::optional<double> seconds;
    };
    // A stop without its own length stays unset here, so "DStage --seconds 10" gives DStage 10
    // seconds although the option comes later.
    std::vector<Pending> stops;
    auto fail = [](std::string why) { return SoakPlanResult{std::nullopt, std::move(why)}; };
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a.rfind("--", 0) == 0) {
            if (i + 1 >= args.size()) return fail(a + " needs a value");
            const std::string& v = args[++i];
            if (a == "--passes") {
                if (!ParseInt(v, plan.passes, 1, 1000)) return fail("--passes must be 1..1000, got \"" + v + "\"");
            } else if (a == "--device") {
                // Splits at the first 'x': "1080x1920" gives 1080 and 1920, while "1080x19x2"
                // leaves "19x2", which ParseInt refuses.
                const size_t x = v.find('x');
                if (x == std::string::npos || !ParseInt(v.substr(0, x), plan.deviceWidth, 1, 16384) ||
                    !ParseInt(v.substr(x + 1), plan.deviceHeight, 1, 16384))
                    return fail("--device must be WIDTHxHEIGHT, got \"" + v + "\"");
            } else if (a == "--seconds") {
                if (!ParseSeconds(v, defaultSeconds)) return fail("--seconds must be a positive number, got \"" + v + "\"");
            } else if (a == "--assets-dir") {
                plan.assetsDir = v;
            } else if (a == "--data-dir") {
                plan.dataDir = v;
            } else if (a == "--out") {
                if (v.empty()) return fail("--out needs a file prefix");
                plan.out = v;
            } else {
                return fail("unknown option " + a);
            }
            continue;
        }
        Pending p{a, a, "", std::nullopt};
        // The length is cut off first, at the last '@', then the script at the first ':'.
        // "DStage:a:b@5" becomes 5 seconds, scene "DStage", script "a:b". A script name containing
        // '@' therefore needs an explicit @SECONDS after it.
        if (const size_t at = p.scene.rfind('@'); at != std::string::npos) {
            double s = 0;
            if (!ParseSeconds(p.scene.substr(at + 1), s)) return fail("bad length in \"" + a + "\"");
            p.seconds = s;
            p.scene.resize(at);
        }
        if (const size_t colon = p.scene.find(':'); colon != std::string::npos) {
            p.script = p.scene.substr(colon + 1);
            p.scene.resize(colon);
            if (p.script.empty()) return fail("no script after ':' in \"" + a + "\"");
        }
        if (p.scene.empty()) return fail("no scene name in \"" + a + "\"");
        stops.push_back(std::move(p));
    }
    if (stops.empty()) return fail("no scenes to play");
    for (const Pending& p : stops) plan.stops.push_back({p.scene, p.script, p.seconds.value_or(defaultSeconds)});
    return {std::move(plan), {}};
}

}  // namespace qm::soak
