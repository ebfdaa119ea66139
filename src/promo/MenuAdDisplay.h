#pragma once
#include <string>

#include "platform/Behaviour.h"
#include "platform/Routine.h"

namespace dh {

// The main menu's promo panel: shows the downloaded menu ad picture (or the fallback `img`) and
// opens the promoted game's link when touched.
class MenuAdDisplay : public Behaviour {
public:
    std::string textureurl;
    std::string gameurl;
    std::string img; // a picture file under assets/; empty: the panel's own look stays
    Ref<SceneObject> Menuads;
    Ref<SceneObject> closebutton;
    Ref<SceneObject> bg;
    // The panel's own card (title, a line, a pill), shown once the panel shows but has no picture
    // to show: no download (yet) and no `img`.
    Ref<SceneObject> card;

    void onCreate() override;
    void onStart() override;

    Routine SoFast();
    // Starts SoFast; what a call by the name "SoFast" runs.
    void StartSoFast();
    void enableimage();
    void urlredirect();
    void MenuAdclose();

private:
    void showPictures(bool shown);
    void showCardIfBare();
};

} // namespace dh
