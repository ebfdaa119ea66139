#pragma once
#include "platform/Behaviour.h"
#include "platform/Routine.h"
#include "platform/services/AdNetworkB.h"

namespace dh {

// What the four rewarded-video panels of network B share: the armed flag, the routine that waits
// until network B has a video ready and shows it once, and the steps their variants are made of.
class AdPanel : public Behaviour {
public:
    // True from the moment freecoins asks for a video until a finished result has been handled.
    bool addisp = false;

    virtual void freecoins() = 0;
    // Waits and shows without arming: the video pays only if an earlier freecoins left it armed.
    void Loadads();
    Routine ShowAdWhenReady();
    virtual void HandleAdResult(AdNetworkB::ShowResult result) = 0;

protected:
    AdNetworkB* network() const;
    void initialiseB();
    // freecoins: initialises network B (always, or only when it is not yet), arms, starts waiting.
    void askForVideo(bool alwaysInitialise);
    // HandleAdResult's first steps: false unless the result is finished and the panel armed;
    // then disarms.
    bool takeFinished(AdNetworkB::ShowResult result);
    // Panels 1 and 4: keep the object for the run and initialise network B at start; a finished
    // result pays as the ad manager's CoinsEnabled says, then initialises network B again.
    void keepAndInitialise();
    void payAsAskedThenInitialise(AdNetworkB::ShowResult result);
};

// The field and operations every panel registers.
template <class P> void describePanel(TypeBuilder<P>& t) {
    t.template field<bool>("addisp", &P::addisp);
    t.op("freecoins", &P::freecoins).op("Loadads", &P::Loadads);
}

} // namespace dh
