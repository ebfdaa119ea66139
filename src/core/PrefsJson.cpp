/*
 * Turns store entries into JSON and back, checking each one on the way in. For each key, read
 * settles the type first, then converts the value by that type's rules, and gives up at the first
 * misfit, so a caller gets the full list or nothing and never a part of one. Both directions rely
 * on the same spelling of the type names.
 */
#include "core/PrefsJson.h"

#include <cmath>
#include <limits>

#include "core/KeyTable.h"

namespace dh::prefsjson {

namespace {

using Json = nlohmann::json;

void report(std::string* out, std::string text) {
    if (out) *out = std::move(text);
}

std::optional<keys::KeyType> typeNamed(const Json& name) {
    for (auto type : {keys::KeyType::Int, keys::KeyType::Float, keys::KeyType::Text})
        if (name == keys::typeName(type)) return type;
    return std::nullopt;
}

std::optional<PrefsStore::Value> checkedValue(keys::KeyType type, const Json& value) {
    switch (type) {
    case keys::KeyType::Int:
        // A number written 3.0 is a float to the parser and is refused here. The range is checked
        // in 64 bits because the cast would alter 2147483648 instead of rejecting it.
        if (value.is_number_integer()) {
            const auto v = value.get<std::int64_t>();
            if (v >= std::numeric_limits<std::int32_t>::min() &&
                v <= std::numeric_limits<std::int32_t>::max())
                return static_cast<std::int32_t>(v);
        }
        return std::nullopt;
    case keys::KeyType::Float:
        if (value.is_number()) {
            // A whole number such as 3 is accepted as a float. A double beyond float's range, such
            // as 1e300, has to be stopped before the cast, which is undefined for it.
            const double v = value.get<double>();
            if (std::isfinite(v) && std::fabs(v) <= std::numeric_limits<float>::max())
                return static_cast<float>(v);
        }
        return std::nullopt;
    case keys::KeyType::Text:
        if (value.is_string()) return value.get<std::string>();
        return std::nullopt;
    }
    return std::nullopt;
}

} // namespace

Json write(const std::vector<PrefsStore::Entry>& entries) {
    Json out = Json::object();
    for (const auto& entry : entries) {
        Json value;
        if (const auto* i = std::get_if<std::int32_t>(&entry.value))
            value = *i;
        else if (const auto* f = std::get_if<float>(&entry.value))
            value = static_cast<double>(*f);
        else
            value = std::get<std::string>(entry.value);
        out[entry.key] = {{"type", entry.type()}, {"value", value}};
    }
    return out;
}

std::optional<std::vector<PrefsStore::Entry>> read(const Json& keysJson, bool gameKeysOnly,
                                                   std::string* error) {
    if (!keysJson.is_object()) {
        report(error, "the keys are not a JSON object");
        return std::nullopt;
    }
    std::vector<PrefsStore::Entry> entries;
    for (const auto& [key, item] : keysJson.items()) {
        const auto known = keys::typeOf(key);
        if (gameKeysOnly && !known) {
            report(error, "\"" + key + "\" is not a key of the game");
            return std::nullopt;
        }
        // value() throws on anything but an object, so the shape is tested first.
        const auto type = item.is_object() ? typeNamed(item.value("type", Json())) : std::nullopt;
        // known can be dereferenced here because an unknown key has already returned under
        // gameKeysOnly. The test for a value must come before the indexing below, as indexing a
        // const object by a missing key is undefined.
        if (!type || (gameKeysOnly && *type != *known) || !item.contains("value")) {
            const std::string expected =
                gameKeysOnly ? std::string("\"").append(keys::typeName(*known)) + "\"" : "TYPE";
            report(error, "\"" + key + "\" must be {\"type\": " + expected + ", \"value\": ...}");
            return std::nullopt;
        }
        auto value = checkedValue(*type, item["value"]);
        if (!value) {
            report(error, "\"" + key + "\" holds " + item["value"].dump() + ", not a valid " +
                              std::string(keys::typeName(*type)));
            return std::nullopt;
        }
        entries.push_back({key, std::move(*value)});
    }
    return entries;
}

} // namespace dh::prefsjson
