// BrightPass: rgb = max(c - Threshold, 0).
// The maths are in docs/effects.md; the file syntax is there too: lines
// starting with "@" declare parameters, techniques, passes, annotations,
// states and the GLSL blocks (@vertex, @fragment) that follow them.
@parameter texture g_txSceneColor linear clamp
@parameter texture g_txSrcColor linear clamp
@parameter float Threshold 0.8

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
uniform float Threshold;
void main() {
  vec4 c = texture(g_txSrcColor, vSrc);
  gfxOutput(vec4(max(c.rgb - vec3(Threshold), vec3(0.0)), c.a));
}
