/*
 * Holds the GLSL ES 3.00 sources of four programs as constant strings, each a vertex and a
 * fragment stage whose out and in variables must match by name and type. The shadow pair lays down
 * the light's depth, which the lit pair then compares against; the overlay pair draws flat
 * textured rectangles, and the grade pair reworks a finished picture. The version directive has to
 * be the very first text of a source, so every literal opens directly on it, with no line break
 * before.
 */
#include "platform/render/Shaders.h"

namespace cw::shaders {

// Multiplies each UV by uUvTransform.xy and then adds zw: 0.5 with scale 2 and offset 0.25 becomes
// 1.25. The normal leaves unnormalised because interpolation would change its length anyway, so
// the fragment stage normalises it. vShadow is the light's clip position before the divide by w,
// which Lit() performs.
const char* const kLitVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
uniform mat4 uModel;
uniform mat3 uNormalMatrix;
uniform mat4 uViewProjection;
uniform mat4 uShadowMatrix;
uniform vec4 uUvTransform;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
out vec4 vShadow;
void main() {
  vec4 world = uModel * vec4(aPosition, 1.0);
  vWorld = world.xyz;
  vNormal = uNormalMatrix * aNormal;
  vUv = aUv * uUvTransform.xy + uUvTransform.zw;
  vShadow = uShadowMatrix * world;
  gl_Position = uViewProjection * world;
}
)";

// The loops trust uDirectionalCount and uPointCount, so these must not exceed the array sizes 4
// and 8. Directional vectors point the way the light travels and must have unit length, as they
// are only negated here. Only directional light 0 is shadowed; Lit() averages four depth tests and
// treats points outside the map as lit. Point light fades as (1 - dist / range) squared, so a
// quarter is left at half range. An unlit surface skips emission too but still gets reflection and
// fog, and a fog range whose end is not beyond its start turns fog off.
const char* const kLitFragment = R"(#version 300 es
precision highp float;
precision highp sampler2DShadow;
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
in vec4 vShadow;
uniform sampler2D uTexture;
uniform vec4 uColor;
uniform vec3 uEmission;
uniform float uGloss;
uniform int uUnlit;
uniform vec3 uAmbient;
uniform int uDirectionalCount;
uniform vec3 uDirectionalDirection[4];
uniform vec3 uDirectionalColor[4];
uniform int uPointCount;
uniform vec4 uPointPosition[8];
uniform vec3 uPointColor[8];
uniform vec3 uCameraPosition;
uniform vec3 uFogColor;
uniform vec2 uFogRange;
uniform int uShadows;
uniform sampler2DShadow uShadowMap;
uniform float uShadowTexel;
uniform int uShowNormals;
uniform vec2 uClip;
uniform sampler2D uReflection;
uniform float uReflectivity;
uniform vec4 uViewportRect;
out vec4 fragColor;

float Lit() {
  vec3 p = vShadow.xyz / vShadow.w * 0.5 + 0.5;
  if (p.z >= 1.0 || p.x <= 0.0 || p.y <= 0.0 || p.x >= 1.0 || p.y >= 1.0) return 1.0;
  float bias = 0.0015;
  float sum = 0.0;
  sum += texture(uShadowMap, vec3(p.xy + vec2(-0.5, -0.5) * uShadowTexel, p.z - bias));
  sum += texture(uShadowMap, vec3(p.xy + vec2(0.5, -0.5) * uShadowTexel, p.z - bias));
  sum += texture(uShadowMap, vec3(p.xy + vec2(-0.5, 0.5) * uShadowTexel, p.z - bias));
  sum += texture(uShadowMap, vec3(p.xy + vec2(0.5, 0.5) * uShadowTexel, p.z - bias));
  return sum * 0.25;
}

void main() {
  // The mirrored view of a wet ground keeps only what stands above the mirror.
  if (uClip.x > 0.5 && vWorld.y < uClip.y) discard;
  if (uShowNormals == 1) {
    fragColor = vec4(normalize(vNormal) * 0.5 + 0.5, 1.0);
    return;
  }
  vec4 base = texture(uTexture, vUv) * uColor;
  vec3 color = base.rgb;
  if (uUnlit == 0) {
    vec3 n = normalize(vNormal);
    vec3 v = normalize(uCameraPosition - vWorld);
    vec3 diffuse = uAmbient;
    vec3 specular = vec3(0.0);
    float shininess = 4.0 + uGloss * 124.0;
    for (int i = 0; i < uDirectionalCount; ++i) {
      vec3 l = -uDirectionalDirection[i];
      float shade = (i == 0 && uShadows == 1) ? Lit() : 1.0;
      float d = max(dot(n, l), 0.0);
      diffuse += uDirectionalColor[i] * d * shade;
      if (d > 0.0)
        specular += uDirectionalColor[i] * pow(max(dot(n, normalize(l + v)), 0.0), shininess) *
                    uGloss * shade;
    }
    for (int i = 0; i < uPointCount; ++i) {
      vec3 toLight = uPointPosition[i].xyz - vWorld;
      float dist = length(toLight);
      float range = uPointPosition[i].w;
      if (dist >= range) continue;
      vec3 l = toLight / max(dist, 1e-4);
      float fade = 1.0 - dist / range;
      fade *= fade;
      float d = max(dot(n, l), 0.0);
      diffuse += uPointColor[i] * d * fade;
      if (d > 0.0)
        specular += uPointColor[i] * pow(max(dot(n, normalize(l + v)), 0.0), shininess) *
                    uGloss * fade;
    }
    color = base.rgb * diffuse + specular + uEmission;
  }
  if (uReflectivity > 0.0) {
    vec2 at = (gl_FragCoord.xy - uViewportRect.xy) / uViewportRect.zw;
    color = mix(color, texture(uReflection, at).rgb, uReflectivity);
  }
  float fog = 0.0;
  if (uFogRange.y > uFogRange.x)
    fog = clamp((length(vWorld - uCameraPosition) - uFogRange.x) / (uFogRange.y - uFogRange.x),
                0.0, 1.0);
  fragColor = vec4(mix(color, uFogColor, fog), base.a);
}
)";

// uLightModel goes straight from mesh space to the light's clip space. It has to equal
// uShadowMatrix * uModel of the lit program, or the depths compared in Lit() would belong to
// different positions.
const char* const kShadowVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
uniform mat4 uLightModel;
void main() { gl_Position = uLightModel * vec4(aPosition, 1.0); }
)";

// An empty main is enough: depth is written without any colour output.
const char* const kShadowFragment = R"(#version 300 es
precision mediump float;
void main() {}
)";

// uRect is an origin and a size, while uUv is two opposite corners. With uRect (10, 20, 100, 50),
// corner (1, 1) lands at (110, 70) and samples uUv.zw, so swapping two uUv components flips the
// picture.
const char* const kOverlayVertex = R"(#version 300 es
layout(location = 0) in vec2 aCorner;
uniform mat4 uProjection;
uniform mat4 uMatrix;
uniform vec4 uRect;
uniform vec4 uUv;
out vec2 vUv;
void main() {
  vec2 p = uRect.xy + aCorner * uRect.zw;
  vUv = mix(uUv.xy, uUv.zw, aCorner);
  gl_Position = uProjection * uMatrix * vec4(p, 0.0, 1.0);
}
)";

// Texture and colour are multiplied, alpha included, so a white texture gives a plain fill in
// uColor.
const char* const kOverlayFragment = R"(#version 300 es
precision mediump float;
in vec2 vUv;
uniform sampler2D uTexture;
uniform vec4 uColor;
out vec4 fragColor;
void main() { fragColor = texture(uTexture, vUv) * uColor; }
)";

// Maps corners 0..1 to clip space -1..1 without a matrix, so the unit square fills the viewport.
const char* const kGradeVertex = R"(#version 300 es
layout(location = 0) in vec2 aCorner;
out vec2 vUv;
void main() {
  vUv = aCorner;
  gl_Position = vec4(aCorner * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Levels 3 and 5 are read explicitly, so the scene's mipmaps must be rebuilt after it is drawn, or
// the glow comes from old content. With a threshold of 0.8, a blurred value of 0.9 gives (0.9 -
// 0.8) / 0.2 = 0.5; the 0.05 floor prevents a division by zero as the threshold nears 1. Contrast
// pivots on mid grey, and a saturation of 0 leaves only luma. Alpha is forced to 1.
const char* const kGradeFragment = R"(#version 300 es
precision mediump float;
in vec2 vUv;
uniform sampler2D uScene;
uniform float uBloom;
uniform float uThreshold;
uniform float uContrast;
uniform float uSaturation;
uniform vec3 uTint;
uniform float uVignette;
out vec4 fragColor;
void main() {
  vec3 c = texture(uScene, vUv).rgb;
  // The picture's smaller mip levels are its blurred copies: their bright parts glow.
  vec3 glow = textureLod(uScene, vUv, 3.0).rgb * 0.4 + textureLod(uScene, vUv, 5.0).rgb * 0.6;
  glow = max(glow - uThreshold, 0.0) / max(1.0 - uThreshold, 0.05);
  c += glow * uBloom;
  c = (c - 0.5) * uContrast + 0.5;
  float luma = dot(c, vec3(0.299, 0.587, 0.114));
  c = mix(vec3(luma), c, uSaturation) * uTint;
  float rim = smoothstep(0.35, 0.85, distance(vUv, vec2(0.5)));
  c *= 1.0 - uVignette * rim;
  fragColor = vec4(clamp(c, 0.0, 1.0), 1.0);
}
)";

}  // namespace cw::shaders
