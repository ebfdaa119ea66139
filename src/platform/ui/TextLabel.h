#pragma once
#include <string>

#include "platform/Component.h"
#include "platform/Math.h"

namespace dh {

// A line (or lines) of text in its widget's rectangle. `fontSize` is in reference pixels, so text
// scales with its canvas. `align` is "left", "center" or "right"; `valign` "top", "middle" or
// "bottom". The sim dump shows the text as the object's "text".
//   {"type": "TextLabel", "text": "0/10", "fontSize": 32, "colour": [1, 1, 1, 1], "align": "right"}
class TextLabel : public Component {
public:
    enum class Align { Start, Centre, End };

    std::string text;
    float fontSize = 24;
    Colour colour;
    std::string align = "center";
    std::string valign = "middle";

    // Left, centre or right; an unknown word reads as centre.
    Align horizontal() const;
    // Top, middle or bottom; an unknown word reads as middle.
    Align vertical() const;

    void describe(nlohmann::json& out) const override;
    std::string validate() const override;
};

} // namespace dh
