/*
 * Owns the table of shared system materials and the record of pictures that had to be replaced by
 * the fallback. Init walks the table to create, name and load the slots, and Destroy walks it
 * again to clear them. Drawing code that lacks a picture calls FallbackPicture, which notes the
 * name once, logs it and hands back the sprite material. The record is guarded by a mutex, while
 * an atomic epoch tells callers when it has been emptied. GetLoadingBackGroundPic picks a picture
 * name from the loading background slot.
 */
#include "resources/CommonResource.h"

#include <atomic>
#include <mutex>
#include <set>
#include <string>
#include <string_view>

#include "core/KException.h"
#include "core/KMath.h"
#include "core/LogManager.h"
#include "resources/KMaterial.h"
#include "resources/KTextureAnim.h"

KMaterialProperity* CCommonResource::s_pLineMaterial = nullptr;
KMaterialProperity* CCommonResource::s_pTerrainOverlayMaterial = nullptr;
KMaterialProperity* CCommonResource::s_pEditorMarkerMaterial = nullptr;
KMaterialProperity* CCommonResource::s_pSpriteMaterial = nullptr;
KMaterialProperity* CCommonResource::s_pEditorMarkerMaterial2 = nullptr;
KMaterialProperity* CCommonResource::s_pEmitterIconMaterial = nullptr;
KMaterialProperity* CCommonResource::s_pLightIconMaterial = nullptr;
KMaterialProperity* CCommonResource::s_pTriggerIconMaterial = nullptr;
KMaterialProperity* CCommonResource::s_pTransitionMaterial = nullptr;
KMaterialProperity* CCommonResource::s_pWalkableMaterial = nullptr;
KMaterialProperity* CCommonResource::s_pSafeGridMaterial = nullptr;
KMaterialProperity* CCommonResource::s_pAudioIconMaterial = nullptr;
KMaterialProperity* CCommonResource::s_pMobileMeshMaterial = nullptr;
KMaterialProperity* CCommonResource::s_pPathMaterial = nullptr;
KMaterialProperity* CCommonResource::s_apReservedMaterial[CCommonResource::kReservedMaterialCount] = {};
KMaterialProperity* CCommonResource::s_pGuildEmblemMaterial = nullptr;
KMaterialProperity* CCommonResource::s_pLoadingBackgroundMaterial = nullptr;
KStaticMeshActor* CCommonResource::s_pNameBoard = nullptr;

namespace {

struct SCommonResourceSlot {
    // Address of the static pointer, so that one loop can fill or clear members with unrelated
    // names.
    KMaterialProperity** slot;
    const char16_t* name;  // null: named later (the loading background)
};

// In the order the slots are made, named and loaded.
const SCommonResourceSlot kCommonResourceSlots[] = {
    {&CCommonResource::s_pLineMaterial, u"SYS.008"},
    {&CCommonResource::s_pTerrainOverlayMaterial, u"SYS.021"},
    {&CCommonResource::s_pEditorMarkerMaterial, u"SYS.002"},
    {&CCommonResource::s_pSpriteMaterial, u"SYS.005"},
    {&CCommonResource::s_pEditorMarkerMaterial2, u"SYS.001"},
    {&CCommonResource::s_apReservedMaterial[0], u"SYS.004"},
    {&CCommonResource::s_pEmitterIconMaterial, u"SYS.017"},
    {&CCommonResource::s_pLightIconMaterial, u"SYS.030"},
    {&CCommonResource::s_pTriggerIconMaterial, u"SYS.048"},
    {&CCommonResource::s_pTransitionMaterial, u"SYS.007"},
    {&CCommonResource::s_apReservedMaterial[1], u"SYS.010"},
    {&CCommonResource::s_apReservedMaterial[2], u"SYS.011"},
    {&CCommonResource::s_apReservedMaterial[3], u"SYS.012"},
    {&CCommonResource::s_apReservedMaterial[4], u"SYS.013"},
    {&CCommonResource::s_pWalkableMaterial, u"SYS.022"},
    {&CCommonResource::s_pSafeGridMaterial, u"SYS.025"},
    {&CCommonResource::s_apReservedMaterial[5], u"SYS.026"},
    {&CCommonResource::s_pAudioIconMaterial, u"SYS.032"},
    {&CCommonResource::s_pMobileMeshMaterial, u"SYS.033"},
    {&CCommonResource::s_pPathMaterial, u"SYS.037"},
    {&CCommonResource::s_apReservedMaterial[6], u"SYS.047"},
    {&CCommonResource::s_pGuildEmblemMaterial, u"NSOCIAL.SOC050"},
    {&CCommonResource::s_pLoadingBackgroundMaterial, nullptr},
};

}  // namespace

// Works in three passes so that every slot has been created, and every known name set, before the
// first load begins. A slot whose creation gave null is skipped by the later passes. The loading
// background has no name in the table, so it is created but neither named nor loaded here.
int CCommonResource::Init() {
    K_GUARD_BEGIN
    for (const SCommonResourceSlot& s : kCommonResourceSlots) *s.slot = CreateMaterialProperity();
    for (const SCommonResourceSlot& s : kCommonResourceSlots)
        if (*s.slot && s.name) (*s.slot)->SetFullPkgName(s.name);
    for (const SCommonResourceSlot& s : kCommonResourceSlots)
        if (*s.slot && s.name) (*s.slot)->DirectGetResource();
    MakeNameBoard();
    PreloadCharacters();
    return 0;
    K_GUARD_END(u"CCommonResource::Init")
}

// The slots are cleared before DeleteSelf, so from then on FallbackPictureNoted returns null
// instead of reaching for an old property.
void CCommonResource::Destroy() {
    for (const SCommonResourceSlot& s : kCommonResourceSlots) *s.slot = nullptr;
    s_pNameBoard = nullptr;
    DeleteSelf();
}

namespace {

// The names that fell back to the noise picture. Lives for the whole
// process: a drawing thread may fall back during shutdown.
struct SFallbackRegistry {
    // Guards both containers below, which must change together.
    std::mutex m_Lock;
    std::set<std::u16string, std::less<>> m_Known;  // found by view: a known name costs no copy
    // The same names in the order they were first noted, which the sorted set cannot give.
    std::vector<KBasicString> m_Order;
};

SFallbackRegistry& FallbackRegistry() {
    // Allocated and not deleted, so no static destructor can take it away from a thread that is
    // still drawing. The language makes the first initialisation of a local static thread-safe.
    static SFallbackRegistry* registry = new SFallbackRegistry();
    return *registry;
}

// Counts how often the record was emptied.
std::atomic<uint32_t> s_nFallbackEpoch{0};

}  // namespace

// Returns true when the name is new since the record was last emptied, and false on repeats, so a
// picture missing in every frame gives one log line and not thousands. An empty name is recorded
// as "(no name)", so all nameless requests share one entry.
bool CCommonResource::NoteFallbackPicture(const KBasicString& asked, const char16_t* drawer) {
    // Both texts end in a terminator: the view's data is a C string.
    const std::u16string_view name =
        asked.IsEmpty() ? std::u16string_view(u"(no name)") : std::u16string_view(asked.c_str());
    {
        SFallbackRegistry& registry = FallbackRegistry();
        std::lock_guard<std::mutex> hold(registry.m_Lock);
        // One search serves both purposes: the position either holds the name already or is the
        // hint for inserting it.
        const auto at = registry.m_Known.lower_bound(name);
        if (at != registry.m_Known.end() && *at == name) return false;
        registry.m_Known.emplace_hint(at, name);
        registry.m_Order.push_back(KBasicString(name.data()));
    }
    // Logged after the lock is released, so other drawing threads do not wait for the log. The
    // view is still valid, as it refers to the caller's string or a literal, not to the registry.
    CLogManager::Instance()->LogMessage(LOG_WARNING, 13, u"Drawn with the fallback picture SYS.005: %s (drawn by %s)\n",
                                        name.data(), drawer && *drawer ? drawer : u"code");
    return true;
}

KMaterial* CCommonResource::FallbackPicture(const KBasicString& asked, const char16_t* drawer) {
    NoteFallbackPicture(asked, drawer);
    return FallbackPictureNoted();
}

// Skips the lock and the lookup, for callers that have already noted the name. Returns null while
// the sprite slot is empty, that is before Init and after Destroy.
KMaterial* CCommonResource::FallbackPictureNoted() {
    return s_pSpriteMaterial ? s_pSpriteMaterial->GetResource() : nullptr;
}

// A caller can keep the epoch at which it noted a name. If it stored 0 and now reads 1, the record
// was emptied in between and the name has to be noted again to be listed.
uint32_t CCommonResource::FallbackEpoch() { return s_nFallbackEpoch.load(std::memory_order_acquire); }

std::vector<KBasicString> CCommonResource::FallenBackPictures() {
    SFallbackRegistry& registry = FallbackRegistry();
    std::lock_guard<std::mutex> hold(registry.m_Lock);
    // Returns a copy made under the lock, so the caller can walk it while other threads add names.
    return registry.m_Order;
}

void CCommonResource::ForgetFallenBackPictures() {
    SFallbackRegistry& registry = FallbackRegistry();
    std::lock_guard<std::mutex> hold(registry.m_Lock);
    registry.m_Known.clear();
    registry.m_Order.clear();
    // Raised while the lock is still held, so the emptied record and the new epoch belong together
    // for anyone who takes the lock.
    s_nFallbackEpoch.fetch_add(1, std::memory_order_acq_rel);
}

KMaterial* CCommonResource::GetMaterial(KMaterialProperity* slot) {
    if (!slot || slot->IsDestroyed()) return nullptr;
    return slot->GetResource();
}

// Leaves the output untouched when there is no material, when an animation has no frames, or when
// the chosen frame is null; a caller should set its default beforehand. An animation yields the
// resource name of one random frame, and another material yields its own full name.
void CCommonResource::GetLoadingBackGroundPic(KBasicString& out) {
    K_GUARD_BEGIN
    KMaterial* material = GetMaterial(s_pLoadingBackgroundMaterial);
    if (!material) return;
    if (material->GetClassKind() == eClassKind_TextureAnim) {
        auto* anim = static_cast<KTextureAnim*>(material);
        const int32_t count = anim->m_vcepTextureAnim.Count();
        if (count <= 0) {
            CLogManager::Instance()->LogMessage(LOG_ERROR, 13,
                                                u"CCommonResource: loading background \"%s\" has no frames\n",
                                                material->GetFullName().c_str());
            return;
        }
        // With 4 frames this asks for RandomRange(0, 3); a single frame needs no random number.
        const int32_t index = count == 1 ? 0 : RandomRange(0, count - 1);
        const KTextureFrame* frame = anim->m_vcepTextureAnim[index];
        if (frame) out = frame->m_strTextureFrameResNameProp;
        return;
    }
    out = material->GetFullName();
    K_GUARD_END(u"CCommonResource::GetLoadingBackGroundPic")
}
