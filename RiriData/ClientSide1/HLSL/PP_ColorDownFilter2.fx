// DownFilter2: halves the image: the mean of 2 x 2 source texels.
// The maths are in docs/effects.md; the file syntax is there too: lines
// starting with "@" declare parameters, techniques, passes, annotations,
// states and the GLSL blocks (@vertex, @fragment) that follow them.
@parameter texture g_txSceneColor linear clamp
@parameter texture g_txSrcColor point clamp

@technique PostProcess
@pass P0
@annotation fScaleX 0.5
@annotation fScaleY 0.5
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
void main() {
  ivec2 size = textureSize(g_txSrcColor, 0);
  ivec2 i = ivec2(floor(vSrc * vec2(size) - 0.5));
  ivec2 hi = size - ivec2(1);
  vec4 s = texelFetch(g_txSrcColor, clamp(i, ivec2(0), hi), 0)
         + texelFetch(g_txSrcColor, clamp(i + ivec2(1, 0), ivec2(0), hi), 0)
         + texelFetch(g_txSrcColor, clamp(i + ivec2(0, 1), ivec2(0), hi), 0)
         + texelFetch(g_txSrcColor, clamp(i + ivec2(1, 1), ivec2(0), hi), 0);
  gfxOutput(s * 0.25);
}
