// Effects: parameters, techniques and the pass protocol, common to both
// backends. The backends only build the pass programs and draw with them.
#include "GfxEffect.h"

#include <cstring>
#include <set>

#include "GfxDevice.h"

namespace Platform {

namespace {

// The limit covers the whole effect, not one pass: a texture parameter counts even if no pass
// samples it.
constexpr uint32_t kMaxEffectTextures = kGfxMaxStages;

// These three types share the first float of a value, so their setters and getters are
// interchangeable: SetFloat works on an Int parameter and GetBool on a Float.
bool IsNumber(GfxEffectParamType t) {
    return t == GfxEffectParamType::Float || t == GfxEffectParamType::Int || t == GfxEffectParamType::Bool;
}

// Ints are kept as the float they convert to; reading one back truncates.
float StoreNumber(GfxEffectParamType t, float v) {
    switch (t) {
        // Rounds toward zero: 2.7 is kept as 2.0 and -2.7 as -2.0.
        case GfxEffectParamType::Int: return float(int32_t(v));
        case GfxEffectParamType::Bool: return v != 0.0f ? 1.0f : 0.0f;
        default: return v;
    }
}

// Accepts 1 to 255 characters, ASCII letters, digits and underscores, with no digit first: "_x1"
// passes, "1x" does not. Comparing ranges keeps the result independent of the locale.
bool ValidIdentifier(const std::string& s) {
    if (s.empty() || s.size() > 255) return false;
    for (size_t i = 0; i < s.size(); ++i) {
        char c = s[i];
        bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
        bool digit = c >= '0' && c <= '9';
        if (!letter && !(digit && i > 0)) return false;
    }
    // The backend's own names start with "gfx_".
    return s.compare(0, 4, "gfx_") != 0;
}

}  // namespace

// ---- snapshot ---------------------------------------------------------------------------

const GfxEffectSnapshot::Param* GfxEffectSnapshot::Find(const std::string& name) const {
    for (const Param& p : params)
        if (p.name == name) return &p;
    return nullptr;
}

// An unknown name reads as 0. The type is not checked, so a vector or matrix gives its first
// component.
float GfxEffectSnapshot::Float(const std::string& name) const {
    const Param* p = Find(name);
    return p ? p->value[0] : 0.0f;
}

// Null means either an unknown name or a parameter without a texture; Find tells the two apart.
const GfxBaseTexture* GfxEffectSnapshot::Texture(const std::string& name) const {
    const Param* p = Find(name);
    return p ? p->texture : nullptr;
}

// ---- device side --------------------------------------------------------------------------

GfxResult GfxDevice::CreateEffect(const GfxEffectDesc& desc, GfxEffect** out, GfxEffectBuild build) {
    // Recorded before any check, so refused calls show up in the record too. The effect's own
    // recorded methods keep the same order.
    Rec("CreateEffect(%s)", desc.name.c_str());
    if (!out) return GfxResult::InvalidCall;
    *out = nullptr;
    // The whole description is checked before anything is allocated. Later code relies on this:
    // parameter and technique names are unique, and each technique has at least one pass.
    std::set<std::string> names;
    uint32_t textures = 0;
    for (const GfxEffectParamDesc& p : desc.parameters) {
        if (!ValidIdentifier(p.name) || !names.insert(p.name).second) return GfxResult::InvalidCall;
        if (p.type == GfxEffectParamType::Texture && ++textures > kMaxEffectTextures) return GfxResult::InvalidCall;
    }
    std::set<std::string> techniques;
    for (const GfxEffectTechniqueDesc& t : desc.techniques) {
        // Lookup by name stops at the first match, so a second technique of the same name could
        // never be selected.
        if (t.name.empty() || !techniques.insert(t.name).second || t.passes.empty()) return GfxResult::InvalidCall;
        for (const GfxEffectPassDesc& p : t.passes)
            if (p.vertexShader.empty() || p.fragmentShader.empty()) return GfxResult::InvalidCall;
    }
    auto* e = new GfxEffect(this, desc);
    // Without Now the programs are built by the first Begin, and a shader error surfaces there
    // instead of here.
    if (build == GfxEffectBuild::Now) {
        GfxResult r = e->Build();
        if (GfxFailed(r)) {
            // Drops the new effect; *out is still null from above, so the caller has nothing to
            // release.
            e->Release();
            return r;
        }
    }
    *out = e;
    return GfxResult::Ok;
}

// Safe to call repeatedly: once a build succeeds, later calls return at once. A failure leaves
// m_built false, so the next Begin tries again.
GfxResult GfxEffect::Build() {
    if (m_built) return GfxResult::Ok;
    GfxDevice* d = GetDevice();
    if (!d) return GfxResult::InvalidCall;
    const GfxResult r = d->BackendCreateEffect(*this);
    m_built = GfxSucceeded(r);
    return r;
}

// The reference and the pointer in the device state must change together, or the state could name
// an effect that is no longer held. Null unbinds.
void GfxDevice::BindEffect(GfxEffect* effect) {
    m_effectRef.Assign(effect);
    m_state.effect = effect;
}

// ---- the effect ---------------------------------------------------------------------------

GfxEffect::GfxEffect(GfxDevice* device, GfxEffectDesc desc)
    : GfxResource(device, GfxResourceKind::Effect), m_desc(std::move(desc)) {
    m_values.resize(m_desc.parameters.size());
    for (size_t i = 0; i < m_values.size(); ++i)
        std::memcpy(m_values[i].f, m_desc.parameters[i].value, sizeof(m_values[i].f));
    // Setters write m_values, while Snapshot reads m_committed; Commit copies the first to the
    // second. Starting equal makes the defaults visible before any pass has begun.
    m_committed = m_values;
    // Backend data sits in one flat array with a slot for each pass of every technique, addressed
    // through PassIndex.
    size_t passes = 0;
    for (const auto& t : m_desc.techniques) passes += t.passes.size();
    m_passBackend.resize(passes);
    if (!m_desc.techniques.empty()) m_technique = 0;
}

GfxEffect::~GfxEffect() { DetachNow(); }

// Adds up the passes of the earlier techniques: with techniques of 2 and 3 passes, technique 1,
// pass 2 gives 2 + 2 = 4. The arguments are not range-checked, so they must name an existing pass.
size_t GfxEffect::PassIndex(int32_t technique, int32_t pass) const {
    size_t index = 0;
    for (int32_t t = 0; t < technique; ++t) index += m_desc.techniques[size_t(t)].passes.size();
    return index + size_t(pass);
}

// Null outside BeginPass and EndPass. The indexing needs no bounds check, because BeginPass
// checked the pass and the technique cannot change until End.
const GfxEffectPassDesc* GfxEffect::ActivePassDesc() const {
    if (m_technique < 0 || m_activePass < 0) return nullptr;
    return &m_desc.techniques[size_t(m_technique)].passes[size_t(m_activePass)];
}

GfxResult GfxEffect::SetTechnique(const char* name) {
    if (GetDevice()) GetDevice()->Rec("Effect.SetTechnique(%s,%s)", m_desc.name.c_str(), name ? name : "");
    // The technique is locked between Begin and End, since the pass count given out and the active
    // pass index belong to it. An unknown name also leaves the current technique in place.
    if (!name || m_begun) return GfxResult::InvalidCall;
    for (size_t i = 0; i < m_desc.techniques.size(); ++i) {
        if (m_desc.techniques[i].name == name) {
            m_technique = int32_t(i);
            return GfxResult::Ok;
        }
    }
    return GfxResult::InvalidCall;
}

// The pointer refers to the effect's own description, so it must not outlive the effect.
const char* GfxEffect::GetCurrentTechnique() const {
    return m_technique >= 0 ? m_desc.techniques[size_t(m_technique)].name.c_str() : "";
}

bool GfxEffect::HasTechnique(const char* name) const {
    if (!name) return false;
    for (const auto& t : m_desc.techniques)
        if (t.name == name) return true;
    return false;
}

GfxResult GfxEffect::Begin(uint32_t* passes, uint32_t flags) {
    (void)flags;
    if (GetDevice()) GetDevice()->Rec("Effect.Begin(%s)", m_desc.name.c_str());
    if (m_begun || m_technique < 0 || !GetDevice()) return GfxResult::InvalidCall;
    // On failure the effect stays not begun and *passes is untouched, so no End is due.
    const GfxResult built = Build();
    if (GfxFailed(built)) return built;
    m_begun = true;
    if (passes) *passes = uint32_t(m_desc.techniques[size_t(m_technique)].passes.size());
    return GfxResult::Ok;
}

GfxResult GfxEffect::BeginPass(uint32_t pass) {
    GfxDevice* d = GetDevice();
    if (d) d->Rec("Effect.BeginPass(%s,%u)", m_desc.name.c_str(), pass);
    // Passes do not nest: the previous one must be closed with EndPass first.
    if (!d || !m_begun || m_activePass >= 0) return GfxResult::InvalidCall;
    if (pass >= m_desc.techniques[size_t(m_technique)].passes.size()) return GfxResult::InvalidCall;
    m_activePass = int32_t(pass);
    // Values set before this point apply to the pass; those set later wait for CommitChanges or
    // the next BeginPass.
    Commit();
    for (const GfxEffectRenderState& rs : m_desc.techniques[size_t(m_technique)].passes[pass].renderStates) {
        // A state is saved only the first time any pass since Begin changes it. If the caller had
        // 1, pass 0 sets 2 and pass 1 sets 3, only 1 is saved and End restores it. Saving again
        // would record 2 as well, and End, replaying in order, would finish on 2.
        bool saved = false;
        for (const GfxEffectRenderState& s : m_savedStates) saved = saved || s.state == rs.state;
        if (!saved) m_savedStates.push_back({rs.state, d->GetRenderState(rs.state)});
        d->SetRenderState(rs.state, rs.value);
    }
    d->BindEffect(this);
    return GfxResult::Ok;
}

GfxResult GfxEffect::CommitChanges() {
    if (GetDevice()) GetDevice()->Rec("Effect.CommitChanges(%s)", m_desc.name.c_str());
    if (m_activePass < 0) return GfxResult::InvalidCall;
    Commit();
    return GfxResult::Ok;
}

// Render states are not restored here, so a pass's changes carry over into the next pass until
// End.
GfxResult GfxEffect::EndPass() {
    GfxDevice* d = GetDevice();
    if (d) d->Rec("Effect.EndPass(%s)", m_desc.name.c_str());
    if (m_activePass < 0) return GfxResult::InvalidCall;
    m_activePass = -1;
    // Another effect may have been bound since BeginPass; its binding must survive.
    if (d && d->m_state.effect == this) d->BindEffect(nullptr);
    return GfxResult::Ok;
}

GfxResult GfxEffect::End() {
    if (GetDevice()) GetDevice()->Rec("Effect.End(%s)", m_desc.name.c_str());
    if (!m_begun) return GfxResult::InvalidCall;
    // Ending with a pass still open closes it first, which also unbinds the effect.
    if (m_activePass >= 0) EndPass();
    m_begun = false;
    // With no device left there is nothing to restore, and the saved states are just dropped.
    if (GfxDevice* d = GetDevice())
        for (const GfxEffectRenderState& s : m_savedStates) d->SetRenderState(s.state, s.value);
    m_savedStates.clear();
    return GfxResult::Ok;
}

// Looks in the current technique and needs no Begin. A null value pointer merely asks whether the
// annotation exists; when it is not found, *value keeps its content.
bool GfxEffect::GetPassAnnotation(uint32_t pass, const char* name, float* value) const {
    if (!name || m_technique < 0) return false;
    const auto& passes = m_desc.techniques[size_t(m_technique)].passes;
    if (pass >= passes.size()) return false;
    for (const GfxEffectAnnotation& a : passes[pass].annotations) {
        if (a.name == name) {
            if (value) *value = a.value;
            return true;
        }
    }
    return false;
}

// Closes an open Begin, so drawing must start again from Begin afterwards.
GfxResult GfxEffect::OnLostDevice() {
    if (m_begun) End();
    return GfxResult::Ok;
}

GfxResult GfxEffect::OnResetDevice() { return GfxResult::Ok; }

void GfxEffect::Commit() { m_committed = m_values; }

int32_t GfxEffect::FindParameter(const char* name) const {
    if (!name) return -1;
    for (size_t i = 0; i < m_desc.parameters.size(); ++i)
        if (m_desc.parameters[i].name == name) return int32_t(i);
    return -1;
}

// *type is written only when the name is found, so callers must test the index before they read
// the type.
int32_t GfxEffect::Find(const char* name, GfxEffectParamType* type) const {
    int32_t i = FindParameter(name);
    if (i >= 0 && type) *type = m_desc.parameters[size_t(i)].type;
    return i;
}

// The parameter's type decides what is stored, not the setter used: SetInt with 5 on a Bool
// parameter stores 1.0. The call argument only names the setter in the record.
GfxResult GfxEffect::SetNumber(const char* name, float value, const char* call) {
    if (GetDevice()) GetDevice()->Rec("Effect.%s(%s,%s,%g)", call, m_desc.name.c_str(), name ? name : "", double(value));
    GfxEffectParamType t;
    int32_t i = Find(name, &t);
    if (i < 0 || !IsNumber(t)) return GfxResult::InvalidCall;
    m_values[size_t(i)].f[0] = StoreNumber(t, value);
    return GfxResult::Ok;
}

GfxResult GfxEffect::SetFloat(const char* name, float value) { return SetNumber(name, value, "SetFloat"); }
GfxResult GfxEffect::SetInt(const char* name, int32_t value) { return SetNumber(name, float(value), "SetInt"); }
GfxResult GfxEffect::SetBool(const char* name, bool value) { return SetNumber(name, value ? 1.0f : 0.0f, "SetBool"); }

GfxResult GfxEffect::SetVector(const char* name, const float value[4]) {
    if (GetDevice())
        GetDevice()->Rec("Effect.SetVector(%s,%s)", m_desc.name.c_str(), name ? name : "");
    GfxEffectParamType t;
    int32_t i = Find(name, &t);
    if (i < 0 || t != GfxEffectParamType::Vector || !value) return GfxResult::InvalidCall;
    std::memcpy(m_values[size_t(i)].f, value, sizeof(float) * 4);
    return GfxResult::Ok;
}

GfxResult GfxEffect::SetMatrix(const char* name, const GfxMatrix& value) {
    if (GetDevice())
        GetDevice()->Rec("Effect.SetMatrix(%s,%s)", m_desc.name.c_str(), name ? name : "");
    GfxEffectParamType t;
    int32_t i = Find(name, &t);
    if (i < 0 || t != GfxEffectParamType::Matrix) return GfxResult::InvalidCall;
    // The 16 floats are copied in memory order, without transposing.
    std::memcpy(m_values[size_t(i)].f, &value.m[0][0], sizeof(float) * 16);
    return GfxResult::Ok;
}

GfxResult GfxEffect::SetTexture(const char* name, GfxBaseTexture* texture) {
    if (GetDevice())
        GetDevice()->Rec("Effect.SetTexture(%s,%s,%p)", m_desc.name.c_str(), name ? name : "",
                         static_cast<void*>(texture));
    GfxEffectParamType t;
    int32_t i = Find(name, &t);
    if (i < 0 || t != GfxEffectParamType::Texture) return GfxResult::InvalidCall;
    // A texture must belong to the effect's own device. Null is accepted and clears the parameter.
    if (texture && texture->GetDevice() != GetDevice()) return GfxResult::InvalidCall;
    m_values[size_t(i)].texture.Assign(texture);
    return GfxResult::Ok;
}

// Like the other getters, reads m_values: a value just set comes back even before it is committed.
GfxResult GfxEffect::GetFloat(const char* name, float* value) const {
    GfxEffectParamType t;
    int32_t i = Find(name, &t);
    if (i < 0 || !IsNumber(t) || !value) return GfxResult::InvalidCall;
    *value = m_values[size_t(i)].f[0];
    return GfxResult::Ok;
}

GfxResult GfxEffect::GetInt(const char* name, int32_t* value) const {
    // Filled only when GetFloat succeeds, which is why its result is tested before f is used.
    float f;
    if (!value || GfxFailed(GetFloat(name, &f))) return GfxResult::InvalidCall;
    *value = int32_t(f);
    return GfxResult::Ok;
}

GfxResult GfxEffect::GetBool(const char* name, bool* value) const {
    float f;
    if (!value || GfxFailed(GetFloat(name, &f))) return GfxResult::InvalidCall;
    *value = f != 0.0f;
    return GfxResult::Ok;
}

GfxResult GfxEffect::GetVector(const char* name, float value[4]) const {
    GfxEffectParamType t;
    int32_t i = Find(name, &t);
    if (i < 0 || t != GfxEffectParamType::Vector || !value) return GfxResult::InvalidCall;
    std::memcpy(value, m_values[size_t(i)].f, sizeof(float) * 4);
    return GfxResult::Ok;
}

GfxResult GfxEffect::GetMatrix(const char* name, GfxMatrix* value) const {
    GfxEffectParamType t;
    int32_t i = Find(name, &t);
    if (i < 0 || t != GfxEffectParamType::Matrix || !value) return GfxResult::InvalidCall;
    std::memcpy(&value->m[0][0], m_values[size_t(i)].f, sizeof(float) * 16);
    return GfxResult::Ok;
}

GfxBaseTexture* GfxEffect::GetTexture(const char* name) const {
    GfxEffectParamType t;
    int32_t i = Find(name, &t);
    if (i < 0 || t != GfxEffectParamType::Texture) return nullptr;
    return m_values[size_t(i)].texture.Get();
}

// Shows the committed values, not those set since, so it can differ from what the getters return.
// Outside a pass, pass is -1 and the values are those of the last commit.
GfxEffectSnapshot GfxEffect::Snapshot() const {
    GfxEffectSnapshot s;
    s.effect = m_desc.name;
    s.technique = GetCurrentTechnique();
    s.pass = m_activePass;
    for (size_t i = 0; i < m_desc.parameters.size(); ++i) {
        GfxEffectSnapshot::Param p;
        p.name = m_desc.parameters[i].name;
        p.type = m_desc.parameters[i].type;
        std::memcpy(p.value, m_committed[i].f, sizeof(p.value));
        p.texture = m_committed[i].texture.Get();
        s.params.push_back(std::move(p));
    }
    return s;
}

}  // namespace Platform
