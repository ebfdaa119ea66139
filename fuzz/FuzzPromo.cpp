// The ad settings' loader reaches the file reader through the promo behaviour, which the XML
// harnesses leave out (it downloads and shows pictures); they call the readers themselves.
#include "promo/OrbReadXML.h"

namespace dh {

void OrbReadXML::GetAdDetails() {}

} // namespace dh
