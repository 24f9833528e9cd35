// bake: builds the packed game content, or checks a baked folder.
#include <charconv>
#include <cstdlib>
#include <iostream>
#include <string>

#include "tools/bake/BakeError.h"
#include "tools/bake/Baker.h"
#include "tools/bake/Verifier.h"

namespace {

constexpr const char* kUsage =
    "usage: bake --out DIR [--seed N] [--assets DIR] [--art DIR] [--stories N] [--stages N] [--scale F] [--threads N]\n"
    "       bake --verify DIR\n";

// Parses the whole text or throws. from_chars stops at the first character that does not fit, so
// "12x" leaves end short of the text and is refused, as are leading spaces and numbers out of
// range for the type. A minus sign is refused for unsigned types such as the seed.
template <typename T>
T Number(const std::string& option, const std::string& text) {
    T value{};
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size())
        throw bake::BakeError("bad value \"" + text + "\" for " + option);
    return value;
}

}  // namespace

int main(int argc, char** argv) {
    try {
        bake::BakeConfig config;
        std::string verify;
        for (int i = 1; i < argc; ++i) {
            std::string arg = argv[i];
            if (arg == "--help") {
                std::cout << kUsage;
                return 0;
            }
            // Every option except --help takes a value, so this is tested before the name is
            // looked at: an unknown option at the very end is reported as missing its value.
            if (i + 1 >= argc) throw bake::BakeError("missing value for " + arg + "\n" + kUsage);
            std::string value = argv[++i];
            if (arg == "--out") config.out = value;
            else if (arg == "--verify") verify = value;
            else if (arg == "--seed") config.seed = Number<uint64_t>(arg, value);
            else if (arg == "--assets") config.assets = value;
            else if (arg == "--art") config.art = value;
            else if (arg == "--stories") config.stories = Number<int>(arg, value);
            else if (arg == "--stages") config.stagesPerStory = Number<int>(arg, value);
            else if (arg == "--scale") config.scale = Number<double>(arg, value);
            else if (arg == "--threads") config.threads = Number<int>(arg, value);
            else throw bake::BakeError("unknown option " + arg + "\n" + kUsage);
        }
        // Verifying takes precedence: with both --verify and --out given, nothing is baked.
        if (!verify.empty()) {
            bake::Verifier verifier(verify);
            auto problems = verifier.Run();
            // Problems go to standard output as the result of the check, while errors that stop
            // the program go to standard error. Both end with exit code 1, so a script can rely on
            // 0 meaning success.
            for (auto& p : problems) std::cout << "verify: " << p << "\n";
            if (!problems.empty()) {
                std::cout << "verify: " << problems.size() << " problem(s) in " << verify << "\n";
                return 1;
            }
            std::cout << verifier.Summary() << "\n";
            return 0;
        }
        if (config.out.empty()) throw bake::BakeError(std::string("no --out or --verify given\n") + kUsage);
        bake::Baker(config, std::cout).Run();
        return 0;
    } catch (const std::exception& e) {
        std::cerr << "bake: error: " << e.what() << "\n";
        return 1;
    }
}
