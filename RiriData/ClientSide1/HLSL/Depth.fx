// Depth: the view depth of meshes, encoded in red, green and blue.
// The maths are in docs/effects.md; the file syntax is there too: lines
// starting with "@" declare parameters, techniques, passes, annotations,
// states and the GLSL blocks (@vertex, @fragment) that follow them.
@parameter matrix mWorldViewProjection identity
@parameter matrix mWorld identity
@parameter texture MeshTexture linear wrap

@technique DepthRender
@pass P0
@vertex
uniform mat4 mWorldViewProjection;
uniform mat4 mWorld;
out vec2 vUV;
out vec3 vWorld;
out vec3 vNormal;
out vec4 vClip;
out float vDepth;
void main() {
  vec4 p = vec4(aPosition.xyz, 1.0);
  vec4 c = mWorldViewProjection * p;
  vClip = c;
  vDepth = c.w;
  gl_Position = gfxTransformed(c);
  vWorld = (mWorld * p).xyz;
  vNormal = mat3(mWorld) * aNormal;
  vUV = aTex0.xy;
}
@fragment
in vec2 vUV;
in vec3 vWorld;
in vec3 vNormal;
in vec4 vClip;
in float vDepth;
vec4 EncodeDepth(float depth) {
  float v = clamp(floor(depth * 256.0 + 0.5), 0.0, 16777215.0);
  float r = floor(v / 65536.0);
  float g = floor(mod(v, 65536.0) / 256.0);
  float b = mod(v, 256.0);
  return vec4(r, g, b, 255.0) / 255.0;
}
uniform sampler2D MeshTexture;
void main() {
  if (!gfxAlphaPass(texture(MeshTexture, vUV).a)) discard;
  fragColor = EncodeDepth(vDepth);
}
