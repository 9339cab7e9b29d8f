#include "actors/ActorManager.h"

#include "core/KException.h"
#include "core/KObject.h"

int CActorManager::Init() {
    K_GUARD_BEGIN
    ConstructActorClassTree();
    return 0;
    K_GUARD_END(u"CActorManager::Init")
}

void CActorManager::Destroy() { m_vecClassTree.Resize(0); }

void CActorManager::ConstructActorClassTree() {
    m_vecClassTree.Resize(0);
    for (KRuntimeClass* c = KRuntimeClass::GetFirstClass(); c; c = c->m_pNextClass) {
        SActorClassNode* node = m_vecClassTree.PushBackEmpty();
        node->m_pClass = c;
        node->m_bUserCreatable = int32_t(c->m_unFlags & 1u);
    }
}
