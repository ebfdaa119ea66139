/*
 * Turns the difference between two input states into one line of text and back. diff writes a
 * field for each part that changed, led by a tag letter: a for one axis, H and P for the whole
 * held and pressed lists, L for the look, T for all touches, B for Back. apply reads such a line
 * and overwrites the same parts of a state, so lines only make sense applied in the order they
 * were written, starting from the state diff first compared with. Names are escaped and floats are
 * hexadecimal, so the separators never occur inside a value.
 */
#include "platform/InputCodec.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <map>

namespace dh::inputcodec {

namespace {

// Input names are identifiers, but a name is escaped anyway so no name can break a line apart.
bool plain(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == '.';
}

void putName(std::string& out, std::string_view name) {
    static const char* hex = "0123456789abcdef";
    for (char c : name) {
        if (plain(c)) {
            out += c;
        } else {
            out += '%';
            // Two hex digits, high half first: a space (0x20) becomes %20, which getName turns
            // back.
            out += hex[static_cast<unsigned char>(c) >> 4];
            out += hex[static_cast<unsigned char>(c) & 15];
        }
    }
}

std::optional<std::string> getName(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (plain(text[i])) {
            out += text[i];
        } else if (text[i] == '%' && i + 2 < text.size()) {
            unsigned v = 0;
            const auto r = std::from_chars(text.data() + i + 1, text.data() + i + 3, v, 16);
            // Both digits must be used up: from_chars would stop after one in %4z and still report
            // success.
            if (r.ec != std::errc() || r.ptr != text.data() + i + 3) return std::nullopt;
            out += static_cast<char>(v);
            i += 2;
        } else {
            return std::nullopt;
        }
    }
    // An empty name is refused, so a stray comma in a list or an axis field without a name makes
    // the line fail.
    if (out.empty()) return std::nullopt;
    return out;
}

void putFloat(std::string& out, float v) {
    char buf[32];
    const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::hex);
    out.append(buf, r.ptr);
}

bool getFloat(std::string_view text, float& v) {
    const auto r = std::from_chars(text.data(), text.data() + text.size(), v, std::chars_format::hex);
    // from_chars also accepts inf and nan, so finiteness is checked apart; leftover characters
    // fail too.
    return r.ec == std::errc() && r.ptr == text.data() + text.size() && std::isfinite(v);
}

bool getInt(std::string_view text, int& v) {
    const auto r = std::from_chars(text.data(), text.data() + text.size(), v);
    return r.ec == std::errc() && r.ptr == text.data() + text.size();
}

void putList(std::string& out, char tag, const std::vector<std::string>& names) {
    out += tag;
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (i) out += ',';
        putName(out, names[i]);
    }
}

bool getList(std::string_view text, std::vector<std::string>& names) {
    names.clear();
    while (!text.empty()) {
        const auto comma = text.find(',');
        auto name = getName(text.substr(0, comma));
        if (!name) return false;
        names.push_back(std::move(*name));
        if (comma == std::string_view::npos) break;
        text.remove_prefix(comma + 1);
        // A comma with nothing after it would otherwise end the loop as if the list were complete.
        if (text.empty()) return false;
    }
    // Input::state sorts its lists, and states are compared element by element, so an unsorted
    // list is refused.
    return std::is_sorted(names.begin(), names.end());
}

// Splits at every `sep`, refusing empty pieces.
std::vector<std::string_view> split(std::string_view text, char sep) {
    std::vector<std::string_view> parts;
    while (true) {
        const auto at = text.find(sep);
        parts.push_back(text.substr(0, at));
        if (at == std::string_view::npos) break;
        text.remove_prefix(at + 1);
    }
    return parts;
}

} // namespace

std::string diff(const Input::State& prev, const Input::State& next) {
    std::string out;
    const auto field = [&out]() -> std::string& {
        if (!out.empty()) out += ' ';
        return out;
    };
    // Axes of prev not yet matched; what is left after the loop has vanished from next and is
    // written with a '!'. The keys are views into prev, which outlives the map.
    std::map<std::string_view, float> before;
    for (const auto& [name, value] : prev.axes)
        before.emplace(name, value);
    for (const auto& [name, value] : next.axes) {
        const auto it = before.find(name);
        // Compared bit for bit: -0 and 0 differ for whoever divides by them.
        if (it != before.end() && std::signbit(it->second) == std::signbit(value) && it->second == value) {
            before.erase(it);
            continue;
        }
        if (it != before.end()) before.erase(it);
        std::string& f = field();
        f += 'a';
        putName(f, name);
        f += '=';
        putFloat(f, value);
    }
    for (const auto& [name, value] : before) {
        std::string& f = field();
        f += 'a';
        putName(f, name);
        f += '!';
    }
    // A changed list is written whole; one that became empty is the bare tag H, which getList
    // reads as no names.
    if (prev.held != next.held) putList(field(), 'H', next.held);
    if (prev.pressed != next.pressed) putList(field(), 'P', next.pressed);
    if (prev.look != next.look) {
        std::string& f = field();
        f += 'L';
        putFloat(f, next.look.x);
        f += ',';
        putFloat(f, next.look.y);
    }
    if (prev.touches != next.touches) {
        std::string& f = field();
        f += 'T';
        for (std::size_t i = 0; i < next.touches.size(); ++i) {
            const Touch& t = next.touches[i];
            if (i) f += ';';
            f += std::to_string(t.id) + ':';
            putFloat(f, t.position.x);
            f += ':';
            putFloat(f, t.position.y);
            f += ':' + std::to_string(static_cast<int>(t.phase));
        }
    }
    if (prev.back != next.back) field() += next.back ? "B1" : "B0";
    return out;
}

// Fields are applied as they are read, so after a false return the state may hold part of the
// line.
bool apply(std::string_view fields, Input::State& state) {
    for (std::string_view f : split(fields, ' ')) {
        // split yields an empty piece for empty text and for a doubled space, so both fail here.
        if (f.empty()) return false;
        const char tag = f[0];
        f.remove_prefix(1);
        if (tag == 'a') {
            const auto op = f.find_first_of("=!");
            if (op == std::string_view::npos) return false;
            auto name = getName(f.substr(0, op));
            if (!name) return false;
            auto it = std::find_if(state.axes.begin(), state.axes.end(),
                                   [&](const auto& a) { return a.first == *name; });
            if (f[op] == '!') {
                // Removing an axis the state lacks means the line does not belong after this
                // state.
                if (it == state.axes.end() || op + 1 != f.size()) return false;
                state.axes.erase(it);
                continue;
            }
            float v = 0;
            if (!getFloat(f.substr(op + 1), v)) return false;
            if (it != state.axes.end()) {
                it->second = v;
            } else {
                state.axes.emplace_back(std::move(*name), v);
                // A new axis goes in at the back, so the name order must be restored for
                // comparisons with Input::state to hold.
                std::sort(state.axes.begin(), state.axes.end());
            }
        } else if (tag == 'H') {
            if (!getList(f, state.held)) return false;
        } else if (tag == 'P') {
            if (!getList(f, state.pressed)) return false;
        } else if (tag == 'L') {
            const auto parts = split(f, ',');
            if (parts.size() != 2 || !getFloat(parts[0], state.look.x) || !getFloat(parts[1], state.look.y))
                return false;
        } else if (tag == 'T') {
            state.touches.clear();
            // A bare T means no touches are left; split would turn it into one empty piece, which
            // would fail below.
            if (f.empty()) continue;
            for (std::string_view t : split(f, ';')) {
                const auto parts = split(t, ':');
                Touch touch;
                int phase = 0;
                // The phase is range-checked before the cast: it is written as a number, 0 for
                // Began to 3 for Ended.
                if (parts.size() != 4 || !getInt(parts[0], touch.id) ||
                    !getFloat(parts[1], touch.position.x) || !getFloat(parts[2], touch.position.y) ||
                    !getInt(parts[3], phase) || phase < 0 || phase > static_cast<int>(Touch::Phase::Ended))
                    return false;
                touch.phase = static_cast<Touch::Phase>(phase);
                state.touches.push_back(touch);
            }
        } else if (tag == 'B') {
            if (f != "0" && f != "1") return false;
            state.back = f == "1";
        } else {
            return false;
        }
    }
    return true;
}

} // namespace dh::inputcodec
