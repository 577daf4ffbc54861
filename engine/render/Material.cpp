/*
 * Keeps shader parameters in two lists, one for floats and one for colours, searched by name from
 * the front. Setting a known name overwrites its value in place, so a name occurs once per list
 * and keeps its position; an unknown name is appended, and reading one gives the caller's
 * fallback.
 */
#include "engine/render/Material.h"

#include "engine/render/Graphics.h"

namespace engine {

void Material::SetFloat(std::string_view name, float value) {
    for (FloatParam& p : floats_)
        if (p.name == name) {
            p.value = value;
            return;
        }
    floats_.push_back({std::string(name), value});
}

void Material::SetColor(std::string_view name, Color value) {
    for (ColorParam& p : colors_)
        if (p.name == name) {
            p.value = value;
            return;
        }
    colors_.push_back({std::string(name), value});
}

float Material::GetFloat(std::string_view name, float fallback) const {
    for (const FloatParam& p : floats_)
        if (p.name == name) return p.value;
    return fallback;
}

Color Material::GetColor(std::string_view name, Color fallback) const {
    for (const ColorParam& p : colors_)
        if (p.name == name) return p.value;
    return fallback;
}

bool Material::IsSupported() const {
    return Graphics::IsShaderSupported(shader);
}

}  // namespace engine
