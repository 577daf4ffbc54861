// nerivo-sim: runs the real game headless, one fixed-length frame after another.
#include <cstdio>
#include <string>

#include "engine/platform/ProcessMemory.h"
#include "engine/scene/Log.h"
#include "sim/SimOptions.h"
#include "sim/Simulator.h"

// Parses the options, then either writes the boards as JSON or plays the run; each failure puts
// its message on stderr and exits with 2.
int main(int argc, char** argv) {
    engine::ProcessMemory::ReturnLargeBuffers();
    nerivo::SimOptions options;
    std::string error;
    if (!nerivo::SimOptions::Parse(argc, argv, options, error)) {
        std::fprintf(stderr, "nerivo-sim: %s\n%s\n", error.c_str(), nerivo::SimOptions::Usage());
        return 2;
    }
    // Set before the simulator is built, so lines logged during its construction are echoed too.
    if (options.log) engine::Log::SetEcho(true);
    nerivo::Simulator sim(options);
    // This mode returns before Init and Run are called.
    if (options.boards) {
        std::string json;
        if (!sim.WriteBoards(json, error)) {
            std::fprintf(stderr, "nerivo-sim: %s\n", error.c_str());
            return 2;
        }
        std::printf("%s\n", json.c_str());
        return 0;
    }
    // Run is skipped when Init fails, so error still holds Init's message.
    if (!sim.Init(error) || !sim.Run(error)) {
        std::fprintf(stderr, "nerivo-sim: %s\n", error.c_str());
        return 2;
    }
    if (options.summary) {
        // Anything still buffered for stderr goes out ahead of the summary when both streams share
        // one destination.
        std::fflush(stderr);
        std::printf("%s\n", sim.Summary().c_str());
    }
    return 0;
}
