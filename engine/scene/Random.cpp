/*
 * Creates the shared gameplay stream on first use; Seed restarts that same object.
 */
#include "engine/scene/Random.h"

namespace engine {

RandomStream& Random::Stream() {
    static RandomStream stream;
    return stream;
}

}  // namespace engine
