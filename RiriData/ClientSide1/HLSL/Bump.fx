// Bump: bump-lit mesh texture.
// The maths are in docs/effects.md; the file syntax is there too: lines
// starting with "@" declare parameters, techniques, passes, annotations,
// states and the GLSL blocks (@vertex, @fragment) that follow them.
@parameter matrix mWorldViewProjection identity
@parameter matrix mWorld identity
@parameter vector vecLight 0 0 -1 1
@parameter vector vecEye 0 0 0 1
@parameter texture MeshTexture linear wrap
@parameter texture BumpTexture linear wrap

@technique BumpRender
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
uniform vec4 vecLight;
uniform vec4 vecEye;
uniform sampler2D MeshTexture;
uniform sampler2D BumpTexture;
void main() {
  vec4 base = texture(MeshTexture, vUV);
  vec3 b = texture(BumpTexture, vUV).rgb * 2.0 - 1.0;
  vec3 nrm = normalize(normalize(vNormal) + vec3(b.xy, 0.0));
  float diffuse = max(dot(nrm, normalize(-vecLight.xyz)), 0.0);
  gfxOutput(vec4(base.rgb * (0.4 + 0.6 * diffuse), base.a));
}
