#include "gameplay/KillCam.h"

#include "core/SceneNames.h"
#include "gameplay/Bullet_Script.h"
#include "platform/World.h"
#include "platform/render/Camera.h"
#include "platform/render/LineRenderer.h"
#include "platform/ui/TextLabel.h"

namespace dh {

namespace {

std::string killWord(const std::string& zone) {
    if (zone == tags::Brain) return "BRAIN SHOT";
    if (zone == tags::Heart) return "HEART SHOT";
    if (zone == tags::Lung) return "LUNG SHOT";
    return "HEADSHOT";
}

// Where the bullet stops short of its hit point (the bullet's own flight moves its end 2 units
// along the world's -z axis at its start).
constexpr Vec3 kShortOfHit{0.0f, 0.0f, -2.0f};
// The chase: this far behind the bullet, a little above and to the side.
constexpr float kBehind = 1.1f, kAbove = 0.1f, kSide = 0.08f;

} // namespace

void KillCam::onFrame() {
    SceneObject* self = object();
    SceneObject* bulletObject = self->parent();
    const Bullet_Script* bullet = bulletObject ? bulletObject->get<Bullet_Script>() : nullptr;
    if (!bullet) return;
    const Vec3 at = bulletObject->position();
    if (!started_) {
        // The first frame: the bullet has taken its end point, short of where the shot hit.
        started_ = true;
        hitPoint_ = bullet->Endpos - kShortOfHit;
        word_ = killWord(zone);
    }
    if (bullet->Once_ && !landed_) land();
    if (landed_) {
        self->lookAt(hitPoint_);
        if (world().time() - landedAt_ >= hold)
            if (auto* camera = self->get<Camera>()) camera->setEnabled(false);
        return;
    }
    const Vec3 towards = hitPoint_ - at;
    if (glm::length(towards) > 0.05f) heading_ = glm::normalize(towards);
    Vec3 side = glm::cross(Vec3(0, 1, 0), heading_);
    side = glm::length(side) > 1e-4f ? glm::normalize(side) : Vec3(1, 0, 0);
    self->setPosition(at - heading_ * kBehind + Vec3(0, kAbove, 0) + side * kSide);
    self->lookAt(at + heading_ * 1.5f);
    if (bulletObject->childCount() > 1)
        if (auto* line = bulletObject->child(1)->get<LineRenderer>())
            line->points = {at - heading_ * trailLength, at};
}

void KillCam::land() {
    landed_ = true;
    landedAt_ = world().time();
    // The flight may play in slow motion; the impact and the hold play at full speed.
    if (auto* camera = object()->get<Camera>()) camera->pace = 1;
    if (!Impact.empty()) world().instantiate(Impact.name, nullptr, hitPoint_, Quat(1.0f, 0.0f, 0.0f, 0.0f));
    if (SceneObject* word = Word.get()) {
        if (auto* label = word->get<TextLabel>()) label->text = word_;
        word->setActive(true);
    }
}

DH_REGISTER(KillCam) {
    t.field("Word", &KillCam::Word)
        .field("Impact", &KillCam::Impact)
        .field("hold", &KillCam::hold)
        .field("trailLength", &KillCam::trailLength);
}

} // namespace dh
