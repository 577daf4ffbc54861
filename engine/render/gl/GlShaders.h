#pragma once
#include <string>
#include <string_view>

namespace engine {

// The engine's shaders, written once for both desktop OpenGL 3.3 core and OpenGL ES 3.0:
// the sources carry no version line; WithVersion puts the right one (and ES precision) in
// front when a program is built.
struct ShaderSource {
    const char* name;
    const char* vertex;
    const char* fragment;
};

class GlShaders {
public:
    // A shader by name ("sprite", "copy", "underwater"), or nullptr.
    static const ShaderSource* Find(std::string_view name);
    // The source with its version line for desktop GL 3.3 core (es false) or GLSL ES 3.00.
    static std::string WithVersion(const char* body, bool es);
};

}  // namespace engine
