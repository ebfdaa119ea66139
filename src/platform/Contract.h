#pragma once
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "platform/Component.h"
#include "platform/Registry.h"
#include "platform/SceneObject.h"

namespace dh {

// A name that one folder uses to reach another folder's type, field or operation through the
// registry. Each is declared once, as an object (the game's in core/Contracts.h), and every
// declared one is checked against the registry: by a test, and at start-up in debug builds. Code
// reaches the name only through its object, so a renamed field or operation fails that check
// instead of reading a default and writing nothing.
class Contract {
public:
    enum class Kind { Type, Field, Op };

    Contract(const Contract&) = delete;
    Contract& operator=(const Contract&) = delete;
    ~Contract();

    Kind kind() const { return kind_; }
    const char* type() const { return type_; }
    // The field or operation; the type's name for a type.
    const char* name() const { return name_; }
    // Type, field or operation, as one text ("Lev10_Script.can_Attack").
    std::string label() const;

    // Every declared entry.
    static const std::vector<const Contract*>& all();
    // One line for each entry that the registry does not hold as declared; empty when all hold.
    static std::vector<std::string> verify(const std::vector<const Contract*>& entries = all());

protected:
    Contract(Kind kind, const char* type, const char* name, std::type_index value, ArgKind arg);

private:
    Kind kind_;
    const char* type_;
    const char* name_;
    std::type_index value_; // a field's C++ type
    ArgKind arg_;           // an operation's argument
};

// The field `name` of c when it is of C++ type V, else null (also for a null c).
template <class V> V* fieldOf(Component* c, std::string_view name) {
    const FieldInfo* f = c && c->type() ? c->type()->field(name) : nullptr;
    return f && f->valueType == typeid(V) ? static_cast<V*>(f->address(*c)) : nullptr;
}

// A behaviour type by name.
class TypeName : public Contract {
public:
    explicit TypeName(const char* type) : Contract(Kind::Type, type, type, typeid(void), ArgKind::None) {}
    // The first component of this type on o, or null (o may be null).
    Component* on(const SceneObject* o) const { return o ? o->getByTypeName(type()) : nullptr; }
    void enable(const SceneObject* o, bool enabled) const {
        if (Component* c = on(o)) c->setEnabled(enabled);
    }
};

// A field of C++ type V on a behaviour type.
template <class V> class FieldName : public Contract {
public:
    FieldName(const TypeName& type, const char* name) : Contract(Kind::Field, type.type(), name, typeid(V), ArgKind::None) {}
    // The field in c, or null when c is null or not of the type.
    V* in(Component* c) const { return fieldOf<V>(c, name()); }
    V get(Component* c, V fallback = V()) const {
        const V* v = in(c);
        return v ? *v : fallback;
    }
    void set(Component* c, const V& value) const {
        if (V* v = in(c)) *v = value;
    }
};

// An operation of a behaviour type, with the kind of argument it takes.
class OpName : public Contract {
public:
    OpName(const TypeName& type, const char* name, ArgKind arg = ArgKind::None)
        : Contract(Kind::Op, type.type(), name, typeid(void), arg) {}
    // Calls it on c; false when c is null or has no such operation.
    bool call(Component* c, const OpArg& arg = {}) const;
};

} // namespace dh
