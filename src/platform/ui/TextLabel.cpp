/*
 * Turns a label's alignment words into enum values, puts its text in the dump, and binds its
 * fields by name. The words stay plain strings: validate names a bad one, while horizontal and
 * vertical quietly fall back to the middle.
 */
#include "platform/ui/TextLabel.h"

#include <nlohmann/json.hpp>

#include "platform/Registry.h"

namespace dh {

TextLabel::Align TextLabel::horizontal() const {
    if (align == "left") return Align::Start;
    if (align == "right") return Align::End;
    return Align::Centre;
}

TextLabel::Align TextLabel::vertical() const {
    if (valign == "top") return Align::Start;
    if (valign == "bottom") return Align::End;
    return Align::Centre;
}

void TextLabel::describe(nlohmann::json& out) const {
    out["text"] = text;
}

std::string TextLabel::validate() const {
    if (align != "left" && align != "center" && align != "right")
        return "align: expected \"left\", \"center\" or \"right\", not '" + align + "'";
    if (valign != "top" && valign != "middle" && valign != "bottom")
        return "valign: expected \"top\", \"middle\" or \"bottom\", not '" + valign + "'";
    // Written as a negated test so that NaN is refused along with zero and negatives.
    if (!(fontSize > 0)) return "fontSize: expected above 0";
    return {};
}

DH_REGISTER(TextLabel) {
    t.field("text", &TextLabel::text)
        .field("fontSize", &TextLabel::fontSize)
        .field("colour", &TextLabel::colour)
        .field("align", &TextLabel::align)
        .field("valign", &TextLabel::valign);
}

} // namespace dh
