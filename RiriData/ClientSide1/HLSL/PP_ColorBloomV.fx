// BloomV: 9 binomial taps along y, one window pixel apart.
// The maths are in docs/effects.md; the file syntax is there too: lines
// starting with "@" declare parameters, techniques, passes, annotations,
// states and the GLSL blocks (@vertex, @fragment) that follow them.
@parameter texture g_txSceneColor linear clamp
@parameter texture g_txSrcColor point clamp
@parameter int g_nPixelVScale 800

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
uniform int g_nPixelVScale;
const float kW[9] = float[](1.0, 8.0, 28.0, 56.0, 70.0, 56.0, 28.0, 8.0, 1.0);
void main() {
  float step = 1.0 / float(max(g_nPixelVScale, 1));
  vec4 sum = vec4(0.0);
  for (int k = -4; k <= 4; ++k) {
    vec2 o = vec2(0.0, float(k) * step);
    sum += texture(g_txSrcColor, vSrc + o) * kW[k + 4];
  }
  gfxOutput(sum / 256.0);
}
