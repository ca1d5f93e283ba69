#pragma once
// GLSL 3.30 sources of the renderer's programs.

namespace cc::render::shaders {

// Lit, textured, emissive surfaces with the sun's shadow.
// Compiled per combination of features, each a #define put in front of both
// stages: TEXTURE, CUTOUT (a texture with clear parts), EMISSION_MAP, UNLIT,
// FOG, SHADOWS, INSTANCED (model, colour and texture transform per copy,
// from attributes instead of uniforms), DISSOLVE (an opaque item near its cull
// distance, its alpha the share of pixels kept in a fixed dither). The software rasteriser runs both sides of a
// branch, so a feature not compiled in costs nothing, and a shader that
// never discards lets it test depth before shading.
//
// Lighting (one sun and a sky/ground ambient, no highlights) is worked out
// per vertex: exact on the flat faces of low-poly shapes, and it leaves the
// pixels little to do, which is where a software renderer spends its time.
inline constexpr const char* kSurfaceVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aTint;
#ifdef INSTANCED
// Per copy of the mesh: one draw for every item that shares mesh and state.
layout(location = 4) in mat4 uModel;
layout(location = 8) in mat3 uNormalMatrix;
layout(location = 11) in vec4 uColor;
layout(location = 12) in vec4 uUvTransform;
flat out float vAlpha;
#else
uniform mat4 uModel;
uniform mat3 uNormalMatrix;
uniform vec4 uUvTransform;  // scale xy, offset zw
uniform vec4 uColor;
#endif
uniform mat4 uViewProjection;
uniform mat4 uLightViewProjection;
uniform vec3 uSunDirection;  // the way the light travels
uniform vec3 uSunColor;
uniform float uShadowBias;  // depth units of a few centimetres
out vec3 vColor;  // lit albedo; without the sun when shadows decide on it
#ifdef SHADOWS
out vec3 vSun;    // the sun's part, for the shadow test to scale
out vec3 vLight;  // position in the shadow map, 0..1, bias applied
#endif
#ifdef TEXTURE
out vec2 vUv;
#endif
void main() {
    vec4 world = uModel * vec4(aPosition, 1.0);
    // The tint's alpha says how much the material colour paints this part.
    vec3 albedo = aTint.rgb * mix(vec3(1.0), uColor.rgb, aTint.a);
#ifdef UNLIT
    vColor = albedo;
#else
    vec3 n = normalize(uNormalMatrix * aNormal);
    vec3 ambient = mix(vec3(0.30, 0.27, 0.24), vec3(0.52, 0.58, 0.68), n.y * 0.5 + 0.5);
    float lambert = max(dot(n, -uSunDirection), 0.0);
#ifdef SHADOWS
    // The light's projection is orthographic: w is 1, and this is linear.
    vLight = (uLightViewProjection * world).xyz * 0.5 + 0.5;
    vLight.z -= uShadowBias * (1.0 + 4.0 * (1.0 - lambert));
    vColor = albedo * ambient;
    vSun = albedo * uSunColor * lambert;
#else
    vColor = albedo * (ambient + uSunColor * lambert);
#endif
#endif
#ifdef TEXTURE
    vUv = aUv * uUvTransform.xy + uUvTransform.zw;
#endif
#ifdef INSTANCED
    vAlpha = uColor.a;
#endif
    gl_Position = uViewProjection * world;
}
)";

inline constexpr const char* kSurfaceFragment = R"(
in vec3 vColor;
#ifdef SHADOWS
in vec3 vSun;
in vec3 vLight;
#endif
#ifdef TEXTURE
in vec2 vUv;
#endif
out vec4 fragColor;
#ifdef INSTANCED
flat in float vAlpha;
#else
uniform vec4 uColor;
#endif
uniform vec3 uEmission;
uniform sampler2D uMainTex;
uniform sampler2D uEmissionTex;
uniform sampler2DShadow uShadowMap;
uniform vec3 uFogColor;
uniform vec2 uFogDepth;  // fog = depth * x + y: none where it starts, whole at the far plane

void main() {
    vec3 color = vColor;
#ifdef INSTANCED
    float alpha = vAlpha;
#else
    float alpha = uColor.a;
#endif
#ifdef DISSOLVE
    float dither = fract(52.9829189 * fract(dot(gl_FragCoord.xy, vec2(0.06711056, 0.00583715))));
    if (alpha <= dither) discard;
    alpha = 1.0;
#endif
#ifdef SHADOWS
    vec3 p = vec3(vLight.xy, min(vLight.z, 1.0));
    // Nearest texel for hard shadows, 2 x 2 compares filtered for soft ones.
    // Clamped to the map's edge texels, which casters leave clear: lit beyond it.
    float lit = texture(uShadowMap, p);
    // Shadows fade out over the map's outer tenth instead of ending on a line
    // (per pixel: a ground quad's corners may lie far outside the map).
    vec2 edge = abs(p.xy - 0.5);
    lit = max(lit, clamp(max(edge.x, edge.y) * 20.0 - 9.0, 0.0, 1.0));
    color += vSun * lit;
#endif
#ifdef TEXTURE
    vec4 texel = texture(uMainTex, vUv);
#ifdef CUTOUT
    if (texel.a < 0.1) discard;  // arrows, markers
#endif
    color *= texel.rgb;
    alpha *= texel.a;
#endif
#if defined(EMISSION_MAP) && defined(TEXTURE)
    color += uEmission * texture(uEmissionTex, vUv).rgb;
#else
    color += uEmission;
#endif
#ifdef FOG
    // From the depth buffer's value, no varying and no division: linear in
    // one over the distance, which thickens a little sooner than in metres.
    color = mix(color, uFogColor, clamp(gl_FragCoord.z * uFogDepth.x + uFogDepth.y, 0.0, 1.0));
#endif
    fragColor = vec4(color, alpha);
}
)";

inline constexpr const char* kDepthVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
uniform mat4 uModel;
uniform mat4 uLightViewProjection;
void main() { gl_Position = uLightViewProjection * uModel * vec4(aPosition, 1.0); }
)";

// The same for instanced casters: the model matrix per copy.
inline constexpr const char* kDepthInstancedVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 4) in mat4 iModel;
uniform mat4 uLightViewProjection;
void main() { gl_Position = uLightViewProjection * iModel * vec4(aPosition, 1.0); }
)";

inline constexpr const char* kDepthFragment = R"(#version 330 core
void main() {}
)";

// A sky gradient where nothing else was drawn, from a full-screen triangle
// at the far plane. The view direction is interpolated unnormalised (it is
// linear across the screen that way), which keeps the per-pixel work small.
inline constexpr const char* kSkyVertex = R"(#version 330 core
uniform mat4 uInverseViewProjection;
uniform vec3 uCameraPosition;
noperspective out vec3 vDirection;
void main() {
    vec2 p = vec2(float((gl_VertexID & 1) << 2) - 1.0, float((gl_VertexID & 2) << 1) - 1.0);
    vec4 far = uInverseViewProjection * vec4(p, 1.0, 1.0);
    vDirection = far.xyz - uCameraPosition * far.w;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

inline constexpr const char* kSkyFragment = R"(#version 330 core
noperspective in vec3 vDirection;
out vec4 fragColor;
uniform vec3 uHorizon;
uniform vec3 uZenith;
uniform vec3 uGround;
void main() {
    float up = vDirection.y * inversesqrt(dot(vDirection, vDirection));
    // The lowest few degrees are the horizon's colour, the one fogged
    // buildings at the far plane end in, so their outline does not show.
    vec3 c = up >= 0.0 ? mix(uHorizon, uZenith, sqrt(max(up - 0.05, 0.0) * 1.0526))
                       : mix(uHorizon, uGround, clamp(-up * 6.0, 0.0, 1.0));
    fragColor = vec4(c, 1.0);
}
)";

}  // namespace cc::render::shaders
