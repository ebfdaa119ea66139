/*
 * Turns component fields and operation arguments into and out of JSON, and keeps the catalogue of
 * component types with their fields and operations. The codecs check the JSON kind and throw
 * FieldError on a mismatch; the header's composite codecs reach the document through the jsonio
 * helpers. Types enrol during static initialisation as a name, a type and a describe function, and
 * none is described until the first lookup or listing. That call closes enrolment and builds the
 * pending types, a derived type pulling in its base through the same lookup.
 */
#include "platform/Registry.h"

#include <charconv>
#include <cmath>
#include <nlohmann/json.hpp>

namespace dh {

void FieldCodec<bool>::read(bool& v, const Json& j, RefResolver&) {
    if (!j.is_boolean()) throw FieldError("expected a bool");
    v = j.get<bool>();
}
void FieldCodec<bool>::write(const bool& v, Json& out) { out = v; }

void FieldCodec<std::int32_t>::read(std::int32_t& v, const Json& j, RefResolver&) {
    if (!j.is_number_integer()) throw FieldError("expected an integer");
    // Large unsigned values are tested before the signed conversion: 18446744073709551615 would
    // become -1 as an int64 and pass the range check below.
    if (j.is_number_unsigned() && j.get<std::uint64_t>() > INT32_MAX)
        throw FieldError("integer out of range");
    const auto x = j.get<std::int64_t>();
    if (x < INT32_MIN || x > INT32_MAX) throw FieldError("integer out of range");
    v = static_cast<std::int32_t>(x);
}
void FieldCodec<std::int32_t>::write(const std::int32_t& v, Json& out) { out = v; }

void FieldCodec<float>::read(float& v, const Json& j, RefResolver&) {
    if (!j.is_number()) throw FieldError("expected a number");
    v = j.get<float>();
}

// Floats print in their shortest form (0.2, not 0.20000000298023224), so dumps stay readable.
static Json shortFloat(float v) {
    // JSON has no number for infinity or NaN, so these become null.
    if (!std::isfinite(v)) return nullptr;
    char buf[32];
    // to_chars yields the shortest digits that identify this float; parsing them as a double gives
    // the double nearest 0.2, which dumps as 0.2. The text has no terminator, so res.ptr marks its
    // end.
    auto res = std::to_chars(buf, buf + sizeof buf, v);
    double d = 0;
    std::from_chars(buf, res.ptr, d);
    return d;
}

void FieldCodec<float>::write(const float& v, Json& out) { out = shortFloat(v); }

void FieldCodec<std::string>::read(std::string& v, const Json& j, RefResolver&) {
    if (!j.is_string()) throw FieldError("expected a text");
    v = j.get<std::string>();
}
void FieldCodec<std::string>::write(const std::string& v, Json& out) { out = v; }

// Fills n consecutive floats, so callers passing &v.x rely on the members lying side by side in
// order. A wrong length throws before anything is stored; a bad element throws after the earlier
// ones were.
static void readFloats(float* out, std::size_t n, const Json& j, const char* what) {
    if (!j.is_array() || j.size() != n) throw FieldError(std::string("expected ") + what);
    for (std::size_t i = 0; i < n; ++i) {
        if (!j[i].is_number()) throw FieldError(std::string("expected ") + what);
        out[i] = j[i].get<float>();
    }
}

void FieldCodec<Vec3>::read(Vec3& v, const Json& j, RefResolver&) { readFloats(&v.x, 3, j, "a vector [x, y, z]"); }
void FieldCodec<Vec3>::write(const Vec3& v, Json& out) {
    out = Json::array({shortFloat(v.x), shortFloat(v.y), shortFloat(v.z)});
}
void FieldCodec<Vec2>::read(Vec2& v, const Json& j, RefResolver&) { readFloats(&v.x, 2, j, "a vector [x, y]"); }
void FieldCodec<Vec2>::write(const Vec2& v, Json& out) { out = Json::array({shortFloat(v.x), shortFloat(v.y)}); }

void FieldCodec<Colour>::read(Colour& v, const Json& j, RefResolver&) {
    // Three numbers leave alpha at 1. Reading into a local array keeps v unchanged when an element
    // is refused.
    float f[4] = {1, 1, 1, 1};
    if (j.is_array() && j.size() == 3)
        readFloats(f, 3, j, "a colour [r, g, b] or [r, g, b, a]");
    else
        readFloats(f, 4, j, "a colour [r, g, b] or [r, g, b, a]");
    v = Colour{f[0], f[1], f[2], f[3]};
}
void FieldCodec<Colour>::write(const Colour& v, Json& out) {
    out = Json::array({shortFloat(v.r), shortFloat(v.g), shortFloat(v.b), shortFloat(v.a)});
}

void FieldCodec<TemplateRef>::read(TemplateRef& v, const Json& j, RefResolver&) {
    if (!j.is_string() && !j.is_null()) throw FieldError("expected a template name");
    // Null and an empty text both read as the empty reference, which is written back as null.
    v.name = j.is_null() ? "" : j.get<std::string>();
}
void FieldCodec<TemplateRef>::write(const TemplateRef& v, Json& out) {
    out = v.empty() ? Json() : Json(v.name);
}

namespace jsonio {

void readReference(const Json& j, RefResolver& r, std::function<void(SceneObject*)> bind) {
    if (j.is_null()) return bind(nullptr);
    if (!j.is_string()) throw FieldError("expected a reference (\"#id\" or a path)");
    // bind is handed over because the resolver may call it after this function has returned.
    r.resolveObject(j.get<std::string>(), std::move(bind));
}

void writePath(const SceneObject* o, Json& out) { out = o ? Json(o->path()) : Json(); }

std::size_t arraySize(const Json& j) {
    if (!j.is_array()) throw FieldError("expected an array");
    return j.size();
}
// The index is not checked here; callers stay below the length arraySize returned.
const Json& element(const Json& j, std::size_t i) { return j[i]; }
// Set even for an empty list, which would otherwise be written as null instead of [].
void makeArray(Json& out) { out = Json::array(); }
// Fill the returned element before appending again, since growth may move the elements.
Json& append(Json& out) { return out.emplace_back(); }

void forEachMember(const Json& j, const std::function<void(const std::string&, const Json&)>& each) {
    if (!j.is_object()) throw FieldError("expected a record (JSON object)");
    for (auto it = j.begin(); it != j.end(); ++it) each(it.key(), it.value());
}
void makeObject(Json& out) { out = Json::object(); }
Json& member(Json& out, const std::string& key) { return out[key]; }

} // namespace jsonio

Json FieldInfo::write(const Component& c) const {
    Json out;
    writeTo(c, out);
    return out;
}

// The first match wins, and inherits() puts base fields in front, so a base field hides a derived
// one of the same name.
const FieldInfo* TypeInfo::field(std::string_view n) const {
    for (const auto& f : fields)
        if (f.name == n) return &f;
    return nullptr;
}

const OpInfo* TypeInfo::op(std::string_view n) const {
    auto it = ops.find(std::string(n));
    return it == ops.end() ? nullptr : &it->second;
}

bool coerceArg(ArgKind kind, const OpArg& in, OpArg& out) {
    switch (kind) {
    case ArgKind::None: out = std::monostate{}; return true;
    case ArgKind::Int:
        if (auto* i = std::get_if<std::int32_t>(&in)) out = *i;
        // Out of range would not convert; refused rather than wrapped.
        else if (auto* f = std::get_if<float>(&in); f && *f >= -2147483648.0f && *f < 2147483648.0f)
            out = static_cast<std::int32_t>(*f);
        else return false;
        return true;
    case ArgKind::Float:
        if (auto* f = std::get_if<float>(&in)) out = *f;
        else if (auto* i = std::get_if<std::int32_t>(&in)) out = static_cast<float>(*i);
        else return false;
        return true;
    case ArgKind::Text:
        if (auto* s = std::get_if<std::string>(&in)) out = *s;
        else return false;
        return true;
    }
    return false;
}

OpArg argFromJson(const Json& j) {
    // Integers beyond int32 stay numbers (as floats) instead of wrapping round.
    if (j.is_number_unsigned() && j.get<std::uint64_t>() > INT32_MAX) return j.get<float>();
    if (j.is_number_integer() && j.get<std::int64_t>() >= INT32_MIN && j.get<std::int64_t>() <= INT32_MAX)
        return static_cast<std::int32_t>(j.get<std::int64_t>());
    // Reached by fractions and by integers below the int32 minimum; booleans, arrays and objects
    // fall through to no argument, like null.
    if (j.is_number()) return j.get<float>();
    if (j.is_string()) return j.get<std::string>();
    return std::monostate{};
}

Registry& Registry::instance() {
    // Created on first use, so enrolment from other files' static initialisers works in whatever
    // order they run.
    static Registry registry;
    return registry;
}

// Returns true only so that DH_REGISTER can run it as the initialiser of a static constant. The
// name is kept as a pointer and must outlive the registry.
bool Registry::enrol(const char* name, std::type_index type, Describe describe) {
    Registry& r = instance();
    if (r.finished_) throw std::logic_error(std::string("type registered after start-up: ") + name);
    r.pending_.push_back({name, type, describe});
    return true;
}

void Registry::build(std::size_t i) {
    Pending& p = pending_[i];
    if (p.built) return;
    // Describing a type can re-enter build for its base; meeting an entry still in progress means
    // the bases form a loop.
    if (p.building) throw std::logic_error(std::string("circular base types at ") + p.name);
    p.building = true;
    if (byName_.count(p.name)) throw std::logic_error(std::string("type registered twice: ") + p.name);
    auto info = std::make_unique<TypeInfo>();
    info->name = p.name;
    info->cppType = p.type;
    // Index and position in types_ match because the entry is appended before describe runs. If a
    // derived type at index 0 pulls in its base, the base gets index 1.
    info->index = types_.size();
    TypeInfo* raw = info.get();
    // Listed before describing, so a derived type's inherits<>() finds bases built on demand.
    types_.push_back(std::move(info));
    p.describe(*raw);
    // Entered in the maps only once described, so lookups never return a half-described type.
    byName_[raw->name] = raw;
    byType_[raw->cppType] = raw;
    p.built = true;
}

void Registry::finish() {
    if (finished_) return;
    // Set before building so that lookups made by describe functions do not restart the loop, and
    // so that enrol cannot grow pending_ while build holds a reference into it.
    finished_ = true;
    for (std::size_t i = 0; i < pending_.size(); ++i) build(i);
}

const TypeInfo* Registry::find(std::string_view name) {
    finish();
    auto it = byName_.find(std::string(name));
    return it == byName_.end() ? nullptr : it->second;
}

const TypeInfo* Registry::find(std::type_index type) {
    if (!finished_) finish();
    auto it = byType_.find(type);
    if (it != byType_.end()) return it->second;
    // A base type asked for while types are still being built.
    for (std::size_t i = 0; i < pending_.size(); ++i)
        if (pending_[i].type == type && !pending_[i].built) {
            build(i);
            return byType_[type];
        }
    return nullptr;
}

// Listed in build order, so each position equals the type's index.
std::vector<const TypeInfo*> Registry::all() {
    finish();
    std::vector<const TypeInfo*> out;
    for (const auto& t : types_) out.push_back(t.get());
    return out;
}

} // namespace dh
