#pragma once
// KD3DEffect: the effect manager of the renderer. It keeps the game's
// effects by name, groups them into named chains of post-process passes and
// keeps the combined pass list (the current chain's passes, then those of
// every appended chain) that the post-processing runs each frame.
//
// One exists while the device exists: BuildResource creates it and calls
// Init, ReleaseResource destroys it; g_pKD3DEffect reaches it meanwhile.
//
// The effect programs are game data: LoadEffect and ReloadEffect read the
// effect's file ("..\RiriData\ClientSide1\HLSL\<file>.fx", through the
// data pack when the system configuration says so), parse our GLSL program
// format (docs/effects.md) and build it on the device. A file that is
// missing, malformed or does not compile leaves its effect absent, with one
// log line that names the file and the reason.
// The device compiles a program on its first use (KD3DEffect::UseEffect),
// so an effect nobody draws with costs no compile; a program that does not
// compile then makes its effect absent.
//
// A program is compiled on the effect's first use: GetEffectInfo,
// GetEffect (and so SetCurrentEffect / AppendEffect / RemoveEffect) and
// SetEffectArg compile what they answer. One that does not compile makes its
// effect absent there and then, exactly as a load that failed: no record of
// the name, no place in any chain.
//
// Main thread only.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/KBasicString.h"
#include "core/KHashMap.h"
#include "core/KVector.h"

namespace Platform {
class GfxDevice;
class GfxEffect;
struct GfxEffectDesc;
}

// One effect file.
struct SEffectInfo {
    KBasicString m_strName;
    KBasicString m_strPath;
    float m_fScaleX = 1.0f;  // how a pass of this effect scales the image it writes
    float m_fScaleY = 1.0f;
    float m_fVSVersion = 0.0f;  // 0: none needed
    float m_fPSVersion = 0.0f;
    Platform::GfxEffect* m_pEffect = nullptr;  // the built program (one reference); null while none
};

// A named sequence of passes.
struct SEffectChain {
    KVector<SEffectInfo*> m_vecpEffects;  // pass order; not owned
    KBasicString m_strName;
    float m_fMaxVSVersion = 0.0f;
    float m_fMaxPSVersion = 0.0f;
    void ComputeVersions();
};

class KD3DEffect {
public:
    KD3DEffect() = default;
    virtual ~KD3DEffect();
    KD3DEffect(const KD3DEffect&) = delete;
    KD3DEffect& operator=(const KD3DEffect&) = delete;

    // Loads the table's effects and defines the chains; 0 (missing effects do not fail it).
    virtual int Init(Platform::GfxDevice* device);
    // Forgets every effect and chain; 0.
    virtual int Destroy();

    SEffectInfo* LoadEffect(Platform::GfxDevice* device, const KBasicString& name, const KBasicString& path,
                            float vsVersion, float psVersion);
    void ReloadEffect(Platform::GfxDevice* device);
    // The effect of that name with its program compiled (on its first use);
    // null for a name that is absent, or whose program does not compile
    // (it is absent from then on).
    SEffectInfo* GetEffectInfo(const KBasicString& name);
    // The chain of that name, its members compiled; an effect of that name
    // becomes a one-pass chain on first lookup; null otherwise.
    SEffectChain* GetEffect(const KBasicString& name);
    int SetCurrentEffect(const KBasicString& name);
    int AppendEffect(const KBasicString& name);
    int RemoveEffect(const KBasicString& name);
    KD3DEffect* ClearAppendEffect();
    void CombineEffect();
    SEffectChain* GetAppendEffectByName(const KBasicString& name);
    int SetEffectArg(const KBasicString& effect, const KBasicString& parameter, float value);
    int SetEffectArg(const KBasicString& effect, const KBasicString& parameter, bool value);
    int SetEffectArg(const KBasicString& effect, const KBasicString& parameter, int32_t value);
    void SetGlowArg(float exposure, float blur, float threshold);

    // Reads an effect file through the file layer and parses it (below);
    // false with the reason in why when it cannot be read or parsed.
    static bool LoadEffectProgram(const KBasicString& path, Platform::GfxEffectDesc* out, std::string* why);
    // Parses the text of an effect file; false with the line and the reason
    // in why (out is then untouched).
    static bool ParseEffectProgram(const uint8_t* data, size_t size, Platform::GfxEffectDesc* out, std::string* why);

    int HaveEffect() const { return m_vecpCombined.Count() > 0 ? 1 : 0; }
    SEffectChain* GetCurrentEffect() const { return m_pCurrentChain; }
    const KVector<SEffectInfo*>& GetCombinedEffects() const { return m_vecpCombined; }
    const KVector<SEffectChain*>& GetAppendedEffects() const { return m_vecpAppended; }

private:
    // The record of a name, compiled or not.
    SEffectInfo* FindEffectRecord(const KBasicString& name);
    // Compiles the record's program when it is not yet; the record, or null
    // when it does not compile (the effect is then made absent).
    SEffectInfo* UseEffect(SEffectInfo* info);
    SEffectChain* UseChain(SEffectChain* chain);
    void MakeAbsent(SEffectInfo* info);
    // Sets a parameter without compiling the program.
    static int SetRecordArg(SEffectInfo* info, const char* parameter, int32_t value);

    KHashMap<KBasicString, std::unique_ptr<SEffectInfo>> m_EffectMap;
    // Records whose program did not compile; kept until Destroy.
    std::vector<std::unique_ptr<SEffectInfo>> m_vecAbsent;
    KHashMap<KBasicString, std::unique_ptr<SEffectChain>> m_ChainMap;
    SEffectChain* m_pCurrentChain = nullptr;
    KVector<SEffectChain*> m_vecpAppended;
    KVector<SEffectInfo*> m_vecpCombined;
    KBasicString m_strName;
};

// The effect manager while the device exists (null otherwise).
extern KD3DEffect* g_pKD3DEffect;
