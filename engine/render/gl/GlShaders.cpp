/*
 * Holds the GLSL text of the built-in shaders and hands it out by name. Find returns a row of a
 * constant table with a vertex and a fragment body, and WithVersion must then be applied to each
 * body before it is compiled. The sprite shader reads vertex attributes, while the copy and
 * underwater shaders share one vertex stage without buffers and sample a picture through u_source.
 */
#include "engine/render/gl/GlShaders.h"

namespace engine {

namespace {
// Locations 0, 1 and 2 are fixed here, so the vertex layout set up for drawing must supply
// position, uv and colour under those numbers.
const char* kSpriteVertex = R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_color;
uniform mat4 u_viewProjection;
out vec2 v_uv;
out vec4 v_color;
void main() {
    v_uv = a_uv;
    v_color = a_color;
    gl_Position = u_viewProjection * vec4(a_position, 1.0);
}
)";

// Textures and vertex colours are premultiplied; additive geometry has alpha 0, so one
// blend state (ONE, ONE_MINUS_SRC_ALPHA) serves both.
const char* kSpriteFragment = R"(
in vec2 v_uv;
in vec4 v_color;
uniform sampler2D u_texture;
out vec4 o_color;
void main() {
    o_color = texture(u_texture, v_uv) * v_color;
}
)";

// A triangle covering the screen, made from the vertex index (no buffers).
const char* kFullscreenVertex = R"(
out vec2 v_uv;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    v_uv = p;
    gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

// For vertex indices 0, 1 and 2 the stage above gives v_uv (0,0), (2,0) and (0,2), hence corners
// (-1,-1), (3,-1) and (-1,3); the part on screen spans uv 0 to 1, so the source is copied edge to
// edge.
const char* kCopyFragment = R"(
in vec2 v_uv;
uniform sampler2D u_source;
out vec4 o_color;
void main() {
    o_color = texture(u_source, v_uv);
}
)";

// The underwater look: waves bend the picture, a web of light drifts over it (brighter
// towards the surface), the water tints it blue; a faint dither hides gradient banding.
const char* kUnderwaterFragment = R"(
in vec2 v_uv;
uniform sampler2D u_source;
uniform float u_time;
uniform vec2 u_resolution;
uniform float u_waveStrength;
uniform float u_waveFrequency;
uniform float u_waveSpeed;
uniform float u_causticStrength;
uniform float u_causticScale;
uniform float u_causticSpeed;
uniform float u_tintStrength;
uniform vec4 u_tint;
uniform float u_strength;
out vec4 o_color;

float ridges(vec2 p, float t) {
    vec2 q = p + 0.55 * vec2(sin(p.y * 0.9 + t * 1.1), sin(p.x * 1.2 - t * 0.9));
    q += 0.35 * vec2(sin(q.y * 1.7 - t * 0.7), sin(q.x * 1.5 + t * 1.3));
    float v = sin(q.x) + sin(q.y);
    return pow(1.0 - 0.5 * abs(v), 7.0);
}

float caustics(vec2 p, float t) {
    const mat2 turn = mat2(0.8, -0.6, 0.6, 0.8);
    float a = ridges(p, t);
    float b = ridges(turn * p * 1.37 + vec2(1.7, 4.2), t * 1.21 + 2.0);
    return a * 0.6 + b * 0.5;
}

void main() {
    float aspect = u_resolution.x / max(u_resolution.y, 1.0);
    float t = u_time * u_waveSpeed;
    vec2 uv = v_uv;
    uv.x += sin(uv.y * u_waveFrequency + t) * u_waveStrength * u_strength;
    uv.y += cos(uv.x * u_waveFrequency * 0.7 + t * 0.8) * u_waveStrength * u_strength * 0.6;
    uv = clamp(uv, vec2(0.0005), vec2(0.9995));
    vec4 src = texture(u_source, uv);
    vec3 color = mix(src.rgb, src.rgb * u_tint.rgb, u_tintStrength);
    vec2 cp = vec2(v_uv.x * aspect, v_uv.y) * u_causticScale;
    float light = caustics(cp * 1.3, u_time * u_causticSpeed * 2.0);
    float depth = mix(0.35, 1.0, v_uv.y);
    color += vec3(0.75, 0.92, 1.0) * light * u_causticStrength * depth * src.a;
    vec2 d = v_uv - 0.5;
    color *= 1.0 - 0.22 * dot(d, d);
    float n = fract(sin(dot(gl_FragCoord.xy, vec2(12.9898, 78.233))) * 43758.5453);
    color += (n - 0.5) / 255.0 * src.a;
    // While the look fades in or out, the plain picture shows through.
    color = mix(src.rgb, color, u_strength);
    o_color = vec4(clamp(color, vec3(0.0), vec3(src.a)), src.a);
}
)";

// The outputs of a row's vertex stage must match the inputs of its fragment stage by name and
// type. A new shader needs a row here for Find to see it.
const ShaderSource kShaders[] = {
    {"sprite", kSpriteVertex, kSpriteFragment},
    {"copy", kFullscreenVertex, kCopyFragment},
    {"underwater", kFullscreenVertex, kUnderwaterFragment},
};
}  // namespace

const ShaderSource* GlShaders::Find(std::string_view name) {
    // Compares the text, not the pointers, and the match must be exact, case included. The result
    // points into the static table, so the caller may keep it and must not free it.
    for (const ShaderSource& s : kShaders)
        if (name == s.name) return &s;
    return nullptr;
}

std::string GlShaders::WithVersion(const char* body, bool es) {
    // GLSL ES has no default float precision in fragment shaders, so the ES header sets one. The
    // #version line has to come before any other code, which is why the body is appended to it.
    std::string s = es ? "#version 300 es\nprecision highp float;\nprecision highp int;\n"
                       : "#version 330 core\n";
    s += body;
    return s;
}

}  // namespace engine
