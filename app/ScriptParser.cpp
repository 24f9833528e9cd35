/*
 * Turns script text into a list of commands, one line at a time: the comment is cut, the rest
 * trimmed, and the first word looked up in a static grammar table that says how to read what
 * follows. Numbers must match the table's count and then pass the range check of their kind, so
 * code that plays the commands can index them without counting again. The first failure drops what
 * was gathered so far and leaves only the error with its line number. Nothing is kept between
 * calls but the constant tables.
 */
#include "app/ScriptParser.h"

#include <fmt/format.h>

#include <charconv>
#include <cmath>
#include <map>
#include <sstream>

namespace qm::app {

namespace {

using Kind = ScriptCommand::Kind;

// What each command takes: a number of numeric arguments, or the rest of the line as text.
struct Grammar {
    Kind kind;
    // The fewest numbers accepted; the most is this plus optionalNumbers, so 0 and 1 for
    // tap-wanted mean none or one. Not looked at when restOfLine is set.
    int numbers;
    bool restOfLine;
    const char* usage;
    int optionalNumbers = 0;  // trailing numbers that may be left out
};

// Built on the first call and kept, so references into it stay valid while parsing. A new command
// needs a row here and, if it takes numbers, a case in CheckRanges, whose default accepts whatever
// it gets.
const std::map<std::string, Grammar>& Commands() {
    static const std::map<std::string, Grammar> table = {
        {"wait", {Kind::Wait, 1, false, "wait SECONDS"}},
        {"frames", {Kind::Frames, 1, false, "frames N"}},
        {"tap", {Kind::Tap, 2, false, "tap X Y"}},
        {"down", {Kind::Down, 2, false, "down X Y"}},
        {"move", {Kind::Move, 2, false, "move X Y"}},
        {"up", {Kind::Up, 0, false, "up"}},
        {"drag", {Kind::Drag, 5, false, "drag X1 Y1 X2 Y2 SECONDS"}},
        {"pinch", {Kind::Pinch, 4, false, "pinch X Y FACTOR SECONDS"}},
        {"wheel", {Kind::Wheel, 3, false, "wheel X Y STEPS"}},
        {"key", {Kind::Key, 0, true, "key NAME"}},
        {"text", {Kind::Text, 0, true, "text STRING"}},
        {"click", {Kind::Click, 0, true, "click LABEL"}},
        {"click-if", {Kind::ClickIfShown, 0, true, "click-if LABEL"}},
        {"wait-for", {Kind::WaitFor, 0, true, "wait-for LABEL"}},
        {"tap-object", {Kind::TapObject, 0, true, "tap-object NAME"}},
        {"screenshot", {Kind::Screenshot, 0, true, "screenshot PATH"}},
        {"pause", {Kind::Pause, 0, false, "pause"}},
        {"resume", {Kind::Resume, 0, false, "resume"}},
        {"quit", {Kind::Quit, 0, false, "quit"}},
        {"tap-wanted", {Kind::TapWanted, 0, false, "tap-wanted [K]", 1}},
        {"tap-unwanted", {Kind::TapUnwanted, 0, false, "tap-unwanted"}},
    };
    return table;
}

std::string Trim(const std::string& s) {
    // "\r" counts as blank because getline splits at "\n" only and would leave it at the end of a
    // line with Windows endings.
    size_t b = s.find_first_not_of(" \t\r");
    // A line of blanks must leave here, since substr throws when it starts at npos.
    if (b == std::string::npos) return "";
    size_t e = s.find_last_not_of(" \t\r");
    return s.substr(b, e - b + 1);
}

// "#" starts a comment unless it is inside double quotes (text and labels may hold one).
std::string StripComment(const std::string& line) {
    // Each quote flips the state and there is no escape: in text "a#b" # note, the first "#" stays
    // and the second starts the comment.
    bool quoted = false;
    for (size_t i = 0; i < line.size(); ++i) {
        if (line[i] == '"') quoted = !quoted;
        if (line[i] == '#' && !quoted) return line.substr(0, i);
    }
    return line;
}

std::string Unquote(const std::string& s) {
    // Takes off one outer pair only. The size test keeps a lone quote from matching as both ends.
    // Quotes let an argument keep outer blanks, as the line was trimmed before.
    if (s.size() >= 2 && s.front() == '"' && s.back() == '"') return s.substr(1, s.size() - 2);
    return s;
}

bool ParseDouble(const std::string& text, double& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    // All of the word must be used up, so "12px" fails, and isfinite turns away "inf" and "nan",
    // which from_chars reads as numbers.
    return ec == std::errc() && ptr == end && std::isfinite(out);
}

// Bounds that keep every number exact once it becomes a frame count, a float or a pixel.
constexpr double kMaxSeconds = 86400;            // one day
constexpr double kMaxFrames = kMaxSeconds * 60;  // one day at 60 frames a second
constexpr double kMaxCoordinate = 100000;        // pixels, far beyond any screen
constexpr double kMaxFactor = 1000;
constexpr double kMaxWheelSteps = 1000;
constexpr double kMaxWanted = 3;  // the endless strip shows at most three

std::string CheckSeconds(double seconds) {
    if (seconds < 0) return "SECONDS must not be negative";
    if (seconds > kMaxSeconds) return fmt::format("SECONDS must be at most {}", kMaxSeconds);
    return "";
}

// Count must not exceed the size of n; x and y share the same limit.
std::string CheckPoints(const std::vector<double>& n, size_t count) {
    for (size_t i = 0; i < count; ++i)
        if (std::fabs(n[i]) > kMaxCoordinate)
            return fmt::format("X and Y must lie within -{0}..{0} pixels", kMaxCoordinate);
    return "";
}

// Returns "" or what is wrong with the numbers of a command.
std::string CheckRanges(Kind kind, const std::vector<double>& n) {
    // The fixed indexes below rely on Parse having checked the count of numbers first.
    switch (kind) {
        case Kind::Wait:
            return CheckSeconds(n[0]);
        case Kind::Frames:
            // The floor test rejects 2.5, which the runner's cast to an integer would otherwise
            // cut to 2.
            if (n[0] < 0 || n[0] != std::floor(n[0]) || n[0] > kMaxFrames)
                return fmt::format("N must be a whole number of frames from 0 to {}", kMaxFrames);
            break;
        case Kind::Tap:
        case Kind::Down:
        case Kind::Move:
            return CheckPoints(n, 2);
        case Kind::Drag:
            if (auto err = CheckPoints(n, 4); !err.empty()) return err;
            return CheckSeconds(n[4]);
        case Kind::Pinch:
            if (auto err = CheckPoints(n, 2); !err.empty()) return err;
            // A factor of 0 would bring both fingers onto the centre, and a negative one would
            // swap their sides.
            if (n[2] <= 0 || n[2] > kMaxFactor)
                return fmt::format("FACTOR must be positive and at most {}", kMaxFactor);
            return CheckSeconds(n[3]);
        case Kind::Wheel:
            if (auto err = CheckPoints(n, 2); !err.empty()) return err;
            if (n[2] == 0) return "STEPS must not be zero";
            if (std::fabs(n[2]) > kMaxWheelSteps)
                return fmt::format("STEPS must lie within -{0}..{0}", kMaxWheelSteps);
            break;
        case Kind::TapWanted:
            // The number is optional here, so emptiness is tested before n[0] is read.
            if (!n.empty() && (n[0] < 1 || n[0] != std::floor(n[0]) || n[0] > kMaxWanted))
                return fmt::format("K must be a whole number from 1 to {}", kMaxWanted);
            break;
        default:
            break;
    }
    return "";
}

}  // namespace

bool ScriptParser::IsKeyName(const std::string& name) {
    static const char* const named[] = {"escape", "tab", "space", "return", "backspace", "left", "right", "up", "down"};
    for (auto* n : named)
        if (name == n) return true;
    // Letters must be lower case: "a" and "7" pass, "A" and "f1" do not.
    return name.size() == 1 && ((name[0] >= 'a' && name[0] <= 'z') || (name[0] >= '0' && name[0] <= '9'));
}

ScriptParser::Result ScriptParser::Parse(const std::string& text) {
    Result r;
    std::istringstream in(text);
    std::string raw;
    // Blank and comment lines are counted too, so the number in an error matches the line in the
    // file.
    for (int lineNo = 1; std::getline(in, raw); ++lineNo) {
        auto fail = [&](const std::string& what) {
            r.error = fmt::format("script line {}: {}", lineNo, what);
            r.commands.clear();
            return r;
        };
        std::string line = Trim(StripComment(raw));
        if (line.empty()) continue;
        size_t space = line.find_first_of(" \t");
        std::string word = line.substr(0, space);
        // The npos case is kept apart because substr(npos) would throw; the word above may use
        // npos, which there means up to the end.
        std::string rest = space == std::string::npos ? "" : Trim(line.substr(space));
        auto it = Commands().find(word);
        if (it == Commands().end()) return fail(fmt::format("unknown command \"{}\"", word));
        const Grammar& g = it->second;

        ScriptCommand cmd;
        cmd.kind = g.kind;
        cmd.line = lineNo;
        if (g.restOfLine) {
            cmd.argument = Unquote(rest);
            // An empty pair of quotes counts as missing too, since the test comes after unquoting.
            if (cmd.argument.empty()) return fail(fmt::format("missing argument, expected \"{}\"", g.usage));
            if (g.kind == Kind::Key) {
                if (!IsKeyName(cmd.argument)) return fail(fmt::format("unknown key \"{}\"", cmd.argument));
            }
        } else {
            std::istringstream in(rest);
            std::vector<std::string> words;
            for (std::string w; in >> w;) words.push_back(w);
            const int given = static_cast<int>(words.size());
            // For example "drag 1 2 3 4" gives 4 words where 5 are needed and fails before any of
            // them is read as a number.
            if (given < g.numbers || given > g.numbers + g.optionalNumbers) {
                const std::string takes = g.optionalNumbers ? fmt::format("{} to {}", g.numbers, g.numbers + g.optionalNumbers)
                                                            : std::to_string(g.numbers);
                return fail(fmt::format("{} takes {} number(s), got {}: expected \"{}\"", word, takes,
                                        words.size(), g.usage));
            }
            for (auto& w : words) {
                double v = 0;
                if (!ParseDouble(w, v)) return fail(fmt::format("\"{}\" is not a number, expected \"{}\"", w, g.usage));
                cmd.numbers.push_back(v);
            }
            if (auto err = CheckRanges(g.kind, cmd.numbers); !err.empty()) return fail(err);
        }
        r.commands.push_back(std::move(cmd));
    }
    return r;
}

}  // namespace qm::app
