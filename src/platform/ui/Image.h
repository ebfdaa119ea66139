#pragma once
#include <memory>
#include <string>

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/ui/UnitFloat.h"

namespace dh {

class Texture;

// A coloured rectangle, or a picture tinted by `colour`, in its widget's rectangle. `picture` names
// a file under assets/ (empty: plain colour); an override picture set in code (a downloaded promo
// picture) shows instead while it is set. The fill amount stays in 0..1 and, by `fillMethod`,
// shows that share of the image: "none" (all of it), "horizontal" (from the left), "vertical"
// (from the bottom) or "radial" (swept clockwise from the top). The sim dump shows it as "fill".
//   {"type": "Image", "colour": [0.8, 0.1, 0.1, 1], "fillMethod": "horizontal", "fillAmount": 1}
class Image : public Component {
public:
    enum class Fill { None, Horizontal, Vertical, Radial };

    Colour colour;
    std::string picture;
    std::string fillMethod = "none";
    float cornerRadius = 0;     // reference pixels; rounded buttons and pills
    bool blocksTouches = false; // touches on it do not reach buttons below (modal panels)

    float fillAmount() const { return fill_; }
    void setFillAmount(float amount) { fill_ = amount; }
    // The fill method; an unknown word reads as none.
    Fill fill() const;

    const std::shared_ptr<const Texture>& overridePicture() const { return override_; }
    // Null goes back to `picture`.
    void setOverridePicture(std::shared_ptr<const Texture> picture) { override_ = std::move(picture); }

    void describe(nlohmann::json& out) const override;
    std::string validate() const override;

private:
    friend struct ImageFields;
    UnitFloat fill_ = 1.0f;
    std::shared_ptr<const Texture> override_;
};

} // namespace dh
