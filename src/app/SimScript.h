#pragma once
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace dh {

class World;

// The steps of a `sim --script` file: a JSON array of {"frame": N, <one action>}. A step runs at
// the start of its frame, after input and before any onFrame.
class SimScript {
public:
    // Reads and checks the file; false with one error line.
    bool load(const std::string& path, std::string* error);
    bool parse(const std::string& label, const std::string& text, std::string* error);
    // Runs the steps of the world's current frame; false with one error line for a step that names
    // nothing live.
    bool apply(World& world, std::string* error);
    // When a replay feeds each frame's recorded input, the script's own input steps stand aside.
    void skipInputSteps() { skipInput_ = true; }
    // The script as it was read, for a recording to carry.
    const std::string& text() const { return text_; }

private:
    struct Step {
        long frame;
        std::size_t index;
        nlohmann::json action;
    };
    bool run(World& world, const Step& step, std::string* error);
    std::string label_;
    std::vector<Step> steps_;
    std::size_t next_ = 0;
    bool skipInput_ = false;
    std::string text_ = "[]";
};

} // namespace dh
