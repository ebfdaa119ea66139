#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/Behaviour.h"

namespace dh {

// The one behaviour the fuzzers' scenes and scripts can use: a field of each kind the loader
// reads (numbers, text, vectors, references, template names) and operations with and without an
// argument.
class FuzzProbe : public Behaviour {
public:
    std::int32_t Count = 0;
    float Speed = 0;
    std::string Title;
    Vec3 Offset{0.0f};
    Ref<SceneObject> Target;
    std::vector<Ref<SceneObject>> Targets;
    TemplateRef Spawn;

    void Ping() { ++Count; }
    void Add(std::int32_t n) { Count += n % 1000; }
};

} // namespace dh
