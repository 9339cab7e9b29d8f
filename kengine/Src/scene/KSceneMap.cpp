#include "scene/KSceneMap.h"

void KSceneMap::ProcessAlphaActor(KActor* actor) {
    if (!actor) return;
    for (KActor* listed : m_vecpAlphaActor)
        if (listed == actor) return;
    m_vecpAlphaActor.PushBack(actor);
}

void KSceneMap::ProcessSkelActor(KActor* actor) {
    if (!actor) return;
    m_vecpSkelActor.PushBack(nullptr);
    for (int32_t i = m_vecpSkelActor.Count() - 1; i > 0; --i) m_vecpSkelActor[i] = m_vecpSkelActor[i - 1];
    m_vecpSkelActor[0] = actor;
}
