// DOFPostCombine: mixes the sharp scene and the blurred image by the distance from the focus.
// The maths are in docs/effects.md; the file syntax is there too: lines
// starting with "@" declare parameters, techniques, passes, annotations,
// states and the GLSL blocks (@vertex, @fragment) that follow them.
@parameter texture g_txSceneColor linear clamp
@parameter texture g_txSrcColor linear clamp
@parameter texture g_txSceneDepth point clamp
@parameter float fFocus 0
@parameter float fFocusNear -100
@parameter float fFocusFar 400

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
uniform sampler2D g_txSceneDepth;
uniform float fFocus;
uniform float fFocusNear;
uniform float fFocusFar;
float BlurAmount() {
  vec4 e = texture(g_txSceneDepth, vScene);
  if (e.a < 0.5) return 1.0;
  vec3 b = floor(e.rgb * 255.0 + 0.5);
  float depth = (b.r * 65536.0 + b.g * 256.0 + b.b) / 256.0;
  if (depth <= fFocus)
    return fFocus > fFocusNear ? clamp((fFocus - depth) / (fFocus - fFocusNear), 0.0, 1.0) : 0.0;
  return fFocusFar > fFocus ? clamp((depth - fFocus) / (fFocusFar - fFocus), 0.0, 1.0) : 0.0;
}
void main() {
  vec3 sharp = texture(g_txSceneColor, vScene).rgb;
  vec3 blurred = texture(g_txSrcColor, vSrc).rgb;
  gfxOutput(vec4(mix(sharp, blurred, BlurAmount()), 1.0));
}
