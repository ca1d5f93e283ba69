#pragma once
// GLSL 3.30 sources of the renderer's programs.

namespace cc::render::shaders {

// Lit, textured, emissive surfaces with the sun's shadow.
// Both stages get the same feature #defines (see kSurfaceFragment); varyings
// a variant does not use are left out, as each costs the rasteriser per pixel.
inline constexpr const char* kSurfaceVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aTint;
uniform mat4 uModel;
uniform mat3 uNormalMatrix;
uniform mat4 uViewProjection;
uniform mat4 uLightViewProjection;
uniform vec4 uUvTransform;  // scale xy, offset zw
#ifndef UNLIT
out vec3 vNormal;
#endif
#ifdef TEXTURE
out vec2 vUv;
#endif
#ifdef SHADOW_TAPS
out vec4 vLight;
#endif
flat out vec4 vTint;  // one per part of a model
void main() {
    vec4 world = uModel * vec4(aPosition, 1.0);
#ifndef UNLIT
    vNormal = uNormalMatrix * aNormal;
#endif
#ifdef TEXTURE
    vUv = aUv * uUvTransform.xy + uUvTransform.zw;
#endif
#ifdef SHADOW_TAPS
    vLight = uLightViewProjection * world;
#endif
    vTint = aTint;
    gl_Position = uViewProjection * world;
}
)";

// Compiled per combination of features, each a #define put in front:
// TEXTURE, CUTOUT (a texture with clear parts), EMISSION_MAP, UNLIT, FOG,
// SHADOW_TAPS 1 or 4. The software rasteriser runs both sides of a branch,
// so a feature not compiled in costs nothing, and a shader that never
// discards lets it test depth before shading.
inline constexpr const char* kSurfaceFragment = R"(
#ifndef UNLIT
in vec3 vNormal;
#endif
#ifdef TEXTURE
in vec2 vUv;
#endif
#ifdef SHADOW_TAPS
in vec4 vLight;
#endif
flat in vec4 vTint;
out vec4 fragColor;
uniform vec4 uColor;
uniform vec3 uEmission;
uniform sampler2D uMainTex;
uniform sampler2D uEmissionTex;
uniform sampler2DShadow uShadowMap;
uniform float uShadowTexel;
uniform float uShadowBias;  // depth units of a few centimetres
uniform vec3 uSunDirection;  // the way the light travels
uniform vec3 uSunColor;
uniform vec3 uFogColor;
uniform vec2 uFogRange;  // start, end
uniform vec2 uDepthRange;  // the camera's near and far planes

float sunVisibility(vec3 n) {
#ifdef SHADOW_TAPS
    vec3 p = vLight.xyz / vLight.w * 0.5 + 0.5;
    float slope = 1.0 - max(dot(n, -uSunDirection), 0.0);
    float ref = min(p.z, 1.0) - uShadowBias * (1.0 + 4.0 * slope);
#if SHADOW_TAPS == 1
    return texture(uShadowMap, vec3(p.xy, ref));
#else
    float d = 0.75 * uShadowTexel;
    return 0.25 * (texture(uShadowMap, vec3(p.xy + vec2(-d, -d), ref)) +
                   texture(uShadowMap, vec3(p.xy + vec2(d, -d), ref)) +
                   texture(uShadowMap, vec3(p.xy + vec2(-d, d), ref)) +
                   texture(uShadowMap, vec3(p.xy + vec2(d, d), ref)));
#endif
#else
    return 1.0;
#endif
}

void main() {
    vec3 albedo = vTint.rgb * mix(vec3(1.0), uColor.rgb, vTint.a);
    float alpha = uColor.a;
#ifdef TEXTURE
    vec4 texel = texture(uMainTex, vUv);
#ifdef CUTOUT
    if (texel.a < 0.1) discard;  // arrows, markers
#endif
    albedo *= texel.rgb;
    alpha *= texel.a;
#endif
#ifdef UNLIT
    vec3 color = albedo;
#else
    vec3 n = normalize(vNormal);
    vec3 sky = vec3(0.52, 0.58, 0.68), ground = vec3(0.30, 0.27, 0.24);
    vec3 ambient = mix(ground, sky, n.y * 0.5 + 0.5);
    float lambert = max(dot(n, -uSunDirection), 0.0);
    vec3 color = albedo * (ambient + uSunColor * (lambert * sunVisibility(n)));
#endif
#if defined(EMISSION_MAP) && defined(TEXTURE)
    color += uEmission * texture(uEmissionTex, vUv).rgb;
#else
    color += uEmission;
#endif
#ifdef FOG
    // Distance along the view from the depth buffer's value: no varying needed.
    float zn = uDepthRange.x, zf = uDepthRange.y;
    float d = zn * zf / (zf - gl_FragCoord.z * (zf - zn));
    color = mix(color, uFogColor, clamp((d - uFogRange.x) / (uFogRange.y - uFogRange.x), 0.0, 1.0));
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
    vec3 c = up >= 0.0 ? mix(uHorizon, uZenith, sqrt(up))
                       : mix(uHorizon, uGround, clamp(-up * 6.0, 0.0, 1.0));
    fragColor = vec4(c, 1.0);
}
)";

}  // namespace cc::render::shaders
