/*
 * Declares the shader sources and the light limits that code filling their uniforms must respect.
 */
#pragma once

namespace cw::shaders {

// GLSL ES 3.00 sources of the renderer's programs.
extern const char* const kLitVertex;
extern const char* const kLitFragment;
extern const char* const kShadowVertex;
extern const char* const kShadowFragment;
extern const char* const kOverlayVertex;
extern const char* const kOverlayFragment;
extern const char* const kGradeVertex;
extern const char* const kGradeFragment;

// Both limits must match the array sizes written as literals in kLitFragment.
constexpr int kMaxDirectionalLights = 4;
constexpr int kMaxPointLights = 8;

}  // namespace cw::shaders
