/*
 * Creates the shared cosmetic stream on first use, in RandomStream's default state.
 */
#include "engine/scene/LooksRandom.h"

namespace engine {

RandomStream& LooksRandom::Stream() {
    static RandomStream stream;
    return stream;
}

}  // namespace engine
