/*
 * Parses a table column into a list of effects, each with a resource name and a link index, and
 * spawns them on a pawn or at a position. ParseColumn has to fill the pack before a Spawn has
 * anything to show. The Spawn forms that take handles first destroy the effects those handles hold
 * and then store the new ones, so the caller can end them later; the other forms keep no
 * reference. For certain area effects the emitter ranges can also be scaled by a factor.
 */
#include "skills/EffectPack.h"

#include <algorithm>
#include <initializer_list>
#include <string_view>

#include "actors/KSkeletalMeshActor.h"
#include "base/PawnHooks.h"
#include "base/SkillPawnHooks.h"
#include "character/BoneNameListManager.h"
#include "core/KException.h"
#include "core/KWideChar.h"
#include "actors/KMeshActor.h"
#include "particles/EmitterManager.h"
#include "particles/KEmitterBase.h"
#include "skills/KSkillEmitterBase.h"

namespace {

// The numbers are positions in the emitter actor's m_vecpEmitterProcs, grouped by the range to
// scale. An initializer_list does not own its elements: the static table keeps them alive, but a
// row built as a local must not be copied out of its scope.
struct SAreaScaling {
    const char16_t* name;
    std::initializer_list<int> size;
    std::initializer_list<int> location;
    std::initializer_list<int> radius;
};

// In the second row, for example, emitters 0, 1 and 4 scale their size, 2 its location and 3 its
// radius. The positions depend on the order of emitters inside the package, so reordering them
// there means changing the row here.
const SAreaScaling kAreaScaling[] = {
    {u"KYSKST02.001", {0, 1}, {2}, {3}},
    {u"KYSKST02.002", {0, 1, 4}, {2}, {3}},
    {u"KYSKST02.003", {0, 1}, {}, {3, 4, 6}},
    {u"KYSKST02.004", {0, 2, 3}, {1}, {4}},
    {u"KYSKST02.005", {0, 1, 2, 3, 5, 6}, {}, {4, 7}},
    {u"KYSKST02.006", {0, 2, 3, 4}, {}, {1, 5}},
    {u"KYSKST02.007", {0, 1, 2, 3}, {}, {4}},
    {u"KYSKST02.008", {0, 5}, {1}, {2, 3, 4, 6}},
};

// Sorting the products keeps min at or below max when the factor is negative: 2 to 5 times -1
// becomes -5 to -2.
void ScalePair(KRange& range, float factor) {
    const float a = range.m_fMin * factor, b = range.m_fMax * factor;
    range.m_fMin = std::min(a, b);
    range.m_fMax = std::max(a, b);
}

void ScaleTriple(KRangeVector& range, float factor) {
    ScalePair(range.x, factor);
    ScalePair(range.y, factor);
    ScalePair(range.z, factor);
}

// Gives null for a position past the end, so a package with fewer emitters than its row expects is
// scaled as far as it goes. There is no check for a negative index.
KEmitterBase* RuntimeEmitter(KEmitterActor* actor, int index) {
    return index < actor->m_vecpEmitterProcs.Count() ? actor->m_vecpEmitterProcs[index] : nullptr;
}

// Through the mesh actors' spawn hook (the emitter manager, or a test's
// recording spawn), into the owner's or the current level.
KEmitterActor* SpawnAt(const KVector3& position, const KBasicString& package, KActor* owner) {
    return KMeshActor::s_pfnSpawnEmitter(position, package, owner, true);
}

void DestroyHandles(KVector<SEmitterInfo>& handles) {
    for (const SEmitterInfo& handle : handles) handle.DestroyEmitter(true);
    handles.Resize(0);
}

}  // namespace

void SEffectPack::Clear() {
    K_GUARD_BEGIN
    for (SEffectPackEntry* entry : m_vecEntry) delete entry;
    m_vecEntry.Resize(0);
    K_GUARD_END(u"SEffectPack::Clear")
}

// The format is "name,index;name,index". A text such as "a.b,3;c.d,128" gives two entries: the
// first looks up the bone name for 3, and the second has bit 0x80 set and gets none. Empty text
// and NONE count as success with an empty pack. A part without a comma gives 0, and the entries
// parsed before it stay in the pack.
int SEffectPack::ParseColumn(const KBasicString& text) {
    K_GUARD_BEGIN
    Clear();
    if (text.IsEmpty() || text == u"NONE") return 1;
    // Split as KParseWideStringToToken splits, into views of the text: only
    // the entries' names become strings.
    std::u16string_view parts[kMaxEntries], fields[2];
    const int count = KSplitWideStringView(text.View(), parts, u';', kMaxEntries);
    for (int i = 0; i < count; ++i) {
        // Lets a trailing or doubled ";" pass without an error.
        if (parts[i].empty()) continue;
        if (KSplitWideStringView(parts[i], fields, u',', 2) < 2) return 0;
        auto* entry = new SEffectPackEntry;
        m_vecEntry.PushBack(entry);
        entry->strResName.Assign(fields[0].data(), int32_t(fields[0].size()));
        // The index's digits end at the "," or ";" after them, or at the
        // text's end, as they would in a string of their own.
        entry->byLinkIndex = uint8_t(KWtol(fields[1].data()));
        if (!(entry->byLinkIndex & 0x80))
            CBoneNameListManager::Instance()->GetBoneName(entry->byLinkIndex, entry->strBoneName);
    }
    return 1;
    K_GUARD_END(u"SEffectPack::ParseColumn")
}

// Leaves no handles behind, so the caller cannot end these effects through the pack. A scaleFactor
// of 0 means no area scaling, and it is applied on top of the owner's scale.
void SEffectPack::Spawn(KPawnBase* pawn, int32_t alwaysShow, float scaleFactor) {
    K_GUARD_BEGIN
    if (!pawn) return;
    for (SEffectPackEntry* entry : m_vecEntry) {
        KEmitterActor* emitter = SSkillPawnHooks::SpawnEffectByLinkIndex(pawn, entry->byLinkIndex, *entry, entry->strBoneName);
        if (!emitter) continue;
        if (alwaysShow) emitter->SetAlwaysShow();
        if (bScaleWithOwner) SSkillPawnHooks::Actor(pawn)->SetEmitterScale(emitter);
        if (scaleFactor != 0.0f) ScaleAreaEmitter(emitter, entry->strResName, scaleFactor);
    }
    K_GUARD_END(u"SEffectPack::Spawn")
}

// The pawn serves only as a check that there is one; the effects appear at the given position,
// with neither owner nor scaling.
void SEffectPack::Spawn(KPawnBase* pawn, const KVector3& position) {
    K_GUARD_BEGIN
    if (!pawn) return;
    for (SEffectPackEntry* entry : m_vecEntry) SpawnAt(position, entry->strResName, nullptr);
    K_GUARD_END(u"SEffectPack::Spawn")
}

// The old effects end even when the pack is empty, so calling this on an empty pack clears the
// handles.
void SEffectPack::Spawn(KPawnBase* pawn, KVector<SEmitterInfo>& handles, int32_t alwaysShow) {
    K_GUARD_BEGIN
    if (!pawn) return;
    DestroyHandles(handles);
    for (SEffectPackEntry* entry : m_vecEntry) {
        KEmitterActor* emitter = SSkillPawnHooks::SpawnEffectByLinkIndex(pawn, entry->byLinkIndex, *entry, entry->strBoneName);
        if (!emitter) continue;
        if (alwaysShow) emitter->SetAlwaysShow();
        if (bScaleWithOwner) SSkillPawnHooks::Actor(pawn)->SetEmitterScale(emitter);
        handles.PushBack(SEmitterInfo(emitter));
    }
    K_GUARD_END(u"SEffectPack::Spawn")
}

// Works out a fixed position for each entry and spawns there, with the skill emitter as owner,
// instead of going through the link index hook.
void SEffectPack::Spawn(KSkillEmitterBase* skillEmitter, KPawnBase* pawn, KVector<SEmitterInfo>& handles) {
    K_GUARD_BEGIN
    if (!skillEmitter || !pawn) return;
    DestroyHandles(handles);
    for (SEffectPackEntry* entry : m_vecEntry) {
        KVector3 position = SSkillPawnHooks::Actor(pawn)->m_Pos;
        // Bit 0x80 means a height above the pawn and not a bone, and bit 0x01 selects which one.
        // With z 10, pawn height 90 and head offset 5, index 129 gives z 100 and index 128 gives
        // 110.
        if (entry->byLinkIndex & 0x80) {
            position.z += (entry->byLinkIndex & 0x01) ? SPawnHooks::PawnHeight(pawn)
                                                      : SPawnHooks::PawnHeight(pawn) + 2.0f * SSkillPawnHooks::GetHeadOffset(pawn);
        } else {
            uint16_t bone = 0;
            // A bone the skeleton lacks (or not loaded yet) leaves the pawn's own position.
            if (SSkillPawnHooks::Actor(pawn)->GetBoneIndexByName(entry->strBoneName, bone)) position = SSkillPawnHooks::Actor(pawn)->GetBonePosition(bone);
        }
        KEmitterActor* emitter = SpawnAt(position, entry->strResName, skillEmitter);
        // A failed spawn is skipped, so there may be fewer handles than entries and their
        // positions need not match.
        if (!emitter) continue;
        if (bScaleWithOwner) SSkillPawnHooks::Actor(pawn)->SetEmitterScale(emitter);
        handles.PushBack(SEmitterInfo(emitter));
    }
    K_GUARD_END(u"SEffectPack::Spawn")
}

// The skill emitter is only tested for null; the effects are spawned without an owner and without
// the owner's scale.
void SEffectPack::Spawn(KSkillEmitterBase* skillEmitter, const KVector3& position, KVector<SEmitterInfo>& handles) {
    K_GUARD_BEGIN
    if (!skillEmitter) return;
    DestroyHandles(handles);
    for (SEffectPackEntry* entry : m_vecEntry)
        if (KEmitterActor* emitter = SpawnAt(position, entry->strResName, nullptr)) handles.PushBack(SEmitterInfo(emitter));
    K_GUARD_END(u"SEffectPack::Spawn")
}

// Multiplies the live emitter's ranges in place, so calls add up: a factor of 2 applied twice
// gives 4. It should therefore run once for each spawned emitter. Packages that are not in the
// table keep their ranges.
void SEffectPack::ScaleAreaEmitter(KEmitterActor* emitter, const KBasicString& packageName, float factor) {
    K_GUARD_BEGIN
    if (!emitter || factor == 0.0f) return;
    for (const SAreaScaling& row : kAreaScaling) {
        if (!(packageName == row.name)) continue;
        for (int i : row.size)
            if (KEmitterBase* e = RuntimeEmitter(emitter, i)) ScaleTriple(e->m_SizeRange, factor);
        for (int i : row.location)
            if (KEmitterBase* e = RuntimeEmitter(emitter, i)) ScaleTriple(e->m_LocationRange, factor);
        for (int i : row.radius)
            if (KEmitterBase* e = RuntimeEmitter(emitter, i)) ScalePair(e->m_RadiusRange, factor);
        return;
    }
    K_GUARD_END(u"SEffectPack::ScaleAreaEmitter")
}
