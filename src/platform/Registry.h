#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <algorithm>
#include <nlohmann/json_fwd.hpp>
#include <stdexcept>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <variant>
#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/SceneObject.h"

namespace dh {

using Json = nlohmann::json;

// A bad field value; the loader adds the file, object and field to the message.
struct FieldError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The name of a template under assets/templates, e.g. "Prefabs/MenuAd"; instantiated by World.
struct TemplateRef {
    std::string name;
    bool empty() const { return name.empty(); }
};

// Resolves references while a field value is read: during a load they are bound once the whole
// tree exists; at run time (sim "set" steps) at once.
class RefResolver {
public:
    virtual ~RefResolver() = default;
    // Calls bind with the object the text names ("#id" or a path), or fails with FieldError.
    virtual void resolveObject(const std::string& text, std::function<void(SceneObject*)> bind) = 0;
};

// How one C++ type of field reads from and writes to JSON. Specialised below for every field kind.
template <class T, class = void> struct FieldCodec;

#define DH_FIELD_CODEC(T)                                                                                    \
    template <> struct FieldCodec<T> {                                                                       \
        static void read(T& v, const Json& j, RefResolver&);                                                 \
        static void write(const T& v, Json& out);                                                            \
    }
DH_FIELD_CODEC(bool);
DH_FIELD_CODEC(std::int32_t);
DH_FIELD_CODEC(float);
DH_FIELD_CODEC(std::string);
DH_FIELD_CODEC(Vec3);
DH_FIELD_CODEC(Vec2);
DH_FIELD_CODEC(Colour);
DH_FIELD_CODEC(TemplateRef);
#undef DH_FIELD_CODEC

// The few document operations the codecs need, so that this header, which every behaviour
// includes, only declares the JSON type.
namespace jsonio {
// A reference is null or "#id" / a path: bind gets nullptr at once for null, else the object.
void readReference(const Json& j, RefResolver& r, std::function<void(SceneObject*)> bind);
void writePath(const SceneObject* o, Json& out);
// The array's length; FieldError when j is not an array.
std::size_t arraySize(const Json& j);
const Json& element(const Json& j, std::size_t i);
void makeArray(Json& out);
Json& append(Json& out);
// Calls each with every member of an object; FieldError when j is not an object.
void forEachMember(const Json& j, const std::function<void(const std::string&, const Json&)>& each);
void makeObject(Json& out);
Json& member(Json& out, const std::string& key);
} // namespace jsonio

// References to objects, or to a component of type T on the named object.
template <class T> struct FieldCodec<Ref<T>> {
    static void read(Ref<T>& v, const Json& j, RefResolver& r) {
        Ref<T>* target = &v;
        jsonio::readReference(j, r, [target](SceneObject* o) {
            if (!o) {
                target->reset();
            } else if constexpr (std::is_same_v<T, SceneObject>) {
                *target = Ref<T>(o);
            } else {
                T* c = o->get<T>();
                if (!c) throw FieldError("object '" + o->path() + "' has no component of the field's type");
                *target = Ref<T>(c);
            }
        });
    }
    static void write(const Ref<T>& v, Json& out) {
        if constexpr (std::is_same_v<T, SceneObject>)
            jsonio::writePath(v.get(), out);
        else
            jsonio::writePath(v ? v->object() : nullptr, out);
    }
};

template <class T> struct FieldCodec<std::vector<T>> {
    static void read(std::vector<T>& v, const Json& j, RefResolver& r) {
        const std::size_t n = jsonio::arraySize(j);
        v.clear();
        v.resize(n); // sized once, so deferred reference bindings keep valid addresses
        for (std::size_t i = 0; i < n; ++i) {
            try {
                if constexpr (std::is_same_v<T, bool>) { // vector<bool> hands out proxies, not bool&
                    bool b = false;
                    FieldCodec<bool>::read(b, jsonio::element(j, i), r);
                    v[i] = b;
                } else {
                    FieldCodec<T>::read(v[i], jsonio::element(j, i), r);
                }
            } catch (const FieldError& e) {
                throw FieldError("[" + std::to_string(i) + "]: " + e.what());
            }
        }
    }
    static void write(const std::vector<T>& v, Json& out) {
        jsonio::makeArray(out);
        for (const T& x : v) FieldCodec<T>::write(x, jsonio::append(out));
    }
};

// Plain records (e.g. a level entry with an int array) declare their fields with a static
// `reflect(RecordFields<T>&)`; they read from JSON objects.
template <class T> class RecordFields {
public:
    template <class F> RecordFields& field(const char* name, F T::*member) {
        entries_.push_back({name,
                            [member](T& t, const Json& j, RefResolver& r) { FieldCodec<F>::read(t.*member, j, r); },
                            [member](const T& t, Json& out) { FieldCodec<F>::write(t.*member, out); }});
        return *this;
    }
    struct Entry {
        std::string name;
        std::function<void(T&, const Json&, RefResolver&)> read;
        std::function<void(const T&, Json&)> write;
    };
    const std::vector<Entry>& entries() const { return entries_; }

private:
    std::vector<Entry> entries_;
};

template <class T> struct FieldCodec<T, std::void_t<decltype(T::reflect(std::declval<RecordFields<T>&>()))>> {
    static const RecordFields<T>& fields() {
        static const RecordFields<T> f = [] {
            RecordFields<T> r;
            T::reflect(r);
            return r;
        }();
        return f;
    }
    static void read(T& v, const Json& j, RefResolver& r) {
        jsonio::forEachMember(j, [&](const std::string& key, const Json& value) {
            const auto& entries = fields().entries();
            auto e = std::find_if(entries.begin(), entries.end(), [&](auto& x) { return x.name == key; });
            if (e == entries.end()) throw FieldError("unknown record field '" + key + "'");
            try {
                e->read(v, value, r);
            } catch (const FieldError& err) {
                throw FieldError(key + ": " + err.what());
            }
        });
    }
    static void write(const T& v, Json& out) {
        jsonio::makeObject(out);
        for (const auto& e : fields().entries()) e.write(v, jsonio::member(out, e.name));
    }
};

// An operation's argument: none, or one int, float or text.
using OpArg = std::variant<std::monostate, std::int32_t, float, std::string>;
enum class ArgKind { None, Int, Float, Text };

struct FieldInfo {
    std::string name;
    std::function<void(Component&, const Json&, RefResolver&)> read;
    std::function<void(const Component&, Json&)> writeTo;
    // The field's C++ type, and where it lives in a component of the type: code that reaches a
    // field by name (see platform/Contract.h) uses it in place, after checking the type.
    std::type_index valueType = typeid(void);
    std::function<void*(Component&)> address;
    // The field's value as JSON (callers that hold a Json include the full header).
    Json write(const Component& c) const;
};

struct OpInfo {
    std::string name;
    ArgKind arg = ArgKind::None;
    std::function<void(Component&, const OpArg&)> call;
};

struct TypeInfo {
    std::string name;
    std::type_index cppType = typeid(void);
    std::size_t index = 0; // 0, 1, 2, ... in the order types were built
    std::function<std::unique_ptr<Component>()> make;
    std::vector<FieldInfo> fields;
    std::unordered_map<std::string, OpInfo> ops;
    bool hasFrame = false; // overrides onFrame: visited every frame
    bool hasGui = false;   // overrides onDrawGui

    const FieldInfo* field(std::string_view n) const;
    const OpInfo* op(std::string_view n) const;
};

// Converts an argument to the kind an operation takes: ints and floats convert, texts do not.
bool coerceArg(ArgKind kind, const OpArg& in, OpArg& out);
// Reads an argument from JSON (number or text); null for none.
OpArg argFromJson(const Json& j);

template <class T> class TypeBuilder;

// Every component type by name. Types register once, beside their class, with DH_REGISTER.
class Registry {
public:
    static Registry& instance();
    const TypeInfo* find(std::string_view name);
    const TypeInfo* find(std::type_index type);
    std::vector<const TypeInfo*> all();

    using Describe = void (*)(TypeInfo&);
    static bool enrol(const char* name, std::type_index type, Describe describe);

private:
    void finish();
    void build(std::size_t i);
    struct Pending {
        const char* name;
        std::type_index type;
        Describe describe;
        bool built = false;
        bool building = false;
    };
    std::vector<Pending> pending_;
    std::vector<std::unique_ptr<TypeInfo>> types_;
    std::unordered_map<std::string, TypeInfo*> byName_;
    std::unordered_map<std::type_index, TypeInfo*> byType_;
    bool finished_ = false;
};

template <class T> class TypeBuilder {
public:
    explicit TypeBuilder(TypeInfo& info) : info_(info) {}

    template <class F> TypeBuilder& field(const char* name, F T::*member) {
        info_.fields.push_back({name,
                                [member](Component& c, const Json& j, RefResolver& r) {
                                    FieldCodec<F>::read(static_cast<T&>(c).*member, j, r);
                                },
                                [member](const Component& c, Json& out) {
                                    FieldCodec<F>::write(static_cast<const T&>(c).*member, out);
                                },
                                std::type_index(typeid(F)),
                                [member](Component& c) -> void* { return &(static_cast<T&>(c).*member); }});
        return *this;
    }

    TypeBuilder& op(const char* name, void (T::*fn)()) {
        return add(name, ArgKind::None, [fn](Component& c, const OpArg&) { (static_cast<T&>(c).*fn)(); });
    }
    TypeBuilder& op(const char* name, void (T::*fn)(std::int32_t)) {
        return add(name, ArgKind::Int,
                   [fn](Component& c, const OpArg& a) { (static_cast<T&>(c).*fn)(std::get<std::int32_t>(a)); });
    }
    TypeBuilder& op(const char* name, void (T::*fn)(float)) {
        return add(name, ArgKind::Float,
                   [fn](Component& c, const OpArg& a) { (static_cast<T&>(c).*fn)(std::get<float>(a)); });
    }
    TypeBuilder& op(const char* name, void (T::*fn)(const std::string&)) {
        return add(name, ArgKind::Text,
                   [fn](Component& c, const OpArg& a) { (static_cast<T&>(c).*fn)(std::get<std::string>(a)); });
    }

    // Takes over the fields and operations of a registered base class, ahead of this type's own.
    template <class B> TypeBuilder& inherits() {
        static_assert(std::is_base_of_v<B, T>);
        const TypeInfo* base = Registry::instance().find(std::type_index(typeid(B)));
        if (!base) throw std::logic_error(info_.name + ": base type is not registered");
        info_.fields.insert(info_.fields.begin(), base->fields.begin(), base->fields.end());
        for (const auto& [n, o] : base->ops) info_.ops.emplace(n, o);
        return *this;
    }

private:
    TypeBuilder& add(const char* name, ArgKind kind, std::function<void(Component&, const OpArg&)> fn) {
        if (!info_.ops.emplace(name, OpInfo{name, kind, std::move(fn)}).second)
            throw std::logic_error(info_.name + ": operation registered twice: " + name);
        return *this;
    }
    TypeInfo& info_;
};

template <class T> void describeType(TypeInfo& info, void (*body)(TypeBuilder<T>&)) {
    info.make = [] { return std::unique_ptr<Component>(new T()); };
    info.hasFrame = !std::is_same_v<decltype(&T::onFrame), void (Component::*)()>;
    info.hasGui = !std::is_same_v<decltype(&T::onDrawGui), void (Component::*)()>;
    TypeBuilder<T> builder(info);
    body(builder);
}

} // namespace dh

// Registers component type T under its own name: DH_REGISTER(T) { t.field("x", &T::x).op("Go", &T::Go); }
#define DH_REGISTER(T)                                                                                        \
    static void dhDescribe_##T(::dh::TypeBuilder<T>& t);                                                     \
    static const bool dhEnrolled_##T = ::dh::Registry::enrol(#T, std::type_index(typeid(T)), [](::dh::TypeInfo& i) { \
        ::dh::describeType<T>(i, &dhDescribe_##T);                                                           \
    });                                                                                                       \
    static void dhDescribe_##T([[maybe_unused]] ::dh::TypeBuilder<T>& t)
