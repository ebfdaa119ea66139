#pragma once
#include <exception>
#include <string_view>

namespace dh {

class SceneObject;

// The promo library's own log façade. It is switched off in this game: every call discards its
// arguments, so nothing passed here is written anywhere.
class KestrelDebug {
public:
    static void Log(std::string_view) {}
    static void Log(std::string_view, const SceneObject*) {}
    static void LogError(std::string_view) {}
    static void LogError(std::string_view, const SceneObject*) {}
    static void LogException(const std::exception&) {}
    static void LogError(const std::exception&, const SceneObject*) {}
    static void LogWarning(std::string_view) {}
    static void LogWarning(std::string_view, const SceneObject*) {}
    static void print(std::string_view) {}
};

} // namespace dh
