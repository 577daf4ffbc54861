#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Color.h"

namespace engine {

// A shader (by name) with named parameters, for image effects. The backend passes each
// float as `uniform float u_<name>` and each colour as `uniform vec4 u_<name>`; `u_time`
// (real seconds) and `u_resolution` (pixels) are always set.
class Material {
public:
    Material() = default;
    explicit Material(std::string shaderName) : shader(std::move(shaderName)) {}

    std::string shader;

    void SetFloat(std::string_view name, float value);
    void SetColor(std::string_view name, Color value);
    float GetFloat(std::string_view name, float fallback = 0.f) const;
    Color GetColor(std::string_view name, Color fallback = Color::White()) const;
    // Whether the shader compiles and runs here (asks the renderer; headless: whether it
    // is one of the engine's shaders).
    bool IsSupported() const;

    struct FloatParam {
        std::string name;
        float value;
    };
    struct ColorParam {
        std::string name;
        Color value;
    };
    const std::vector<FloatParam>& Floats() const { return floats_; }
    const std::vector<ColorParam>& Colors() const { return colors_; }

private:
    std::vector<FloatParam> floats_;
    std::vector<ColorParam> colors_;
};

}  // namespace engine
