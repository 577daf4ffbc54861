/*
 * Fills the frame statistics from the draw list alone, starting from zero each frame; three
 * indices make one triangle, and a shader counts as supported when GlShaders finds its name.
 */
#include "engine/render/NullBackend.h"

#include "engine/render/DrawList.h"
#include "engine/render/gl/GlShaders.h"

namespace engine {

void NullBackend::DrawFrame(const DrawList& list, int, int, float) {
    stats_ = {};
    stats_.drawCalls = list.DrawCallCount();
    stats_.passes = static_cast<int>(list.Passes().size());
    stats_.vertices = static_cast<int>(list.Vertices().size());
    stats_.triangles = static_cast<int>(list.Indices().size() / 3);
}

bool NullBackend::IsShaderSupported(std::string_view shader) {
    return GlShaders::Find(shader) != nullptr;
}

}  // namespace engine
