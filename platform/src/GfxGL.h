#pragma once
// Internal to the OpenGL backend: the GL entry points (loaded through SDL),
// and the fixed-function key from which GLSL programs are generated.
#include <GL/glcorearb.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <unordered_map>

#include "GfxDevice.h"

namespace Platform {
namespace gl {

#define KORVANS_GL_FUNCTIONS(X)                                                                                       \
    X(PFNGLGETSTRINGPROC, GetString)                                                                                  \
    X(PFNGLGETSTRINGIPROC, GetStringi)                                                                                \
    X(PFNGLGETINTEGERVPROC, GetIntegerv)                                                                              \
    X(PFNGLGETFLOATVPROC, GetFloatv)                                                                                  \
    X(PFNGLGETERRORPROC, GetError)                                                                                    \
    X(PFNGLENABLEPROC, Enable)                                                                                        \
    X(PFNGLDISABLEPROC, Disable)                                                                                      \
    X(PFNGLVIEWPORTPROC, Viewport)                                                                                    \
    X(PFNGLSCISSORPROC, Scissor)                                                                                      \
    X(PFNGLCLEARCOLORPROC, ClearColor)                                                                                \
    X(PFNGLCLEARDEPTHPROC, ClearDepth)                                                                                \
    X(PFNGLCLEARSTENCILPROC, ClearStencil)                                                                            \
    X(PFNGLCLEARPROC, Clear)                                                                                          \
    X(PFNGLCOLORMASKPROC, ColorMask)                                                                                  \
    X(PFNGLDEPTHMASKPROC, DepthMask)                                                                                  \
    X(PFNGLSTENCILMASKPROC, StencilMask)                                                                              \
    X(PFNGLDEPTHFUNCPROC, DepthFunc)                                                                                  \
    X(PFNGLDEPTHRANGEPROC, DepthRange)                                                                                \
    X(PFNGLBLENDFUNCSEPARATEPROC, BlendFuncSeparate)                                                                  \
    X(PFNGLBLENDEQUATIONSEPARATEPROC, BlendEquationSeparate)                                                          \
    X(PFNGLCULLFACEPROC, CullFace)                                                                                    \
    X(PFNGLFRONTFACEPROC, FrontFace)                                                                                  \
    X(PFNGLPOLYGONMODEPROC, PolygonMode)                                                                              \
    X(PFNGLPOLYGONOFFSETPROC, PolygonOffset)                                                                          \
    X(PFNGLPOINTPARAMETERIPROC, PointParameteri)                                                                      \
    X(PFNGLPIXELSTOREIPROC, PixelStorei)                                                                              \
    X(PFNGLREADPIXELSPROC, ReadPixels)                                                                                \
    X(PFNGLFLUSHPROC, Flush)                                                                                          \
    X(PFNGLFINISHPROC, Finish)                                                                                        \
    X(PFNGLGENTEXTURESPROC, GenTextures)                                                                              \
    X(PFNGLDELETETEXTURESPROC, DeleteTextures)                                                                        \
    X(PFNGLBINDTEXTUREPROC, BindTexture)                                                                              \
    X(PFNGLACTIVETEXTUREPROC, ActiveTexture)                                                                          \
    X(PFNGLTEXIMAGE2DPROC, TexImage2D)                                                                                \
    X(PFNGLTEXSUBIMAGE2DPROC, TexSubImage2D)                                                                          \
    X(PFNGLCOMPRESSEDTEXIMAGE2DPROC, CompressedTexImage2D)                                                            \
    X(PFNGLGETTEXIMAGEPROC, GetTexImage)                                                                              \
    X(PFNGLGETCOMPRESSEDTEXIMAGEPROC, GetCompressedTexImage)                                                          \
    X(PFNGLGETTEXLEVELPARAMETERIVPROC, GetTexLevelParameteriv)                                                        \
    X(PFNGLTEXPARAMETERIPROC, TexParameteri)                                                                          \
    X(PFNGLGENSAMPLERSPROC, GenSamplers)                                                                              \
    X(PFNGLDELETESAMPLERSPROC, DeleteSamplers)                                                                        \
    X(PFNGLBINDSAMPLERPROC, BindSampler)                                                                              \
    X(PFNGLSAMPLERPARAMETERIPROC, SamplerParameteri)                                                                  \
    X(PFNGLSAMPLERPARAMETERFPROC, SamplerParameterf)                                                                  \
    X(PFNGLSAMPLERPARAMETERFVPROC, SamplerParameterfv)                                                                \
    X(PFNGLGENBUFFERSPROC, GenBuffers)                                                                                \
    X(PFNGLDELETEBUFFERSPROC, DeleteBuffers)                                                                          \
    X(PFNGLBINDBUFFERPROC, BindBuffer)                                                                                \
    X(PFNGLBUFFERDATAPROC, BufferData)                                                                                \
    X(PFNGLBUFFERSUBDATAPROC, BufferSubData)                                                                          \
    X(PFNGLGENVERTEXARRAYSPROC, GenVertexArrays)                                                                      \
    X(PFNGLDELETEVERTEXARRAYSPROC, DeleteVertexArrays)                                                                \
    X(PFNGLBINDVERTEXARRAYPROC, BindVertexArray)                                                                      \
    X(PFNGLVERTEXATTRIBPOINTERPROC, VertexAttribPointer)                                                              \
    X(PFNGLENABLEVERTEXATTRIBARRAYPROC, EnableVertexAttribArray)                                                      \
    X(PFNGLDISABLEVERTEXATTRIBARRAYPROC, DisableVertexAttribArray)                                                    \
    X(PFNGLCREATESHADERPROC, CreateShader)                                                                            \
    X(PFNGLSHADERSOURCEPROC, ShaderSource)                                                                            \
    X(PFNGLCOMPILESHADERPROC, CompileShader)                                                                          \
    X(PFNGLGETSHADERIVPROC, GetShaderiv)                                                                              \
    X(PFNGLGETSHADERINFOLOGPROC, GetShaderInfoLog)                                                                    \
    X(PFNGLDELETESHADERPROC, DeleteShader)                                                                            \
    X(PFNGLCREATEPROGRAMPROC, CreateProgram)                                                                          \
    X(PFNGLATTACHSHADERPROC, AttachShader)                                                                            \
    X(PFNGLBINDATTRIBLOCATIONPROC, BindAttribLocation)                                                                \
    X(PFNGLBINDFRAGDATALOCATIONPROC, BindFragDataLocation)                                                            \
    X(PFNGLLINKPROGRAMPROC, LinkProgram)                                                                              \
    X(PFNGLGETPROGRAMIVPROC, GetProgramiv)                                                                            \
    X(PFNGLGETPROGRAMINFOLOGPROC, GetProgramInfoLog)                                                                  \
    X(PFNGLDELETEPROGRAMPROC, DeleteProgram)                                                                          \
    X(PFNGLUSEPROGRAMPROC, UseProgram)                                                                                \
    X(PFNGLGETUNIFORMLOCATIONPROC, GetUniformLocation)                                                                \
    X(PFNGLUNIFORM1IPROC, Uniform1i)                                                                                  \
    X(PFNGLUNIFORM1FPROC, Uniform1f)                                                                                  \
    X(PFNGLUNIFORM4FPROC, Uniform4f)                                                                                  \
    X(PFNGLUNIFORM4FVPROC, Uniform4fv)                                                                                \
    X(PFNGLUNIFORM3FVPROC, Uniform3fv)                                                                                \
    X(PFNGLUNIFORM1FVPROC, Uniform1fv)                                                                                \
    X(PFNGLUNIFORMMATRIX4FVPROC, UniformMatrix4fv)                                                                    \
    X(PFNGLUNIFORMMATRIX3FVPROC, UniformMatrix3fv)                                                                    \
    X(PFNGLDRAWARRAYSPROC, DrawArrays)                                                                                \
    X(PFNGLDRAWELEMENTSBASEVERTEXPROC, DrawElementsBaseVertex)                                                        \
    X(PFNGLGENFRAMEBUFFERSPROC, GenFramebuffers)                                                                      \
    X(PFNGLDELETEFRAMEBUFFERSPROC, DeleteFramebuffers)                                                                \
    X(PFNGLBINDFRAMEBUFFERPROC, BindFramebuffer)                                                                      \
    X(PFNGLFRAMEBUFFERTEXTURE2DPROC, FramebufferTexture2D)                                                            \
    X(PFNGLFRAMEBUFFERRENDERBUFFERPROC, FramebufferRenderbuffer)                                                      \
    X(PFNGLCHECKFRAMEBUFFERSTATUSPROC, CheckFramebufferStatus)                                                        \
    X(PFNGLBLITFRAMEBUFFERPROC, BlitFramebuffer)                                                                      \
    X(PFNGLGENRENDERBUFFERSPROC, GenRenderbuffers)                                                                    \
    X(PFNGLDELETERENDERBUFFERSPROC, DeleteRenderbuffers)                                                              \
    X(PFNGLBINDRENDERBUFFERPROC, BindRenderbuffer)                                                                    \
    X(PFNGLRENDERBUFFERSTORAGEPROC, RenderbufferStorage)                                                              \
    X(PFNGLREADBUFFERPROC, ReadBuffer)                                                                                \
    X(PFNGLDRAWBUFFERPROC, DrawBuffer)                                                                                \
    X(PFNGLGENQUERIESPROC, GenQueries)                                                                                \
    X(PFNGLDELETEQUERIESPROC, DeleteQueries)                                                                          \
    X(PFNGLBEGINQUERYPROC, BeginQuery)                                                                                \
    X(PFNGLENDQUERYPROC, EndQuery)                                                                                    \
    X(PFNGLGETQUERYOBJECTUIVPROC, GetQueryObjectuiv)

#define KORVANS_GL_DECLARE(type, name) extern type name;
KORVANS_GL_FUNCTIONS(KORVANS_GL_DECLARE)
#undef KORVANS_GL_DECLARE
// Optional (ARB_clip_control, core in 4.5).
extern PFNGLCLIPCONTROLPROC ClipControl;
// Optional (ARB_get_program_binary, core in 4.1): all three, or none.
extern PFNGLPROGRAMBINARYPROC ProgramBinary;
extern PFNGLGETPROGRAMBINARYPROC GetProgramBinary;
extern PFNGLPROGRAMPARAMETERIPROC ProgramParameteri;
// The loaded driver's vendor, renderer and version, one line each (the
// program cache's driver identity).
const std::string& DriverIdentity();

// Loads every entry point through the current context; false when one is missing.
bool Load(std::string* missing);
bool HasExtension(const char* name);

}  // namespace gl

// ---- fixed-function programs ---------------------------------------------------------

// Everything that changes the generated GLSL. Plain bytes, so it can be
// compared and hashed as memory.
struct GLFFStage {
    uint8_t colorOp, colorArg1, colorArg2, alphaOp, alphaArg1, alphaArg2;
    uint8_t texKind;       // 0 none, 1 2-D, 2 cube
    uint8_t usesTexture;   // an argument or the operation reads the texture
    uint8_t coordSet;      // the vertex's texture coordinate set
    uint8_t coordGen;      // 0 pass-through, 1 camera normal, 2 camera position, 3 camera reflection
    uint8_t ttfCount;      // 0 no transform, else the coordinates kept after the matrix
    uint8_t ttfProjected;
};
struct GLFFKey {
    uint8_t pretransformed, hasNormal, hasDiffuse, hasSpecular, hasPSize;
    uint8_t texDims[8];
    uint8_t lighting;
    uint8_t lightCount;
    uint8_t lightTypes[8];
    uint8_t normalize, localViewer, specularEnable;
    uint8_t diffuseSrc, specularSrc, ambientSrc, emissiveSrc;  // 0 material, 1 vertex diffuse, 2 vertex specular
    uint8_t fogMode;    // 0 none, 1 exp, 2 exp2, 3 linear, 4 from the specular alpha
    uint8_t fogUsesZ;
    uint8_t pointSprite, pointScale;
    uint8_t clipMask;
    uint8_t stageCount;
    uint8_t alphaTest, alphaFunc;
    uint8_t depthFixup;  // no clip control: map depth 0..1 to -1..1 in the shader
    GLFFStage stages[kGfxMaxStages];

    bool operator==(const GLFFKey& o) const { return std::memcmp(this, &o, sizeof(*this)) == 0; }
};
static_assert(alignof(GLFFKey) == 1, "a key is plain bytes, without padding");

struct GLFFKeyHash {
    size_t operator()(const GLFFKey& k) const;
};

// The key of the next draw. Lights are compacted: the enabled lights in
// index order fill the program's light slots.
GLFFKey BuildFFKey(const GfxDeviceState& state, const GfxVertexLayout& layout, bool clipControl,
                   uint8_t enabledLights[kGfxMaxLights]);
std::string GenerateFFVertexShader(const GLFFKey& key);
std::string GenerateFFFragmentShader(const GLFFKey& key);

// Attribute locations shared by every generated program.
enum GLAttrib : uint32_t {
    kAttrPosition = 0, kAttrNormal = 1, kAttrDiffuse = 2, kAttrSpecular = 3, kAttrPSize = 4, kAttrTex0 = 5,
};

// Compiles a vertex and a fragment shader and links them with the attribute
// locations above and the output "fragColor". 0 on failure, with the
// compiler's or the linker's log in *log and *linkFailed telling which.
GLuint GLBuildProgram(const std::string& vertexSource, const std::string& fragmentSource, std::string* log,
                      bool* linkFailed);

struct GLFFProgram {
    GLuint program = 0;
    GLint uWorldView = -1, uProj = -1, uWorld = -1, uNormalMat = -1, uTexMat = -1;
    GLint uViewport = -1, uHalfPixel = -1;
    GLint uLightDiffuse = -1, uLightSpecular = -1, uLightAmbient = -1, uLightPos = -1, uLightDir = -1;
    GLint uLightAtten = -1, uLightSpot = -1;
    GLint uMatDiffuse = -1, uMatAmbient = -1, uMatSpecular = -1, uMatEmissive = -1, uMatPower = -1;
    GLint uGlobalAmbient = -1, uTFactor = -1, uFogColor = -1, uFogParams = -1, uAlphaRef = -1;
    GLint uClipPlanes = -1, uPoint = -1, uPointScale = -1;
};

// Generated programs by key; a program that does not compile is remembered
// as failed (program 0) and its log printed once.
class GLFFProgramCache {
public:
    ~GLFFProgramCache();
    const GLFFProgram* Get(const GLFFKey& key);
    size_t Size() const { return m_programs.size(); }
    void Clear();
    // Forgets the programs without GL calls (their context is gone).
    void Abandon() { m_programs.clear(); }

private:
    std::unordered_map<GLFFKey, GLFFProgram, GLFFKeyHash> m_programs;
};

// ---- effects (GfxGLEffect.cpp) ----------------------------------------------------------

// Sampler objects for effect textures: point or linear, clamp or wrap.
struct GLEffectSamplers {
    GLuint names[4] = {};
    GLuint Get(const GfxEffectSampler& sampler);
    void Release();
    void Abandon() { for (GLuint& n : names) n = 0; }
};

// Compiles and links every pass; Fail (reason in GfxLastError) when one does not build.
// Gives an uncompressed texture its storage on the device (every level of
// every face) the first time it is needed: uploaded, drawn into, sampled or
// read. A render target that is never drawn nor sampled holds no memory.
// Leaves the texture bound to the active unit.
void GLEnsureTextureStorage(GfxBaseTexture& texture);
GfxResult GLBuildEffect(GfxEffect& effect, bool clipControl);
void GLReleaseEffect(GfxEffect& effect);
// Makes the active pass's program current with the committed values and
// textures; false when the effect has no active pass or program.
bool GLUseEffect(GfxEffect& effect, const GfxDeviceState& state, GLEffectSamplers& samplers);

}  // namespace Platform
