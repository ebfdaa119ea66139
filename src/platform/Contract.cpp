/*
 * Keeps the list of declared registry names and compares it with what is registered. A Contract
 * joins the list when constructed and leaves it when destroyed, so verify by default covers those
 * alive at the time of the call.
 */
#include "platform/Contract.h"

#include <algorithm>

#include "platform/World.h"

namespace dh {

namespace {
std::vector<const Contract*>& entries() {
    // Created on first use, so contracts that are static objects in other files can join whatever
    // the initialization order. The first constructor finishes after the list exists, so at exit
    // the list is destroyed after such contracts.
    static std::vector<const Contract*> list;
    return list;
}

const char* argName(ArgKind a) {
    switch (a) {
    case ArgKind::None: return "no argument";
    case ArgKind::Int: return "an int";
    case ArgKind::Float: return "a float";
    case ArgKind::Text: return "a text";
    }
    return "?";
}
} // namespace

Contract::Contract(Kind kind, const char* type, const char* name, std::type_index value, ArgKind arg)
    : kind_(kind), type_(type), name_(name), value_(value), arg_(arg) {
    // The list holds this object's address, which is why contracts cannot be copied and must
    // remove themselves.
    entries().push_back(this);
}

Contract::~Contract() {
    auto& list = entries();
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

bool OpName::call(Component* c, const OpArg& arg) const {
    return c && World::call(*c, name(), arg);
}

std::string Contract::label() const {
    return kind_ == Kind::Type ? std::string(type_) : std::string(type_) + "." + name_;
}

const std::vector<const Contract*>& Contract::all() {
    return entries();
}

std::vector<std::string> Contract::verify(const std::vector<const Contract*>& list) {
    std::vector<std::string> problems;
    for (const Contract* c : list) {
        const TypeInfo* t = Registry::instance().find(c->type_);
        if (!t) {
            problems.push_back(c->label() + ": no type " + c->type_ + " is registered");
            // Fields and operations are looked up through the type, so without it one line is
            // reported and the rest skipped.
            continue;
        }
        if (c->kind_ == Kind::Field) {
            // The C++ type must match exactly: a float field declared as int is reported.
            const FieldInfo* f = t->field(c->name_);
            if (!f)
                problems.push_back(c->label() + ": " + c->type_ + " has no field " + c->name_);
            else if (f->valueType != c->value_)
                problems.push_back(c->label() + ": the field is of another type than declared");
        } else if (c->kind_ == Kind::Op) {
            const OpInfo* o = t->op(c->name_);
            if (!o)
                problems.push_back(c->label() + ": " + c->type_ + " has no operation " + c->name_);
            else if (o->arg != c->arg_)
                problems.push_back(c->label() + ": the operation takes " + argName(o->arg) + ", declared " +
                                   argName(c->arg_));
        }
    }
    return problems;
}

} // namespace dh
