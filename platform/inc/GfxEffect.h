#pragma once
// Effects: programs of our own that a draw uses instead of the fixed-function
// stages, in the shape of the effect objects the renderer was written
// against: named parameters (float, int, bool, vector, matrix, texture),
// techniques made of passes, float annotations on passes, and the
// Begin / BeginPass / CommitChanges / EndPass / End protocol.
//
// An effect is described in plain data (GfxEffectDesc) and created by the
// device (GfxDevice::CreateEffect). The OpenGL backend compiles each pass's
// GLSL after a prelude of its own (see docs/graphics-device.md, "Effects");
// the null backend compiles nothing and records the calls, and each draw
// made inside a pass keeps a snapshot of the effect's values.
//
// Parameter values follow the effect rule: a value set between
// BeginPass and EndPass reaches the draws only after CommitChanges (or the
// next BeginPass); a value set outside a pass is used by the next pass.
//
// Only the main thread uses effects. Nothing here includes SDL or GL.
#include <cstdint>
#include <string>
#include <vector>

#include "GfxResources.h"
#include "GfxTypes.h"

namespace Platform {

enum class GfxEffectParamType : uint8_t { Float, Int, Bool, Vector, Matrix, Texture };

// When the backend builds an effect's programs: at creation, or on first use
// (compiling programs is most of an effect's cost, and many are never used).
enum class GfxEffectBuild : uint8_t { Now, OnFirstUse };

// How a texture parameter is sampled.
struct GfxEffectSampler {
    uint32_t filter = GfxFilter::Linear;    // GfxFilter::Point or Linear (no mipmaps)
    uint32_t address = GfxAddress::Clamp;   // GfxAddress::Clamp or Wrap
};

struct GfxEffectParamDesc {
    std::string name;  // the GLSL uniform of the same name
    GfxEffectParamType type = GfxEffectParamType::Float;
    // The initial value: floats, ints and bools as the first number, a
    // vector as four, a matrix as sixteen by rows.
    float value[16] = {};
    GfxEffectSampler sampler;  // textures only
};

struct GfxEffectAnnotation {
    std::string name;
    float value = 0.0f;
};

// A render state a pass sets while it is active (as an effect file's pass
// block does); End puts back what the device had at Begin.
struct GfxEffectRenderState {
    GfxRenderState state;
    uint32_t value = 0;
};

struct GfxEffectPassDesc {
    std::string name;
    // GLSL without a #version line: the backend puts its prelude first
    // (attributes, the position helpers, gfxOutput).
    std::string vertexShader;
    std::string fragmentShader;
    std::vector<GfxEffectAnnotation> annotations;
    std::vector<GfxEffectRenderState> renderStates;
};

struct GfxEffectTechniqueDesc {
    std::string name;
    std::vector<GfxEffectPassDesc> passes;
};

struct GfxEffectDesc {
    std::string name;
    std::vector<GfxEffectParamDesc> parameters;
    std::vector<GfxEffectTechniqueDesc> techniques;
};

// The values of an effect as one draw used them (the null backend keeps one
// per draw).
struct GfxEffectSnapshot {
    struct Param {
        std::string name;
        GfxEffectParamType type = GfxEffectParamType::Float;
        float value[16] = {};
        const GfxBaseTexture* texture = nullptr;
    };
    std::string effect;     // empty: the draw used the fixed-function stages
    std::string technique;
    int32_t pass = -1;
    std::vector<Param> params;

    const Param* Find(const std::string& name) const;
    // 0 (or null) when the parameter is missing.
    float Float(const std::string& name) const;
    const GfxBaseTexture* Texture(const std::string& name) const;
};

class GfxEffect : public GfxResource {
public:
    const GfxEffectDesc& Desc() const { return m_desc; }
    const std::string& Name() const { return m_desc.name; }

    // ---- building ----
    // Builds the backend's programs when they are not built yet: Ok, or the
    // backend's failure (Fail with the reason in GfxLastError(); tried again
    // on the next call). Begin builds them too.
    GfxResult Build();
    bool IsBuilt() const { return m_built; }

    // ---- techniques and passes ----
    // InvalidCall for an unknown name (the current technique stays) or while
    // the effect is begun.
    GfxResult SetTechnique(const char* name);
    // The current technique's name ("" when none is set).
    const char* GetCurrentTechnique() const;
    bool HasTechnique(const char* name) const;
    // Starts the current technique (building the programs first when they
    // are not yet; their failure is Begin's); passes gets its pass count.
    GfxResult Begin(uint32_t* passes, uint32_t flags = 0);
    // Binds pass n for the following draws (values are committed).
    GfxResult BeginPass(uint32_t pass);
    // Makes the values set since the last commit reach the draws.
    GfxResult CommitChanges();
    GfxResult EndPass();
    GfxResult End();
    bool IsBegun() const { return m_begun; }
    int32_t ActivePass() const { return m_activePass; }
    // A float annotation of a pass of the current technique: false (value
    // untouched) when the pass or the annotation does not exist.
    bool GetPassAnnotation(uint32_t pass, const char* name, float* value) const;

    // ---- parameters ----
    // InvalidCall for an unknown name or a type that does not convert
    // (numbers convert among float, int and bool; vectors, matrices and
    // textures only take their own type).
    GfxResult SetFloat(const char* name, float value);
    GfxResult SetInt(const char* name, int32_t value);
    GfxResult SetBool(const char* name, bool value);
    GfxResult SetVector(const char* name, const float value[4]);
    GfxResult SetMatrix(const char* name, const GfxMatrix& value);
    // The texture must belong to the effect's device (or be null).
    GfxResult SetTexture(const char* name, GfxBaseTexture* texture);
    GfxResult GetFloat(const char* name, float* value) const;
    GfxResult GetInt(const char* name, int32_t* value) const;
    GfxResult GetBool(const char* name, bool* value) const;
    GfxResult GetVector(const char* name, float value[4]) const;
    GfxResult GetMatrix(const char* name, GfxMatrix* value) const;
    GfxBaseTexture* GetTexture(const char* name) const;
    // The parameter's index, or -1.
    int32_t FindParameter(const char* name) const;

    // Device-loss hooks of the effect protocol. Nothing is lost here; they
    // only end a begun technique so that the effect can be released.
    GfxResult OnLostDevice();
    GfxResult OnResetDevice();

    // ---- for the backends ----
    struct Value {
        float f[16] = {};
        GfxRef<GfxBaseTexture> texture;
    };
    // What draws inside the active pass use.
    const std::vector<Value>& CommittedValues() const { return m_committed; }
    int32_t ActiveTechnique() const { return m_technique; }
    const GfxEffectPassDesc* ActivePassDesc() const;
    GfxEffectSnapshot Snapshot() const;
    // Per technique and pass (in order, techniques first): the backend's
    // program and its uniform locations, one per parameter.
    struct PassBackend {
        GfxBackendData data;
        std::vector<int32_t> locations;
        int32_t viewport = -1, halfPixel = -1, alphaTest = -1;
    };
    std::vector<PassBackend> m_passBackend;
    // Index into m_passBackend of (technique, pass).
    size_t PassIndex(int32_t technique, int32_t pass) const;

private:
    friend class GfxDevice;
    GfxEffect(GfxDevice* device, GfxEffectDesc desc);
    ~GfxEffect() override;
    int32_t Find(const char* name, GfxEffectParamType* type) const;
    GfxResult SetNumber(const char* name, float value, const char* call);
    void Commit();

    GfxEffectDesc m_desc;
    std::vector<Value> m_values;     // as set
    std::vector<Value> m_committed;  // as the draws see them
    int32_t m_technique = -1;
    int32_t m_activePass = -1;
    bool m_begun = false;
    bool m_built = false;
    // The device's values of the states the passes changed since Begin.
    std::vector<GfxEffectRenderState> m_savedStates;
};

}  // namespace Platform
