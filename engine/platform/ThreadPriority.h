#pragma once

namespace engine {

// Lowers the calling thread's scheduling priority (threads it starts afterwards inherit it),
// for work that must not slow the main thread down on a busy machine. Where the system does not
// allow it, nothing changes.
void LowerThreadPriority();

}  // namespace engine
