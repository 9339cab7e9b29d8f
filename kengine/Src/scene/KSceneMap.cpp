#include "scene/KSceneMap.h"

#include "core/KException.h"
#include "core/LogManager.h"
#include "particles/KEmitterActor.h"

void KSceneMap::ProcessAlphaActor(KActor* actor) {
    if (!actor) return;
    for (KActor* listed : m_vecpAlphaActor)
        if (listed == actor) return;
    m_vecpAlphaActor.PushBack(actor);
}

int KSceneMap::RegEmitterActor(KEmitterActor* emitter, int32_t postUI, int32_t setting, int32_t layer) {
    K_GUARD_BEGIN
    if (!emitter) return -1;
    const SEmitterSlot slot{emitter, postUI, setting, layer};
    int32_t index;
    if (m_wFirstFreeEmitterSlot == 0xFFFF || m_wFirstFreeEmitterSlot >= m_vecEmitterSlots.Count()) {
        // The slot index is kept in 16 bits; 0xFFFF means "none free".
        if (m_vecEmitterSlots.Count() >= 0xFFFF) {
            CLogManager::Instance()->LogMessage(LOG_ERROR, kLogCategory, u"KSceneMap: no emitter slot left\n");
            return -1;
        }
        index = m_vecEmitterSlots.Count();
        m_vecEmitterSlots.PushBack(slot);
        m_wFirstFreeEmitterSlot = 0xFFFF;
    } else {
        index = m_wFirstFreeEmitterSlot;
        m_vecEmitterSlots[index] = slot;
        m_wFirstFreeEmitterSlot = 0xFFFF;
        for (int32_t i = index + 1; i < m_vecEmitterSlots.Count(); ++i)
            if (!m_vecEmitterSlots[i].m_pEmitter) {
                m_wFirstFreeEmitterSlot = uint16_t(i);
                break;
            }
    }
    m_hashEmitterSlot.InsertUniqueResize(emitter->m_dwEmitterID, uint16_t(index));
    return 0;
    K_GUARD_END(u"KSceneMap::RegEmitterActor")
}

int KSceneMap::UnRegEmitterActor(KEmitterActor* emitter) {
    K_GUARD_BEGIN
    if (!emitter) return -1;
    uint16_t* found = m_hashEmitterSlot.FindValue(emitter->m_dwEmitterID);
    if (!found) return -1;
    const uint16_t index = *found;
    m_hashEmitterSlot.Erase(emitter->m_dwEmitterID);
    if (index >= m_vecEmitterSlots.Count()) {
        // A broken table entry: forgotten, reported, never read past the slots.
        CLogManager::Instance()->LogMessage(LOG_ERROR, kLogCategory, u"KSceneMap: emitter slot %d out of range\n",
                                            int32_t(index));
        return -1;
    }
    m_vecEmitterSlots[index].m_pEmitter = nullptr;
    emitter->m_dwEmitterID = 0;
    if (index < m_wFirstFreeEmitterSlot) m_wFirstFreeEmitterSlot = index;
    return 0;
    K_GUARD_END(u"KSceneMap::UnRegEmitterActor")
}

KEmitterActor* KSceneMap::GetEmitterActor(uint32_t id) {
    K_GUARD_BEGIN
    uint16_t* found = m_hashEmitterSlot.FindValue(id);
    if (!found || *found >= m_vecEmitterSlots.Count()) return nullptr;
    return m_vecEmitterSlots[*found].m_pEmitter;
    K_GUARD_END(u"KSceneMap::GetEmitterActor")
}

void KSceneMap::ProcessSkelActor(KActor* actor) {
    if (!actor) return;
    m_vecpSkelActor.PushBack(nullptr);
    for (int32_t i = m_vecpSkelActor.Count() - 1; i > 0; --i) m_vecpSkelActor[i] = m_vecpSkelActor[i - 1];
    m_vecpSkelActor[0] = actor;
}
