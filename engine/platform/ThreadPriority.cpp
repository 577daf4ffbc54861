#include "engine/platform/ThreadPriority.h"

#if defined(__linux__)
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

namespace engine {

namespace {
// A nice value well below the main thread's, still above the idle class.
constexpr int kBackgroundNice = 10;
}  // namespace

void LowerThreadPriority() {
#if defined(__linux__)
    // On Linux a nice value belongs to one thread, named by its id.
    const auto tid = static_cast<id_t>(syscall(SYS_gettid));
    const int current = getpriority(PRIO_PROCESS, tid);
    if (current < kBackgroundNice) (void)setpriority(PRIO_PROCESS, tid, kBackgroundNice);
#endif
}

}  // namespace engine
