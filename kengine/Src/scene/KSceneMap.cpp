#include "scene/KSceneMap.h"

void KSceneMap::ProcessAlphaActor(KActor* actor) {
    if (!actor) return;
    for (KActor* listed : m_vecpAlphaActor)
        if (listed == actor) return;
    m_vecpAlphaActor.PushBack(actor);
}
