/*
 * Turns command-line words into SimOptions and refuses values and combinations that a run could
 * not honour. One pass reads each flag with its value and checks it alone; rules that involve
 * several flags wait until the pass is over, so the order of flags does not matter. The first
 * problem ends the parse with one message, and the options filled so far stay in the output
 * object. The frame count is derived from the options on request, and the parser uses the same
 * calculation for its upper limit.
 */
#include "app/SimOptions.h"

#include <charconv>
#include <cmath>
#include <set>

#include "platform/Text.h"

#include "platform/services/UrlOpener.h"

namespace dh {

// An explicit frame count wins over seconds, and with neither the run lasts ten seconds.
long SimOptions::frameCount() const {
    if (frames) return *frames;
    // Rounds up, so a started step is run whole: 1.1 seconds at a dt of 0.25 is 4.4 steps and
    // gives 5 frames. The small subtraction keeps a quotient that lands a hair above a whole
    // number from costing an extra frame. Zero seconds gives 0 frames.
    if (seconds) return static_cast<long>(std::ceil(*seconds / dt - 1e-9));
    // Rounds to nearest, as a float dt is seldom exact: the default step gives a quotient just
    // below 600 and must yield 600.
    return static_cast<long>(std::lround(10.0 / dt));
}

namespace {

constexpr float kMinDt = 1e-4f;
constexpr long kMaxFrames = 1'000'000'000;

// Succeeds only when the whole text is one number that fits T: "12x", " 12", "+12" and an empty
// text all fail. For an unsigned T a minus sign fails too, which is how --seed refuses -1.
template <class T> bool parseNumber(const std::string& text, T& out) {
    const char* end = text.data() + text.size();
    auto res = std::from_chars(text.data(), end, out);
    return res.ec == std::errc() && res.ptr == end && !text.empty();
}

// Splits at the first "=", so "A=b=c" gives the key "A" and the value "b=c". "A=" is accepted with
// an empty value; "=x" is refused for want of a key.
bool splitAssign(const std::string& text, std::string& key, std::string& value) {
    const auto eq = text.find('=');
    if (eq == std::string::npos || eq == 0) return false;
    key = text.substr(0, eq);
    value = text.substr(eq + 1);
    return true;
}

} // namespace

bool parseSimOptions(const std::vector<std::string>& args, bool forShot, SimOptions& o, std::string* error) {
    auto fail = [&](const std::string& msg) {
        if (error) *error = msg;
        return false;
    };
    // Also read after the loop, where it tells whether both --offline and --online were given;
    // o.online alone would show only the later one.
    std::set<std::string> seen;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // A flag given twice is a mistake either way; only the presets and the two config
        // addresses add up.
        if (a != "--set" && a != "--setf" && a != "--sets" && a != "--config-url" && !seen.insert(a).second)
            return fail(a + " is given twice");
        // Takes the next word whatever it looks like and moves i past it, so "--prefs --log" names
        // a file "--log" and does not switch the log on.
        auto value = [&](std::string& v) {
            if (i + 1 >= args.size()) return false;
            v = args[++i];
            return true;
        };
        std::string v, key, text;
        // Returns at once: words after it are not read and the combination checks below are
        // skipped.
        if (a == "--help" || a == "-h") {
            o.help = true;
            return true;
        } else if (a == "--scene") {
            if (!value(v) || v.empty()) return fail("--scene needs a scene name");
            o.scene = v;
        } else if (a == "--prefs") {
            if (!value(v) || v.empty()) return fail("--prefs needs a file path");
            o.prefsPath = v;
        } else if (a == "--set" || a == "--setf" || a == "--sets") {
            if (!value(v) || !splitAssign(v, key, text)) return fail(a + " needs KEY=VALUE");
            if (!isUtf8(key)) return fail(a + " " + escapeText(v) + ": the key is not UTF-8 text");
            if (a == "--set") {
                std::int32_t n;
                if (!parseNumber(text, n)) return fail("--set " + v + ": the value is not an integer");
                o.setInts.emplace_back(key, n);
            } else if (a == "--setf") {
                float f;
                // from_chars reads "inf" and "nan" as numbers, so finiteness is tested separately.
                if (!parseNumber(text, f) || !std::isfinite(f)) return fail("--setf " + v + ": the value is not a number");
                o.setFloats.emplace_back(key, f);
            } else {
                if (!isUtf8(text)) return fail("--sets " + escapeText(v) + ": the value is not UTF-8 text");
                o.setTexts.emplace_back(key, text);
            }
        } else if (a == "--seed") {
            if (!value(v) || !parseNumber(v, o.seed)) return fail("--seed needs a non-negative integer");
        } else if (a == "--dt") {
            // Written as !(dt >= min) because every comparison with NaN is false; dt < min would
            // let NaN through.
            if (!value(v) || !parseNumber(v, o.dt) || !(o.dt >= kMinDt) || o.dt > 1)
                return fail("--dt needs seconds from 0.0001 to 1");
        } else if (a == "--frames") {
            long n;
            if (!value(v) || !parseNumber(v, n) || n < 0 || n > kMaxFrames)
                return fail("--frames needs an integer from 0 to " + std::to_string(kMaxFrames));
            o.frames = n;
        } else if (a == "--seconds") {
            double s;
            // The negated comparison refuses NaN here as well, and the upper limit refuses
            // infinity.
            if (!value(v) || !parseNumber(v, s) || !(s >= 0) || s > 1e7) return fail("--seconds needs non-negative seconds");
            o.seconds = s;
        } else if (a == "--until-scene") {
            if (!value(v) || v.empty()) return fail("--until-scene needs a scene name");
            o.untilScene = v;
        } else if (a == "--script") {
            if (!value(v) || v.empty()) return fail("--script needs a file path");
            o.scriptPath = v;
        } else if (a == "--bot") {
            o.bot = true;
        } else if (a == "--levels") {
            if (!value(v) || v.empty()) return fail("--levels needs all, N or A-B");
            // Only the presence of a text is checked here; runLevels parses the range before it
            // plays anything.
            o.levels = v;
        } else if (a == "--seeds") {
            int n;
            if (!value(v) || !parseNumber(v, n) || n < 1 || n > 1000) return fail("--seeds needs a count from 1 to 1000");
            o.seeds = n;
        } else if (a == "--loadout") {
            if (!value(v) || (v != "free" && v != "all")) return fail("--loadout needs free or all");
            o.loadout = v;
        } else if (a == "--report") {
            if (!value(v) || v.empty()) return fail("--report needs a file path");
            o.reportPath = v;
        } else if (a == "--offline") {
            o.online = false;
        } else if (a == "--online") {
            o.online = true;
        } else if (a == "--config-url") {
            if (!value(v) || !UrlOpener::acceptable(v)) return fail("--config-url needs an http or https address");
            // Two is the limit because applyNetworkOptions uses just the first and the last
            // address.
            if (o.configUrls.size() == 2) return fail("--config-url goes at most twice: the document and its backup");
            o.configUrls.push_back(v);
        } else if (a == "--log") {
            o.log = true;
        } else if (a == "--dump") {
            if (!value(v) || v.empty()) return fail("--dump needs a file path or -");
            o.dumpPath = v;
        } else if (!forShot && a == "--record") {
            if (!value(v) || v.empty()) return fail("--record needs a file path");
            o.recordPath = v;
        } else if (!forShot && a == "--replay") {
            if (!value(v) || v.empty()) return fail("--replay needs a file path");
            o.replayPath = v;
        } else if (forShot && a == "--out") {
            if (!value(v) || v.empty()) return fail("--out needs a file path");
            o.out = v;
        } else if (a == "--size") {
            if (!value(v)) return fail("--size needs WxH");
            const auto sep = v.find('x');
            if (sep == std::string::npos || !parseNumber(v.substr(0, sep), o.width) ||
                !parseNumber(v.substr(sep + 1), o.height) || o.width < 16 || o.height < 16 || o.width > 8192 ||
                o.height > 8192)
                return fail("--size needs WxH between 16 and 8192");
        } else if (const ServiceArg s = readServiceOption(args, i, o.services, error); s != ServiceArg::NotMine) {
            if (s == ServiceArg::Bad) return false;
        } else {
            return fail("unknown option '" + a + "'");
        }
    }
    if (o.frames && o.seconds) return fail("give --frames or --seconds, not both");
    if (seen.count("--offline") && seen.count("--online")) return fail("give --offline or --online, not both");
    // Checked after the loop, when dt and the length are both final. 10,000,000 seconds passes its
    // own check and fits at the default step with about 600 million frames, but at a dt of 0.005
    // it needs about 2 billion and is refused.
    if (o.frameCount() > kMaxFrames)
        return fail("the run would take more than " + std::to_string(kMaxFrames) + " frames; give fewer at this --dt");
    if (o.levels && !o.bot) return fail("--levels goes with --bot");
    if ((o.seeds || o.loadout || o.reportPath) && !o.levels) return fail("--seeds, --loadout and --report go with --levels");
    // These would compete with what the recording supplies. o.online is tested for being set, so
    // --offline is refused just like --online.
    if (o.replayPath && (o.recordPath || o.bot || o.scriptPath || o.prefsPath || !o.scene.empty() || o.frames ||
                         o.seconds || !o.setInts.empty() || !o.setFloats.empty() || !o.setTexts.empty() ||
                         o.online || !o.configUrls.empty() || o.services.adfill))
        return fail("--replay plays what the recording holds; it takes only --dump, --log and --until-scene");
    return true;
}

} // namespace dh
