/*
 * Stores a recorded run as text and loads it back: a format line, one line of JSON header, the
 * input text, then an end mark. Loading works inwards through the format, build version, header,
 * network, prefs and input, and stops at the first failure with one message. The two functions
 * share this layout, so a change to one needs the matching change in the other.
 */
#include "app/Replay.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "app/Services.h"
#include "core/PrefsJson.h"
#include "core/BuildSettings.h"
#include "platform/InputPlayback.h"
#include "platform/OutputFile.h"
#include "platform/services/UrlOpener.h"

namespace dh {

namespace {

using Json = nlohmann::json;

// The format's number goes up whenever the header changes; older files are refused by name.
constexpr int kFormat = 2;
constexpr std::string_view kMagicWord = "dinohunt-replay ";
const std::string kMagic = std::string(kMagicWord) + std::to_string(kFormat) + "\n";
// An hour of busy input at 60 frames a second is a few megabytes.
constexpr std::uintmax_t kMaxBytes = 256u << 20;

void report(std::string* out, std::string text) {
    if (out) *out = std::move(text);
}

} // namespace

bool Replay::write(const std::filesystem::path& file, std::string* error) const {
    // Widening the float step to double loses nothing, so read() narrows it back to the very same
    // value and the frames advance alike.
    const Json header = {{"version", version},
                         {"seed", seed},
                         {"dt", static_cast<double>(dt)},
                         {"size", {width, height}},
                         {"scene", scene},
                         {"frames", frames},
                         {"prefs", prefsjson::write(prefs)},
                         {"network",
                          {{"online", online},
                           {"configUrls", configUrls},
                           {"adfill", adfill.empty() ? Json() : Json::parse(adfill, nullptr, false)}}},
                         {"script", Json::parse(script, nullptr, false)}};
    std::string text(kMagic);
    // dump() without an indent gives one line and escapes newlines inside strings, so the next
    // newline after the format line ends the header. read() depends on that.
    text += header.dump() + "\n" + input + "end\n";
    return OutputFile::write(file, text, error);
}

std::optional<Replay> Replay::read(const std::filesystem::path& file, std::string* error) {
    const std::string name = file.string();
    const auto damaged = [&](const std::string& why) {
        report(error, "replay " + name + " is damaged: " + why);
        return std::nullopt;
    };
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) {
        report(error, "replay " + name + " is not a regular file");
        return std::nullopt;
    }
    // On failure file_size gives the largest possible number, so a file whose size cannot be had
    // is refused here too.
    if (std::filesystem::file_size(file, ec) > kMaxBytes) return damaged("larger than any recording");
    std::ifstream in(file, std::ios::binary);
    std::stringstream buffer;
    buffer << in.rdbuf();
    const std::string text = buffer.str();
    if (!text.starts_with(kMagic)) {
        if (text.starts_with(kMagicWord)) {
            // For "dinohunt-replay 1" and a newline this takes "1". With no newline the length is
            // huge and substr stops at the end of the text, which is why the message cuts it to 20
            // characters.
            const std::string format = text.substr(kMagicWord.size(), text.find('\n') - kMagicWord.size());
            report(error, "replay " + name + " was recorded in replay format " + format.substr(0, 20) +
                              "; this game plays format " + std::to_string(kFormat));
        } else {
            report(error, name + " is not a dinohunt replay");
        }
        return std::nullopt;
    }
    const auto headerEnd = text.find('\n', kMagic.size());
    if (headerEnd == std::string::npos) return damaged("no header");
    const Json header = Json::parse(text.substr(kMagic.size(), headerEnd - kMagic.size()), nullptr, false);
    if (header.is_discarded() || !header.is_object()) return damaged("the header is not a JSON object");

    Replay r;
    if (!header.contains("version") || !header["version"].is_string()) return damaged("no version");
    r.version = header["version"].get<std::string>();
    // Tested before the other fields, so a header laid out by a different build is reported as a
    // version mismatch and not as damage.
    if (r.version != settings::Version) {
        report(error, "replay " + name + " was recorded by version " + r.version + "; this is version " +
                          std::string(settings::Version));
        return std::nullopt;
    }
    const Json& size = header.value("size", Json());
    // A missing key comes back as null, which fails its type test, so one condition covers absent
    // and mistyped fields. The get calls below would throw on either.
    if (!header.value("seed", Json()).is_number_unsigned() || !header.value("dt", Json()).is_number() ||
        !header.value("scene", Json()).is_string() || !header.value("frames", Json()).is_number_unsigned() ||
        !size.is_array() || size.size() != 2 || !size[0].is_number_unsigned() ||
        !size[1].is_number_unsigned() || !header.value("script", Json()).is_array())
        return damaged("the header lacks a seed, step, size, scene, frame count or script");
    const auto seed = header["seed"].get<std::uint64_t>();
    const double dt = header["dt"].get<double>();
    const auto frames = header["frames"].get<std::uint64_t>();
    // The tests run on the wide types, before the casts narrow them: a seed of 4294967296 would
    // otherwise wrap to 0.
    if (seed > UINT32_MAX || !(dt >= 1e-4 && dt <= 1) || frames > 1'000'000'000 || size[0] < 16 ||
        size[1] < 16 || size[0] > 16384 || size[1] > 16384)
        return damaged("the header's seed, step, size or frame count is out of range");
    r.seed = static_cast<std::uint32_t>(seed);
    r.dt = static_cast<float>(dt);
    r.width = size[0].get<int>();
    r.height = size[1].get<int>();
    r.scene = header["scene"].get<std::string>();
    r.frames = static_cast<long>(frames);
    r.script = header["script"].dump();
    const Json network = header.value("network", Json());
    // value() throws on anything but an object, so this has to come before the lookups.
    if (!network.is_object()) return damaged("the header lacks the network it was recorded on");
    const Json& urls = network.value("configUrls", Json());
    const Json& fill = network.value("adfill", Json());
    if (!network.value("online", Json()).is_boolean() || !urls.is_array() || urls.size() > 2 ||
        !(fill.is_null() || fill.is_object()))
        return damaged("the header lacks the network it was recorded on");
    r.online = network["online"].get<bool>();
    for (const Json& url : urls) {
        if (!url.is_string() || !UrlOpener::acceptable(url.get<std::string>()))
            return damaged("a config address that is not http or https");
        r.configUrls.push_back(url.get<std::string>());
    }
    std::string why;
    // The parsed fill is dropped: the call is here to refuse a bad spec, and the replay keeps the
    // JSON text.
    if (fill.is_object() && !parseAdFill(fill, &why)) return damaged("ad fill: " + why);
    if (fill.is_object()) r.adfill = fill.dump();
    auto prefs = prefsjson::read(header.value("prefs", Json::object()), false, &why);
    if (!prefs) return damaged(why);
    r.prefs = std::move(*prefs);

    const std::string_view rest = std::string_view(text).substr(headerEnd + 1);
    // write() puts this mark last, so a file cut off part way fails here. Its four characters are
    // then taken off again: a rest of 104 characters leaves 100 of input.
    if (!rest.ends_with("end\n")) return damaged("it is cut short");
    r.input = std::string(rest.substr(0, rest.size() - 4));
    // Parsed to check the input against the frame count; the replay keeps the text.
    if (!InputPlayback::parse(r.input, r.frames, &why)) return damaged(why);
    return r;
}

} // namespace dh
