// Water: water surface: bump, mirror, specular and alpha by the view angle.
// The maths are in docs/effects.md; the file syntax is there too: lines
// starting with "@" declare parameters, techniques, passes, annotations,
// states and the GLSL blocks (@vertex, @fragment) that follow them.
@parameter matrix mWorldViewProjection identity
@parameter matrix mWorld identity
@parameter vector vecLight 0 0 -1 1
@parameter vector vecEye 0 0 0 1
@parameter bool UseMirror 0
@parameter vector BaseColor 0 0 0 1
@parameter float BaseAlpha 0.5
@parameter float WaterAlpha 0.5
@parameter float DistortOffset 0
@parameter vector Shift1Factor 0 0 0 1
@parameter vector Shift2Factor 0 0 0 1
@parameter int SpecularPower 0
@parameter float TimeStamp 0
@parameter bool UseCombine 0
@parameter texture MirrorTexture linear clamp
@parameter texture BumpTexture linear wrap
@parameter texture CombineTexture linear wrap

@technique WaterRender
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
uniform bool UseMirror;
uniform vec4 BaseColor;
uniform float BaseAlpha;
uniform float WaterAlpha;
uniform float DistortOffset;
uniform vec4 Shift1Factor;
uniform vec4 Shift2Factor;
uniform int SpecularPower;
uniform float TimeStamp;
uniform bool UseCombine;
uniform sampler2D MirrorTexture;
uniform sampler2D BumpTexture;
uniform sampler2D CombineTexture;
void main() {
  vec2 uv1 = vUV + Shift1Factor.xy * TimeStamp;
  vec2 uv2 = vUV + Shift2Factor.xy * TimeStamp;
  vec3 b1 = texture(BumpTexture, uv1).rgb * 2.0 - 1.0;
  vec3 b2 = (UseCombine ? texture(CombineTexture, uv2) : texture(BumpTexture, uv2)).rgb * 2.0 - 1.0;
  vec3 n = normalize(vec3((b1.xy + b2.xy) * 0.5, 1.0));
  vec3 color = BaseColor.rgb;
  if (UseMirror) {
    vec2 s = vClip.xy / vClip.w * vec2(0.5, -0.5) + 0.5 + n.xy * DistortOffset;
    color = mix(color, texture(MirrorTexture, s).rgb, 0.5);
  }
  vec3 v = normalize(vecEye.xyz - vWorld);
  vec3 l = normalize(-vecLight.xyz);
  float spec = SpecularPower > 0 ? pow(max(dot(reflect(-l, n), v), 0.0), float(SpecularPower)) : 0.0;
  float a = clamp(BaseAlpha + WaterAlpha * (1.0 - abs(dot(n, v))), 0.0, 1.0);
  gfxOutput(vec4(clamp(color + vec3(spec), 0.0, 1.0), a));
}
