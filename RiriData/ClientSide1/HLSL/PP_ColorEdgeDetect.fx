// Edge: Sobel gradient of the luminance.
// The maths are in docs/effects.md; the file syntax is there too: lines
// starting with "@" declare parameters, techniques, passes, annotations,
// states and the GLSL blocks (@vertex, @fragment) that follow them.
@parameter texture g_txSceneColor linear clamp
@parameter texture g_txSrcColor point clamp

@technique PostProcess
@pass P0
@annotation fScaleX 1
@annotation fScaleY 1
@state ZEnable 0
@state ZWriteEnable 0
@state CullMode none
@vertex
out vec2 vSrc;
out vec2 vScene;
void main() {
  gl_Position = gfxPretransformed(aPosition);
  vSrc = aTex0.xy;
  vScene = aTex1.xy;
}
@fragment
in vec2 vSrc;
in vec2 vScene;
uniform sampler2D g_txSceneColor;
uniform sampler2D g_txSrcColor;
const vec3 kLuma = vec3(0.299, 0.587, 0.114);
float L(ivec2 p) {
  ivec2 hi = textureSize(g_txSrcColor, 0) - ivec2(1);
  return dot(texelFetch(g_txSrcColor, clamp(p, ivec2(0), hi), 0).rgb, kLuma);
}
void main() {
  ivec2 i = ivec2(floor(vSrc * vec2(textureSize(g_txSrcColor, 0))));
  float gx = -L(i + ivec2(-1, -1)) - 2.0 * L(i + ivec2(-1, 0)) - L(i + ivec2(-1, 1))
             + L(i + ivec2(1, -1)) + 2.0 * L(i + ivec2(1, 0)) + L(i + ivec2(1, 1));
  float gy = -L(i + ivec2(-1, -1)) - 2.0 * L(i + ivec2(0, -1)) - L(i + ivec2(1, -1))
             + L(i + ivec2(-1, 1)) + 2.0 * L(i + ivec2(0, 1)) + L(i + ivec2(1, 1));
  float a = texture(g_txSrcColor, vSrc).a;
  gfxOutput(vec4(vec3(clamp(sqrt(gx * gx + gy * gy), 0.0, 1.0)), a));
}
