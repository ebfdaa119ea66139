#pragma once
#include <memory>
#include <string>

#include "platform/Behaviour.h"
#include "platform/physics/Ray.h"
#include "platform/physics/RaycastHit.h"
#include "platform/render/Camera.h"
#include "promo/PictureField.h"

namespace dh {

class Texture;

// A promo popup: six icons, each with its picture and link; a touch on an icon opens its link.
class OrbPopupAd : public Behaviour {
public:
    Ref<Camera> PopupCamera;
    Ref<SceneObject> LeftIcon, RightIcon, MoreGames, LeftICon1, RightICon1, MoreGames1;
    std::string LeftURL, RightURL, thirdURL, Left1URL, Right1URL, third1URL;
    std::string PublisherName;
    std::shared_ptr<const Texture> LeftIconTexture, RightIconTexture, MoreGamesIconTexture;
    std::shared_ptr<const Texture> LeftIcon1Texture, RightIcon1Texture, MoreGamesIcon1Texture;
    Ray ray;
    RaycastHit hit;
    Vec3 touchPosition{0.0f};
    float height = 0;
    float width = 0;

    void SetPositions();
    void onStart() override;
    void onFrame() override;
};

} // namespace dh
