// Scene: the last post-process target back into the back buffer.
// The maths are in docs/effects.md; the file syntax is there too: lines
// starting with "@" declare parameters, techniques, passes, annotations,
// states and the GLSL blocks (@vertex, @fragment) that follow them.
@parameter texture g_txScene linear clamp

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
uniform sampler2D g_txScene;
void main() { gfxOutput(vec4(texture(g_txScene, vSrc).rgb, 1.0)); }
