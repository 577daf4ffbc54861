// A wiring fault is an error line naming its caller, and in Debug builds it stops the program.
#include <gtest/gtest.h>

#include <string>

#include "engine/scene/Log.h"
#include "engine/scene/WiringFault.h"

namespace {

using engine::WiringFault;
using engine::WiringFaultCapture;

// The first test searches the reported line for this function's name, so the call has to stay in a
// function called exactly this.
void CallerThatFindsNothing() {
    WiringFault::Report("no manager named Thing");
}

TEST(WiringFault, TheLineNamesTheCallerAndGoesToTheLog) {
    engine::LogCapture log;
    WiringFaultCapture faults;
    CallerThatFindsNothing();
    ASSERT_EQ(faults.Lines().size(), 1u);
    const std::string& line = faults.Lines()[0];
    // A search from position 0 can match only at the start, so this checks the prefix.
    EXPECT_EQ(line.rfind("[Wiring] error: no manager named Thing (in ", 0), 0u) << line;
    EXPECT_NE(line.find("CallerThatFindsNothing"), std::string::npos) << line;
    EXPECT_NE(line.find("scene_wiring_fault_test.cpp:"), std::string::npos) << line;
    EXPECT_TRUE(log.Contains(line));
}

TEST(WiringFault, CapturesNestAndRestoreWhatWasBefore) {
    WiringFaultCapture outer;
    {
        WiringFaultCapture inner;
        WiringFault::Report("first");
        EXPECT_EQ(inner.Lines().size(), 1u);
    }
    WiringFault::Report("second");
    // Just the innermost capture takes a line: "first" went to `inner` alone, so `outer` holds one
    // entry, not two.
    ASSERT_EQ(outer.Lines().size(), 1u);
    EXPECT_NE(outer.Lines()[0].find("second"), std::string::npos);
}

#ifndef NDEBUG
// The pattern is a regular expression, hence the escaped brackets.
TEST(WiringFaultDeathTest, WithoutACaptureADebugBuildStops) {
    EXPECT_DEATH(CallerThatFindsNothing(), "\\[Wiring\\] error: no manager named Thing");
}
#endif

}  // namespace
