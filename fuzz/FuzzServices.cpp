// The script's ad and network steps without the ad clients: the fill is read by the real parser
// (what the fuzzer is after), and there is no network to hand it to.
#include "app/Services.h"
#include "platform/services/AdFill.h"

namespace dh {

std::optional<AdFill> parseAdFill(const nlohmann::json& spec, std::string* error) {
    return AdFill::parse(spec, {"Highest", "High", "Med", "Mid", "Low", "rewarded"}, error);
}

void setAdFill(World&, const AdFill&) {}

} // namespace dh
