#include "platform/JsonText.h"

#include <algorithm>

namespace dh {

namespace {

// Deepest bracket nesting outside strings; stops counting once past the limit.
int nestingDepth(std::string_view text) {
    int depth = 0, deepest = 0;
    bool inString = false, escaped = false;
    for (const char c : text) {
        if (inString) {
            if (escaped) escaped = false;
            else if (c == '\\') escaped = true;
            else if (c == '"') inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            deepest = std::max(deepest, ++depth);
            if (deepest > kMaxJsonDepth) break;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return deepest;
}

} // namespace

nlohmann::json parseJson(std::string_view text, std::string* why) {
    // Counted before parsing: the parser's own callback for this costs time in the square of an
    // array's length.
    if (nestingDepth(text) > kMaxJsonDepth) {
        if (why) *why = "nested deeper than " + std::to_string(kMaxJsonDepth) + " levels";
        return nlohmann::json(nlohmann::json::value_t::discarded);
    }
    nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded() && why) *why = "malformed JSON";
    return doc;
}

} // namespace dh
