#include "platform/window/Window.h"

#include <SDL.h>
#include <algorithm>
#include <atomic>
#include <cmath>
#include <optional>
#include <string>
#include <utility>

#include "platform/FixedStep.h"
#include "platform/Log.h"
#include "platform/PoseInterpolation.h"
#include "platform/World.h"
#include "platform/render/Camera.h"
#include "platform/render/GlRenderer.h"
#include "platform/services/AppLifetime.h"
#include "platform/render/Gui.h"
#include "platform/ui/UiSystem.h"
#include "platform/window/GamepadPump.h"
#include "platform/window/InputPump.h"
#include "platform/window/OnScreenControls.h"

namespace dh {

namespace {
std::atomic<bool> quitAsked{false};
}

std::unique_ptr<Window> Window::open(const Options& options, std::string* error) {
    std::unique_ptr<Window> w(new Window());
    w->options_ = options;
    const bool known = options.launched != std::chrono::steady_clock::time_point{};
    w->openedAt_ = known ? options.launched : std::chrono::steady_clock::now();
    w->context_ = GlContext::open(options.window, error);
    if (!w->context_) return nullptr;
    if (options.vsync && !w->context_->setVsync(true))
        Log::line("window: no vsync; the frame cap paces the loop");
    std::string why;
    w->renderer_ = GlRenderer::create(&why, options.programCache);
    if (!w->renderer_) {
        if (error) *error = "shaders: " + why;
        return nullptr;
    }
    Log::line("window: " + w->context_->describe());
    return w;
}

Window::~Window() = default;

void Window::quit() {
    quitAsked = true;
}

long Window::run(World& world) {
    quitAsked = false;
    // The window may have been opened on another thread.
    context_->makeCurrent();
    InputPump pump(world.input());
    // Game controllers are looked for once the first picture is up (SDL reads its controller
    // database then); pads already plugged in announce themselves at the next poll.
    std::optional<GamepadPump> pads;
    // A click on the touch controls or on a UI widget is a touch there, not a look or a shot.
    pump.claims = [&world](Vec2 p) {
        const OnScreenControls* c = world.findFirst<OnScreenControls>();
        if (c && c->isActiveAndEnabled() && c->hits(p)) return true;
        const auto* ui = world.system<UiSystem>();
        return ui && ui->hitTest(p) != nullptr;
    };
    const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    FixedStep stepper(options_.step);
    PoseInterpolation poses;
    Uint64 last = SDL_GetPerformanceCounter();
    long drawn = 0;
    bool minimised = false;
    simulated_ = 0;
    while (!quitAsked) {
        const Uint64 now = SDL_GetPerformanceCounter();
        const double elapsed =
            options_.fakeFps > 0 ? 1.0 / options_.fakeFps : static_cast<double>(now - last) / frequency;
        last = now;

        const Vec2 drawable = context_->drawableSize();
        pump.setScale(context_->windowSize(), drawable);
        Gui::setScreenSize(drawable);
        if (auto* ui = world.system<UiSystem>()) ui->setScreenSize(drawable);
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            if (e.type == SDL_KEYDOWN && !e.key.repeat && options_.onKey) options_.onKey(e.key.keysym.sym);
            pump.handle(e);
            if (pads) pads->handle(e);
            if (e.type == SDL_WINDOWEVENT) {
                if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST && pads) pads->releaseAll();
                if (e.window.event == SDL_WINDOWEVENT_MINIMIZED) minimised = true;
                if (e.window.event == SDL_WINDOWEVENT_RESTORED || e.window.event == SDL_WINDOWEVENT_SHOWN)
                    minimised = false;
            }
        }
        if (pump.quitRequested()) break;
        // Events since the last picture reach the next world frame; held keys and sticks turn
        // the view by the step in each frame.
        // The top camera may ask for slow motion (the bullet camera): fewer frames per second,
        // the same frames.
        stepper.advance(world, elapsed * speed_ * Camera::paceOf(world), [&] {
            poses.remember(world);
            pump.endFrame(stepper.step());
            if (pads) pads->endFrame(stepper.step());
            if (OnScreenControls* c = world.findFirst<OnScreenControls>(); c && c->isActiveAndEnabled())
                c->feed();
            if (options_.afterInput) options_.afterInput(world);
            if (speed_ == 0) stepper.dropDue();
        });
        simulated_ = stepper.simulated();

        if (!minimised) {
            const std::size_t worldCommands = Gui::commands().size();
            if (options_.overlay) options_.overlay();
            // The picture lags the world by up to a step: it shows the poses the carried-over part
            // of a step from the frame before the last toward the last.
            poses.blend(stepper.carried());
            renderer_->render(world, static_cast<int>(drawable.x), static_cast<int>(drawable.y));
            poses.restore();
            Gui::truncate(worldCommands);
            context_->swap();
            ++drawn;
            if (firstFrameMs_ < 0) {
                firstFrameMs_ =
                    std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - openedAt_)
                        .count();
                // Said at once, so that whoever launched us can time the first picture from outside.
                Log::line("window: first frame after " + std::to_string(std::lround(firstFrameMs_)) + " ms");
            }
        }
        // A window that starts minimised shows nothing for a while; its sound and pads need not wait.
        if (!pads && (drawn > 0 || minimised)) {
            pads.emplace(world.input());
            if (firstShown_) std::exchange(firstShown_, nullptr)();
        }
        if (options_.frames > 0 && drawn >= options_.frames) break;
        if (const auto* app = world.system<AppLifetime>(); app && app->quitRequested()) break;
        const double spent = static_cast<double>(SDL_GetPerformanceCounter() - now) / frequency;
        const int paceFps = options_.fakeFps > 0 ? options_.fakeFps : options_.maxFps;
        const double budget = paceFps > 0 ? 1.0 / paceFps : 0.0;
        if (minimised)
            SDL_Delay(50);
        else if (spent < budget)
            SDL_Delay(static_cast<Uint32>((budget - spent) * 1000.0));
    }
    return drawn;
}

} // namespace dh
