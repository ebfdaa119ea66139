#pragma once
#include <functional>

namespace dh {

class Component;
class SceneObject;
class World;
struct FieldInfo;

using FieldVisitor = std::function<void(Component&, const FieldInfo&)>;

// Calls fn for every registered field of every component in the world (or in one tree), on active
// objects or not: how a load finds what the fields name (clips, templates) to prepare it before
// any frame needs it.
void forEachField(const World& world, const FieldVisitor& fn);
void forEachField(SceneObject& tree, const FieldVisitor& fn);

} // namespace dh
