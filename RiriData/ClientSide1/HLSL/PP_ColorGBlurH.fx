// BlurH: 7 binomial taps along x, one window pixel apart.
// The maths are in docs/effects.md; the file syntax is there too: lines
// starting with "@" declare parameters, techniques, passes, annotations,
// states and the GLSL blocks (@vertex, @fragment) that follow them.
@parameter texture g_txSceneColor linear clamp
@parameter texture g_txSrcColor point clamp
@parameter int g_nPixelHScale 1024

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
uniform int g_nPixelHScale;
const float kW[7] = float[](1.0, 6.0, 15.0, 20.0, 15.0, 6.0, 1.0);
void main() {
  float step = 1.0 / float(max(g_nPixelHScale, 1));
  vec4 sum = vec4(0.0);
  for (int k = -3; k <= 3; ++k) {
    vec2 o = vec2(float(k) * step, 0.0);
    sum += texture(g_txSrcColor, vSrc + o) * kW[k + 3];
  }
  gfxOutput(sum / 64.0);
}
