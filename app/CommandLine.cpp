/*
 * Turns the program's arguments into AppOptions, or into one line saying what was wrong. Parse
 * looks each argument up in the table built by flags(), works out where its value comes from and
 * hands it to that row's apply function, which checks the value and stores it. Rules that involve
 * two flags are tested after the loop, when all arguments have been read. The first problem ends
 * the parse.
 */
#include "app/CommandLine.h"

#include <cctype>
#include <charconv>
#include <cstdlib>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

namespace app {

namespace {

// Accepts a number only when the whole text is one: "12x", "+5", " 5" and an empty text all give
// nullopt, as does a value too large for T.
template <class T>
std::optional<T> parseNumber(std::string_view text) {
    T value{};
#ifndef __cpp_lib_to_chars
    // The browser compiler's library reads only integers with from_chars: fractions go through strtod.
    if constexpr (std::is_floating_point_v<T>) {
        // strtod would skip leading blanks and take a plus sign, which from_chars refuses; turning
        // them away here keeps both branches alike on these points.
        if (text.empty() || text.front() == '+' || std::isspace(static_cast<unsigned char>(text.front()))) return std::nullopt;
        // strtod needs a terminating zero, which a string_view does not promise.
        std::string copy(text);
        char* end = nullptr;
        value = static_cast<T>(std::strtod(copy.c_str(), &end));
        if (end != copy.c_str() + copy.size()) return std::nullopt;
        return value;
    } else
#endif
    {
        // from_chars takes a minus sign only for signed types, so "-1" fails for the unsigned
        // seed.
        auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
        if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
        return value;
    }
}

// "540x960" → {540, 960}; each side from 1 to k_LargestWindowSide pixels.
std::optional<glm::ivec2> parseSize(std::string_view text) {
    // The split is at the first x: "540x960x2" leaves "960x2" as the height, which parseNumber
    // refuses.
    auto x = text.find('x');
    if (x == std::string_view::npos) return std::nullopt;
    auto w = parseNumber<int>(text.substr(0, x));
    auto h = parseNumber<int>(text.substr(x + 1));
    constexpr int kLargest = CommandLine::k_LargestWindowSide;
    if (!w || !h || *w < 1 || *h < 1 || *w > kLargest || *h > kLargest) return std::nullopt;
    return glm::ivec2(*w, *h);
}

// One row of the option table. Parse only tests whether the value placeholder is empty, so that
// field decides whether the flag consumes a value.
struct Flag {
    std::string_view name;
    std::string_view value;  // empty: a switch without a value
    // Applies the value; false when it is not acceptable.
    std::function<bool(AppOptions&, std::string_view)> apply;
    // Completes the message "--flag needs ..."; it stays empty for switches, whose apply functions
    // return true and so never lead to that message.
    std::string_view expected;
};

// The table is built on the first call and lives until the program ends, so the row pointers Parse
// takes stay valid.
const std::vector<Flag>& flags() {
    static const std::vector<Flag> list = {
        {"--headless", "", [](AppOptions& o, std::string_view) { return o.headless = true; }, ""},
        {"--frames", "N",
         [](AppOptions& o, std::string_view v) {
             auto n = parseNumber<int>(v);
             if (!n || *n < 0) return false;
             o.frames = *n;
             return true;
         },
         "a whole number of frames, 0 or more"},
        {"--autoplay", "N",
         [](AppOptions& o, std::string_view v) {
             auto n = parseNumber<int>(v);
             if (!n || *n < 1) return false;
             o.autoplayLevels = *n;
             return true;
         },
         "a whole number of levels, 1 or more"},
        {"--careless", "RATE",
         [](AppOptions& o, std::string_view v) {
             auto rate = parseNumber<double>(v);
             // Written as a negated range test so that "nan", which parses as a double, is refused
             // too: both comparisons are false for it.
             if (!rate || !(*rate >= 0.0 && *rate <= 1.0)) return false;
             o.carelessRate = *rate;
             return true;
         },
         "a rate from 0 to 1"},
        {"--hints", "", [](AppOptions& o, std::string_view) { return o.autoplayHints = true; }, ""},
        {"--screenshot", "FILE",
         [](AppOptions& o, std::string_view v) {
             o.screenshotFile = std::string(v);
             // An empty name, as in "--screenshot=", is refused. The option has been overwritten
             // by then, but Parse reports the failure and leaves ok false.
             return !v.empty();
         },
         "a file name"},
        {"--window", "WxH",
         [](AppOptions& o, std::string_view v) {
             auto size = parseSize(v);
             // A refused size leaves the earlier window size in place.
             if (size) o.windowSize = *size;
             return size.has_value();
         },
         "a size such as 540x960, each side 1 to 8192 pixels"},
        {"--data-dir", "DIR",
         [](AppOptions& o, std::string_view v) {
             o.dataDir = std::string(v);
             return !v.empty();
         },
         "a folder"},
        {"--content", "DIR",
         [](AppOptions& o, std::string_view v) {
             o.contentDir = std::string(v);
             return !v.empty();
         },
         "a folder"},
        {"--seed", "N",
         [](AppOptions& o, std::string_view v) {
             auto n = parseNumber<std::uint64_t>(v);
             if (n) o.seed = *n;
             return n.has_value();
         },
         "a whole number, 0 or more"},
        {"--frame-stats", "", [](AppOptions& o, std::string_view) { return o.frameStats = true; }, ""},
        {"--kill-at-frame", "N",
         [](AppOptions& o, std::string_view v) {
             auto n = parseNumber<int>(v);
             if (!n || *n < 0) return false;
             o.killAtFrame = *n;
             return true;
         },
         "a whole number of frames, 0 or more"},
        {"--check-content", "", [](AppOptions& o, std::string_view) { return o.checkContent = true; }, ""},
        {"--help", "", [](AppOptions& o, std::string_view) { return o.help = true; }, ""},
    };
    return list;
}

}  // namespace

// On failure the returned options still hold whatever the flags before the faulty one set, so a
// caller must look at ok before using them.
CommandLine::Result CommandLine::Parse(const std::vector<std::string>& args) {
    Result result;
    // Returns a copy of the result with the message filled in; ok is still false because it is set
    // only at the very end.
    auto fail = [&](std::string message) {
        result.error = std::move(message);
        return result;
    };
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string_view arg = args[i];
        std::string_view name = arg;
        std::optional<std::string_view> inlineValue;
        // Only arguments starting with two dashes are split, and at the first equals sign:
        // "--data-dir=a=b" gives the value "a=b".
        if (auto eq = arg.find('='); arg.starts_with("--") && eq != std::string_view::npos) {
            name = arg.substr(0, eq);
            inlineValue = arg.substr(eq + 1);
        }
        const Flag* flag = nullptr;
        for (const Flag& f : flags())
            if (f.name == name) flag = &f;
        // Names must match a row exactly, with no abbreviations. The message for an unknown option
        // leaves out any inline value.
        if (!flag) return fail(arg.starts_with("-") ? "unknown option " + std::string(name) : "unexpected argument " + std::string(arg));

        std::string_view value;
        if (flag->value.empty()) {
            // This also refuses "--headless=", since an inline value that is empty is still
            // present.
            if (inlineValue) return fail(std::string(name) + " takes no value");
        } else if (inlineValue) {
            value = *inlineValue;
        } else {
            if (i + 1 >= args.size()) return fail(std::string(name) + " needs " + std::string(flag->expected));
            // The next argument is taken whatever it looks like, so "--data-dir --hints" makes
            // "--hints" the folder. Advancing i keeps the loop from reading it again as a flag.
            value = args[++i];
        }
        if (!flag->apply(result.options, value))
            return fail(std::string(name) + " needs " + std::string(flag->expected) + ", not \"" + std::string(value) + "\"");
    }
    // Tested after the loop so that the order of the flags does not matter: --careless may come
    // before --autoplay.
    if (result.options.carelessRate && !result.options.autoplayLevels) return fail("--careless needs --autoplay N");
    if (result.options.autoplayHints && !result.options.autoplayLevels) return fail("--hints needs --autoplay N");
    // A headless run renders nothing, so there is no frame to write.
    if (result.options.headless && !result.options.screenshotFile.empty()) return fail("--screenshot needs a window; it cannot be used with --headless");
    result.ok = true;
    return result;
}

// This text is written by hand apart from the table in flags(), so a new flag needs a line in
// both.
std::string CommandLine::Usage() {
    return "usage: tidytown [options]\n"
           "  --headless            no window; fixed 1/60 s frames, as fast as the CPU allows\n"
           "  --frames N            stop after N frames\n"
           "  --autoplay N          the built-in player plays until N levels are won\n"
           "  --careless RATE       the player makes a person's mistakes at RATE (0 to 1) and retries lost levels\n"
           "  --hints               with --autoplay: the player only publishes each move's press and\n"
           "                        release to the web page; the page's real touches make the moves\n"
           "  --screenshot FILE     write the last rendered frame as PNG when the run ends (windowed)\n"
           "  --window WxH          window size in pixels (default 540x960)\n"
           "  --data-dir DIR        where the preference store lives (default: the platform's folder)\n"
           "  --content DIR         content root (default: the installed content)\n"
           "  --seed N              seed the random source\n"
           "  --frame-stats         print min/median/p99/max CPU time of a frame when the run ends\n"
           "  --kill-at-frame N     crash test: the process kills itself (SIGKILL) as frame N begins\n"
           "  --check-content       load every content file, run the authoring checks, report, exit\n"
           "  --help                print this text\n";
}

}  // namespace app
