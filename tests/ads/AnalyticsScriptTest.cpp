/*
 * Checks that the analytics script starts its client once, reports a failed dependency check in
 * the log and records custom events. Each test builds a fresh world with a chosen status and
 * clears the log, so only its own lines are compared.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "ads/AnalyticsScript.h"
#include "platform/Log.h"
#include "platform/World.h"
#include "platform/services/Analytics.h"

namespace dh::test {
namespace {

struct AnalyticsWorld {
    World w;
    Analytics& analytics = *w.system<Analytics>();
    explicit AnalyticsWorld(int status) {
        Log::setEcho(false);
        Log::clear();
        // The status is set before the script exists, so the check the script starts meets this
        // value.
        analytics.setDependencyStatus(status);
        w.createObject("Analytics")->addByTypeName("AnalyticsScript");
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) w.step(1.0f / 60.0f);
    }
};

TEST(AnalyticsScript, StartsTheClientOnceAcrossSceneLoads) {
    AnalyticsWorld t(0);
    t.frames(1);
    EXPECT_TRUE(t.analytics.started());
    std::string error;
    ASSERT_TRUE(t.w.loadSceneText("Other", R"({"objects": []})", &error)) << error;
    t.frames(1);
    ASSERT_TRUE(t.w.loadSceneText("Again", R"({"objects": []})", &error)) << error;
    t.frames(1);
    EXPECT_TRUE(t.w.findFirstByTypeName("AnalyticsScript"));
    // Two scene loads have followed the first start; the script's object outlives them, and the
    // count stays at one.
    EXPECT_EQ(t.analytics.checksStarted(), 1);
    EXPECT_TRUE(Log::recent().empty());
}

TEST(AnalyticsScript, AFailedCheckLogsOneErrorLineAndTheGameGoesOn) {
    AnalyticsWorld t(3);
    t.frames(30);
    EXPECT_FALSE(t.analytics.started());
    EXPECT_EQ(Log::recent(), std::vector<std::string>{"Could not resolve all analytics client dependencies: 3"});
    EXPECT_EQ(t.w.frame(), 30);
}

TEST(AnalyticsScript, LogEventCustomLogsOneEventWithOneParameter) {
    AnalyticsWorld t(0);
    // The call is static and comes before any frame has run, so the event does not wait for the
    // script to start.
    AnalyticsScript::LogEventCustom("Level10", "Achieved", 1);
    ASSERT_FALSE(t.w.events().empty());
    const auto& e = t.w.events().back();
    EXPECT_EQ(e["kind"], "analytics");
    EXPECT_EQ(e["name"], "Level10");
    EXPECT_EQ(e["params"]["Achieved"], 1);
}

} // namespace
} // namespace dh::test
