/*
 * Loads a fixed table of effects into a map of records, links them into named chains, and keeps
 * one flat list of passes: the current chain's, then those of the appended chains. The map owns
 * the records, while chains and the combined list hold plain pointers to them, so a record that is
 * taken out must leave those too. Init fills the effects before the chains, which find their
 * members by name. GetEffectInfo and GetEffect compile a program on first use; one that fails is
 * removed everywhere and the rest carry on without it.
 */
#include "render/KD3DEffect.h"

#include <string>

#include "GfxDevice.h"
#include "GfxEffect.h"
#include "PlatformText.h"
#include "core/KException.h"
#include "core/LogManager.h"
#include "render/KRenderInterface.h"

using namespace Platform;

KD3DEffect* g_pKD3DEffect = nullptr;

namespace {

struct SEffectTableEntry {
    const char16_t* name;
    const char16_t* path;
    float vs;
    float ps;
};

// The game's effects, loaded in this order.
constexpr SEffectTableEntry kEffectTable[] = {
    {u"Shadowmap", u"..\\RiriData\\ClientSide1\\HLSL\\Shadowmap.fx", 1.1f, 2.0f},
    {u"Projector", u"..\\RiriData\\ClientSide1\\HLSL\\Projector.fx", 1.1f, 2.0f},
    {u"Halftone", u"..\\RiriData\\ClientSide1\\HLSL\\PP_ColorToneMap.fx", 0.0f, 2.0f},
    {u"Inverse", u"..\\RiriData\\ClientSide1\\HLSL\\PP_ColorInverse.fx", 0.0f, 2.0f},
    {u"Monochrome", u"..\\RiriData\\ClientSide1\\HLSL\\PP_ColorMonochrome.fx", 0.0f, 2.0f},
    {u"Saturation", u"..\\RiriData\\ClientSide1\\HLSL\\PP_ColorSaturation.fx", 0.0f, 2.0f},
    {u"Scene", u"..\\RiriData\\ClientSide1\\HLSL\\Scene.fx", 0.0f, 2.0f},
    {u"DownFilter2", u"..\\RiriData\\ClientSide1\\HLSL\\PP_ColorDownFilter2.fx", 0.0f, 2.0f},
    {u"UpFilter2", u"..\\RiriData\\ClientSide1\\HLSL\\PP_ColorUpFilter2.fx", 0.0f, 2.0f},
    {u"Combine4", u"..\\RiriData\\ClientSide1\\HLSL\\PP_ColorCombine4.fx", 0.0f, 2.0f},
    {u"BrightPass", u"..\\RiriData\\ClientSide1\\HLSL\\PP_ColorBrightPass.fx", 0.0f, 2.0f},
    {u"BlurH", u"..\\RiriData\\ClientSide1\\HLSL\\PP_ColorGBlurH.fx", 0.0f, 2.0f},
    {u"BlurV", u"..\\RiriData\\ClientSide1\\HLSL\\PP_ColorGBlurV.fx", 0.0f, 2.0f},
    {u"BloomH", u"..\\RiriData\\ClientSide1\\HLSL\\PP_ColorBloomH.fx", 0.0f, 2.0f},
    {u"BloomV", u"..\\RiriData\\ClientSide1\\HLSL\\PP_ColorBloomV.fx", 0.0f, 2.0f},
    {u"Combine", u"..\\RiriData\\ClientSide1\\HLSL\\PP_ColorCombine.fx", 0.0f, 2.0f},
    {u"Edge", u"..\\RiriData\\ClientSide1\\HLSL\\PP_ColorEdgeDetect.fx", 0.0f, 2.0f},
    {u"Depth", u"..\\RiriData\\ClientSide1\\HLSL\\Depth.fx", 1.1f, 1.1f},
    {u"DOFPreCombine", u"..\\RiriData\\ClientSide1\\HLSL\\PP_DOFPreCombine.fx", 0.0f, 2.0f},
    {u"DOFPostCombine", u"..\\RiriData\\ClientSide1\\HLSL\\PP_DOFPostCombine.fx", 0.0f, 2.0f},
    {u"Water", u"..\\RiriData\\ClientSide1\\HLSL\\Water.fx", 1.1f, 2.0f},
    {u"Bump", u"..\\RiriData\\ClientSide1\\HLSL\\Bump.fx", 1.1f, 2.0f},
};

struct SChainTableEntry {
    const char16_t* name;
    // Effect names in pass order. Slots a row leaves out are null, and Init stops at the first
    // null; the longest row, shan, fills nine of the ten.
    const char16_t* members[10];
};

// A name may stand twice in a row, and both slots then point at the same record and share its
// parameters. In Glow the scales multiply to 0.5 * 0.5 * 2 * 2 = 1.
constexpr SChainTableEntry kChainTable[] = {
    {u"Glow", {u"DownFilter2", u"DownFilter2", u"BrightPass", u"BloomH", u"BloomV", u"UpFilter2", u"UpFilter2",
               u"Combine"}},
    {u"DOF", {u"DOFPreCombine", u"DownFilter2", u"DownFilter2", u"BlurH", u"BlurV", u"UpFilter2", u"UpFilter2"}},
    {u"Test", {u"DownFilter2", u"DownFilter2", u"UpFilter2", u"UpFilter2"}},
    {u"shan", {u"DownFilter2", u"DownFilter2", u"BrightPass", u"BloomH", u"BloomV", u"UpFilter2", u"UpFilter2",
               u"Combine", u"Saturation"}},
    {u"shan1", {u"Saturation", u"BloomH", u"BloomV"}},
    {u"shan2", {u"Saturation"}},
};

// Reads the effect's file and makes its program on the device; null, with
// the reason in why, when there is no device, or the file cannot be read or
// parsed, or the device refuses the description. The device compiles the
// program on first use (see KD3DEffect::UseEffect), so an effect nobody
// draws with costs no compile.
GfxEffect* BuildEffect(GfxDevice* device, const SEffectInfo& info, std::string* why) {
    if (!device) {
        *why = "no device";
        return nullptr;
    }
    GfxEffectDesc desc;
    if (!KD3DEffect::LoadEffectProgram(info.m_strPath, &desc, why)) return nullptr;
    desc.name = Platform::Utf16ToUtf8(info.m_strName.View());  // the device's logs and records name it
    GfxEffect* effect = nullptr;
    if (GfxFailed(device->CreateEffect(desc, &effect, GfxEffectBuild::OnFirstUse))) {
        *why = "the device cannot make its program: " + GfxLastError();
        return nullptr;
    }
    return effect;
}

void LogEffectFileFailure(const char16_t* operation, const SEffectInfo& info, const std::string& why, bool fatal) {
    CLogManager::Instance()->LogMessage(fatal ? LOG_ERROR : LOG_WARNING, kLogCategory,
                                        fatal ? u"%s %s: %s %s\n" : u"%s %s: %s %s; the effect is left out\n",
                                        operation, info.m_strName.c_str(), info.m_strPath.c_str(),
                                        Platform::Utf8ToUtf16(why).c_str());
}

void ReleaseEffect(SEffectInfo* info) {
    if (!info->m_pEffect) return;
    info->m_pEffect->OnLostDevice();
    info->m_pEffect->Release();
    info->m_pEffect = nullptr;
}

// Parameter names reach the program as 8-bit text (the low byte of each
// unit; the names are ASCII and shorter than 256 characters).
std::string NarrowName(const KBasicString& name) {
    char buf[256];
    WideToNarrowString(buf, name.c_str(), sizeof(buf));
    return buf;
}

// Without an active window record the size is 1024 by 800. Init and ReloadEffect read it, so the
// blur scales follow the window's size at those two moments.
void WindowSize(int32_t& width, int32_t& height) {
    width = 1024;
    height = 800;
    if (g_pActiveWindowRecord) {
        width = g_pActiveWindowRecord->nWidth;
        height = g_pActiveWindowRecord->nHeight;
    }
}

}  // namespace

// Starts again from zero, so the maxima can also fall once MakeAbsent has removed a member. Each
// is taken on its own: Water (1.1, 2.0) beside Depth (1.1, 1.1) gives 1.1 and 2.0. An empty chain
// gets 0.0 for both.
void SEffectChain::ComputeVersions() {
    m_fMaxVSVersion = 0.0f;
    m_fMaxPSVersion = 0.0f;
    for (SEffectInfo* e : m_vecpEffects) {
        if (!e) continue;
        if (e->m_fVSVersion > m_fMaxVSVersion) m_fMaxVSVersion = e->m_fVSVersion;
        if (e->m_fPSVersion > m_fMaxPSVersion) m_fMaxPSVersion = e->m_fPSVersion;
    }
}

KD3DEffect::~KD3DEffect() {
    // Destructors are noexcept by default, so a text exception leaving Destroy would end the
    // process; it is swallowed here.
    try {
        Destroy();
    } catch (const char16_t*) {
    }
}

int KD3DEffect::Init(Platform::GfxDevice* device) {
    K_GUARD_BEGIN
    int32_t width, height;
    WindowSize(width, height);
    // Effects come first because the chains below look their members up in the map. One that did
    // not load is skipped here and in every chain that names it.
    for (const SEffectTableEntry& e : kEffectTable) {
        SEffectInfo* info = LoadEffect(device, KBasicString(e.name), KBasicString(e.path), e.vs, e.ps);
        if (!info) continue;
        const KBasicString& n = info->m_strName;
        // These factors repeat the scale annotations of the built-in descriptions (0.5, 2 and 4),
        // so change both places together.
        if (n == u"DownFilter2") info->m_fScaleX = info->m_fScaleY = 0.5f;
        if (n == u"UpFilter2") info->m_fScaleX = info->m_fScaleY = 2.0f;
        if (n == u"Combine4") info->m_fScaleX = info->m_fScaleY = 4.0f;
        // SetRecordArg is used because SetEffectArg goes through UseEffect and would compile the
        // program already during startup.
        if (n == u"BlurH" || n == u"BloomH") SetRecordArg(info, "g_nPixelHScale", width);
        if (n == u"BlurV" || n == u"BloomV") SetRecordArg(info, "g_nPixelVScale", height);
    }
    for (const SChainTableEntry& c : kChainTable) {
        auto chain = std::make_unique<SEffectChain>();
        chain->m_strName = c.name;
        for (const char16_t* member : c.members) {
            if (!member) break;
            if (SEffectInfo* info = FindEffectRecord(KBasicString(member))) chain->m_vecpEffects.PushBack(info);
        }
        chain->ComputeVersions();
        // The key is copied out before the move: reading chain->m_strName in the same call could
        // happen after chain has given up its object.
        const KBasicString name = chain->m_strName;
        m_ChainMap.InsertUniqueResize(name, std::move(chain));  // a second chain of a name is dropped
    }
    return 0;
    K_GUARD_END(u"KD3DEffect::Init")
}

SEffectInfo* KD3DEffect::LoadEffect(Platform::GfxDevice* device, const KBasicString& name, const KBasicString& path,
                                    float vsVersion, float psVersion) {
    K_GUARD_BEGIN
    auto info = std::make_unique<SEffectInfo>();
    info->m_strName = name;
    info->m_strPath = path;
    info->m_fVSVersion = vsVersion;
    info->m_fPSVersion = psVersion;
    // A file that is missing or malformed leaves the effect absent (every
    // chain goes on without it); the log says which and why. A program the
    // device cannot compile makes the effect absent when it is first used
    // (UseEffect), logged the same way.
    std::string why;
    // The program is built before the duplicate check, so loading a name again still reads its
    // file, and returns null if that fails although the first record stays.
    info->m_pEffect = BuildEffect(device, *info, &why);
    if (!info->m_pEffect) {
        LogEffectFileFailure(u"KD3DEffect::LoadEffect", *info, why, false);
        return nullptr;
    }
    // A second load of a name keeps the first record (the caller's table has
    // each name once).
    if (std::unique_ptr<SEffectInfo>* old = m_EffectMap.FindValue(name)) {
        ReleaseEffect(info.get());
        return old->get();
    }
    SEffectInfo* kept = info.get();
    m_EffectMap.InsertUniqueResize(kept->m_strName, std::move(info));
    return kept;
    K_GUARD_END(u"KD3DEffect::LoadEffect")
}

// Replaces the programs inside the existing records, so pointers held by chains and by the
// combined list stay good. Records put aside by MakeAbsent are no longer in the map and are not
// tried again. Just the blur and bloom window sizes are set again here; values a caller gave
// through SetEffectArg are not replayed.
void KD3DEffect::ReloadEffect(Platform::GfxDevice* device) {
    K_GUARD_BEGIN
    for (auto it = m_EffectMap.Begin(); !it.IsEnd(); it.Next()) {
        SEffectInfo* info = it.Value().get();
        // An effect in use is compiled again at once, and must compile; the
        // others wait for their first use as at Init.
        const bool inUse = info->m_pEffect && info->m_pEffect->IsBuilt();
        // Release clears m_pEffect, so inUse has to be worked out before this.
        ReleaseEffect(info);
        std::string why;
        info->m_pEffect = BuildEffect(device, *info, &why);
        // Three results meet here: BuildEffect failed and left its reason in why, the compile of a
        // used effect failed and sets one, or all went well and why is emptied.
        if (info->m_pEffect && inUse && GfxFailed(info->m_pEffect->Build()))
            why = "the device cannot build its program: " + GfxLastError();
        else if (info->m_pEffect)
            why.clear();
        if (!why.empty()) {
            LogEffectFileFailure(u"KD3DEffect::ReloadEffect", *info, why, true);
            K_FATAL_ASSERT(u"Src\\KD3DEffect", __LINE__, u"Effect Reload Failed!!!");
        }
        // Scales set at Init belong to the record and survive the reload.
    }
    int32_t width, height;
    WindowSize(width, height);
    SetRecordArg(FindEffectRecord(KBasicString(u"BlurH")), "g_nPixelHScale", width);
    SetRecordArg(FindEffectRecord(KBasicString(u"BloomH")), "g_nPixelHScale", width);
    SetRecordArg(FindEffectRecord(KBasicString(u"BlurV")), "g_nPixelVScale", height);
    SetRecordArg(FindEffectRecord(KBasicString(u"BloomV")), "g_nPixelVScale", height);
    K_GUARD_END(u"KD3DEffect::ReloadEffect")
}

// The destructor calls this again, so it must also work on an empty object. Absent records need no
// release, since MakeAbsent already took their programs.
int KD3DEffect::Destroy() {
    K_GUARD_BEGIN
    // The effects' device objects go in the map's order, then the records.
    for (auto it = m_EffectMap.Begin(); !it.IsEnd(); it.Next()) ReleaseEffect(it.Value().get());
    m_EffectMap.Clear();
    m_vecAbsent.clear();
    m_ChainMap.Clear();
    m_pCurrentChain = nullptr;
    m_vecpAppended.Resize(0);
    m_vecpCombined.Resize(0);
    return 0;
    K_GUARD_END(u"KD3DEffect::Destroy")
}

SEffectInfo* KD3DEffect::FindEffectRecord(const KBasicString& name) {
    std::unique_ptr<SEffectInfo>* found = m_EffectMap.FindValue(name);
    return found ? found->get() : nullptr;
}

SEffectInfo* KD3DEffect::GetEffectInfo(const KBasicString& name) {
    K_GUARD_BEGIN
    return UseEffect(FindEffectRecord(name));
    K_GUARD_END(u"KD3DEffect::GetEffectInfo")
}

// Null comes back for an unknown effect and for one whose compile fails here. A record without a
// program is returned as it is, so callers must still test m_pEffect.
SEffectInfo* KD3DEffect::UseEffect(SEffectInfo* info) {
    if (!info || !info->m_pEffect) return info;
    if (GfxSucceeded(info->m_pEffect->Build())) return info;
    LogEffectFileFailure(u"KD3DEffect::UseEffect", *info, "the device cannot build its program: " + GfxLastError(),
                         false);
    MakeAbsent(info);
    return nullptr;
}

void KD3DEffect::MakeAbsent(SEffectInfo* info) {
    // The record leaves the map, every chain and the combined list; it is
    // kept (without a program) until Destroy, since a caller may still hold
    // its pointer in a copy of the pass list, where it draws nothing.
    for (auto it = m_ChainMap.Begin(); !it.IsEnd(); it.Next()) {
        SEffectChain* chain = it.Value().get();
        bool removed = false;
        // Walks backwards because EraseAt shifts later entries down, and goes on after a match
        // since a chain may hold the same record twice.
        for (int32_t i = chain->m_vecpEffects.Count() - 1; i >= 0; --i) {
            if (chain->m_vecpEffects[i] != info) continue;
            chain->m_vecpEffects.EraseAt(i);
            removed = true;
        }
        if (removed) chain->ComputeVersions();
    }
    for (int32_t i = m_vecpCombined.Count() - 1; i >= 0; --i)
        if (m_vecpCombined[i] == info) m_vecpCombined.EraseAt(i);
    ReleaseEffect(info);
    auto it = m_EffectMap.Find(info->m_strName);
    if (!it.IsEnd() && it.Value().get() == info) {
        // Ownership moves out before Erase, which would otherwise destroy the record. The pointer
        // test above leaves a different record of the same name in place.
        m_vecAbsent.push_back(std::move(it.Value()));
        m_EffectMap.Erase(it);
    }
}

// One failed compile can remove several entries, hence the second bounds test. In Test, entries 2
// and 3 are both UpFilter2: if it fails at i = 3, both go and two entries remain, so i = 2 is
// skipped and i = 1 comes next. Entries not yet visited can only shift to lower indexes, so none
// is missed.
SEffectChain* KD3DEffect::UseChain(SEffectChain* chain) {
    if (!chain) return nullptr;
    // Every member compiles on the chain's first use; one that cannot is
    // absent, as if it had never loaded (MakeAbsent takes it out of here).
    for (int32_t i = chain->m_vecpEffects.Count() - 1; i >= 0; --i)
        if (i < chain->m_vecpEffects.Count()) UseEffect(chain->m_vecpEffects[i]);
    return chain;
}

int KD3DEffect::SetRecordArg(SEffectInfo* info, const char* parameter, int32_t value) {
    if (!info || !info->m_pEffect) return 0;
    return GfxSucceeded(info->m_pEffect->SetInt(parameter, value)) ? 1 : 0;
}

// A chain wins over a single effect of the same name. A single effect is wrapped in a chain of one
// and stored, so later calls return the same pointer, which RemoveEffect compares. If that effect
// becomes absent later, its wrapper stays and comes back empty, not null.
SEffectChain* KD3DEffect::GetEffect(const KBasicString& name) {
    K_GUARD_BEGIN
    if (std::unique_ptr<SEffectChain>* found = m_ChainMap.FindValue(name)) return UseChain(found->get());
    SEffectInfo* info = GetEffectInfo(name);
    if (!info) return nullptr;
    auto chain = std::make_unique<SEffectChain>();
    chain->m_strName = name;
    chain->m_vecpEffects.PushBack(info);
    chain->ComputeVersions();
    SEffectChain* kept = chain.get();
    m_ChainMap.InsertUniqueResize(name, std::move(chain));
    return kept;
    K_GUARD_END(u"KD3DEffect::GetEffect")
}

void KD3DEffect::CombineEffect() {
    K_GUARD_BEGIN
    m_vecpCombined.Resize(0);
    // The list is rebuilt from nothing, so a change to the current or appended chains must be
    // followed by this call. Repeats are kept: Test with its four passes and shan2 appended with
    // one give five entries.
    if (m_pCurrentChain)
        for (SEffectInfo* e : m_pCurrentChain->m_vecpEffects) m_vecpCombined.PushBack(e);
    for (SEffectChain* chain : m_vecpAppended)
        for (SEffectInfo* e : chain->m_vecpEffects) m_vecpCombined.PushBack(e);
    K_GUARD_END(u"KD3DEffect::CombineEffect")
}

// An unknown name clears the current chain and returns 0; the appended chains stay and then make
// up the whole list.
int KD3DEffect::SetCurrentEffect(const KBasicString& name) {
    K_GUARD_BEGIN
    m_pCurrentChain = GetEffect(name);
    CombineEffect();
    return m_pCurrentChain ? 1 : 0;
    K_GUARD_END(u"KD3DEffect::SetCurrentEffect")
}

int KD3DEffect::AppendEffect(const KBasicString& name) {
    K_GUARD_BEGIN
    SEffectChain* chain = GetEffect(name);
    if (!chain) return 0;
    m_vecpAppended.PushBack(chain);
    CombineEffect();
    return 1;
    K_GUARD_END(u"KD3DEffect::AppendEffect")
}

// The lookup goes through GetEffect, so even a removal may compile programs or create a wrapper
// chain. Just the first match goes; a chain appended twice needs two calls.
int KD3DEffect::RemoveEffect(const KBasicString& name) {
    K_GUARD_BEGIN
    SEffectChain* chain = GetEffect(name);
    if (!chain) return 0;
    for (int32_t i = 0; i < m_vecpAppended.Count(); ++i) {
        if (m_vecpAppended[i] == chain) {
            m_vecpAppended.EraseAt(i);
            CombineEffect();
            return 1;
        }
    }
    return 0;
    K_GUARD_END(u"KD3DEffect::RemoveEffect")
}

KD3DEffect* KD3DEffect::ClearAppendEffect() {
    K_GUARD_BEGIN
    m_vecpAppended.Resize(0);
    CombineEffect();
    return this;
    K_GUARD_END(u"KD3DEffect::ClearAppendEffect")
}

SEffectChain* KD3DEffect::GetAppendEffectByName(const KBasicString& name) {
    K_GUARD_BEGIN
    for (SEffectChain* chain : m_vecpAppended)
        if (chain->m_strName.View() == name.View()) return chain;
    return nullptr;
    K_GUARD_END(u"KD3DEffect::GetAppendEffectByName")
}

// The overloads differ in the setter they reach, so the argument's type should match the
// parameter's: 1.0f picks this one, while a plain 1.0 is a double and is ambiguous among the
// three. Returns 1 when the effect took the value, otherwise 0.
int KD3DEffect::SetEffectArg(const KBasicString& effect, const KBasicString& parameter, float value) {
    K_GUARD_BEGIN
    SEffectInfo* info = GetEffectInfo(effect);
    if (!info || !info->m_pEffect) return 0;
    return GfxSucceeded(info->m_pEffect->SetFloat(NarrowName(parameter).c_str(), value)) ? 1 : 0;
    K_GUARD_END(u"KD3DEffect::SetEffectArg")
}

int KD3DEffect::SetEffectArg(const KBasicString& effect, const KBasicString& parameter, bool value) {
    K_GUARD_BEGIN
    SEffectInfo* info = GetEffectInfo(effect);
    if (!info || !info->m_pEffect) return 0;
    return GfxSucceeded(info->m_pEffect->SetBool(NarrowName(parameter).c_str(), value)) ? 1 : 0;
    K_GUARD_END(u"KD3DEffect::SetEffectArg")
}

int KD3DEffect::SetEffectArg(const KBasicString& effect, const KBasicString& parameter, int32_t value) {
    K_GUARD_BEGIN
    SEffectInfo* info = GetEffectInfo(effect);
    if (!info || !info->m_pEffect) return 0;
    return GfxSucceeded(info->m_pEffect->SetInt(NarrowName(parameter).c_str(), value)) ? 1 : 0;
    K_GUARD_END(u"KD3DEffect::SetEffectArg")
}

void KD3DEffect::SetGlowArg(float exposure, float blur, float threshold) {
    K_GUARD_BEGIN
    SetEffectArg(KBasicString(u"Combine"), KBasicString(u"fExposure"), exposure);
    SetEffectArg(KBasicString(u"Combine"), KBasicString(u"fBlur"), blur);
    // The caller's threshold is a tenth of the shader's: 0.08 arrives as 0.8, the built-in
    // default. Results are ignored, so a missing effect is simply not set.
    SetEffectArg(KBasicString(u"BrightPass"), KBasicString(u"Threshold"), threshold * 10.0f);
    K_GUARD_END(u"KD3DEffect::SetGlowArg")
}
