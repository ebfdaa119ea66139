#pragma once
#include <deque>
#include <functional>
#include <string>

#include "platform/World.h"
#include "platform/services/AdFill.h"

namespace dh {

// Ad network B's client: video placements with a result callback. After initialise, a video of
// the default placement is ready some frames later (as the fill setting says, or never); a shown
// video is consumed and the next one gets ready as long again after it ends. Results are
// delivered on the main thread at the start of a frame. Every call and result is recorded for the
// sim dump as a "kind": "ad" event.
class AdNetworkB : public WorldSystem {
public:
    enum class ShowResult { Failed, Skipped, Finished };
    struct ShowOptions {
        std::function<void(ShowResult)> resultCallback;
    };
    static const char* name(ShowResult result);

    // May be called again at any time with the same values.
    void initialize(const std::string& gameId, bool testMode);
    bool isInitialized() const { return initialized_; }
    // True when a video of the default placement can be shown at once.
    bool isReady() const;
    void show(const std::string& placementId, ShowOptions options);

    void setFill(AdFill fill);
    const AdFill& fill() const { return fill_; }

    void frameStart(World& world) override;
    int order() const override { return -10; }

private:
    void refill();
    void finished(const std::string& placementId, const std::function<void(ShowResult)>& callback,
                  ShowResult result);

    AdFill fill_;
    bool initialized_ = false;
    bool showing_ = false;
    long readyFrame_ = -1; // -1: nothing coming
    std::deque<std::function<void()>> results_;
};

} // namespace dh
