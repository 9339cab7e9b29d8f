/*
 * Gives each property a registry key for as long as it is registered, and runs a pass that makes
 * the registered properties release their device resources. Init enters a property in the
 * manager's table and Destroy takes it out again. While the pass runs, m_bRegistering is 0 and
 * removals are queued in m_vecPendingKeys, to be erased once the pass is over.
 */
#include "core/KProperties.h"

#include "core/ClassPropertiesRiri.h"
#include "core/KException.h"

// --- KProperityBase -------------------------------------------------------------------

IMPLEMENT_KRUNTIME_CLASS(KProperityBase, KObject, 0)

void KProperityBase::class_PropertiesSetup() {}

void KProperityBase::Init() {
    K_GUARD_BEGIN
    KObject::Init();
    CPropertyManager::Instance()->RegProperty(this);
    K_GUARD_END(u"KProperityBase::Init")
}

void KProperityBase::Destroy() {
    K_GUARD_BEGIN
    if (CPropertyManager::Exists()) CPropertyManager::Instance()->UnRegProperty(this);
    ReleaseResource();
    KObject::Destroy();
    K_GUARD_END(u"KProperityBase::Destroy")
}

void KProperityBase::ReleaseResource() {}

void KProperityBase::ReleaseDeviceResource() {}

// --- CPropertyManager ------------------------------------------------------------------------

void CPropertyManager::Destroy() {
    K_GUARD_BEGIN
    DeleteSelf();
    K_GUARD_END(u"CPropertyManager::Destroy")
}

bool CPropertyManager::IsRegistered(const KProperityBase* property) {
    // Key 0 means never registered, since RegProperty increments the counter before handing out a
    // key.
    if (!property || property->m_qwRegKey == 0) return false;
    KProperityBase** found = m_Registry.FindValue(property->m_qwRegKey);
    // The pointer is compared too, so a key alone does not prove that this object holds the entry.
    return found && *found == property;
}

void CPropertyManager::RegProperty(KProperityBase* property) {
    K_GUARD_BEGIN
    if (!property) return;
    if (property->m_qwRegKey != 0 && m_Registry.Contains(property->m_qwRegKey)) return;
    property->m_qwRegKey = ++m_qwKeyCounter;
    // A failed insert puts the key back to 0, so IsRegistered answers false and a later call can
    // try again.
    if (!m_Registry.InsertUniqueResize(property->m_qwRegKey, property).inserted) property->m_qwRegKey = 0;
    K_GUARD_END(u"CPropertyManager::RegProperty")
}

void CPropertyManager::UnRegProperty(KProperityBase* property) {
    K_GUARD_BEGIN
    if (!property) return;
    if (!m_bRegistering) {
        // The table keeps the entry until the pass ends; the pass drains this queue.
        m_vecPendingKeys.PushBack(property->m_qwRegKey);
        return;
    }
    UnRegProperty(property->m_qwRegKey);
    K_GUARD_END(u"CPropertyManager::UnRegProperty")
}

void CPropertyManager::UnRegProperty(uint64_t key) {
    K_GUARD_BEGIN
    if (!m_bRegistering) return;
    m_Registry.Erase(key);
    K_GUARD_END(u"CPropertyManager::UnRegProperty")
}

void CPropertyManager::UnRegProperty() {
    K_GUARD_BEGIN
    m_bRegistering = 0;
    m_vecPendingKeys.Resize(0);
    // Walk a snapshot in table order: the queries below may register or
    // destroy properties, which must not disturb the walk.
    KVector<KProperityBase*> properties;
    // A property registered during the pass enters the table at once but is not in this snapshot,
    // so it is not visited.
    for (auto it = m_Registry.Begin(); !it.IsEnd(); it.Next()) properties.PushBack(it.Value());
    for (int32_t i = 0; i < properties.Count(); ++i) {
        KProperityBase* property = properties[i];
        // A property destroyed earlier in this pass is only waiting for its removal.
        if (!property || property->IsDestroyed()) continue;
        property->ReleaseDeviceResource();
    }
    // Must be set before the drain, because the key overload returns without erasing while the
    // flag is 0.
    m_bRegistering = 1;
    for (int32_t i = 0; i < m_vecPendingKeys.Count(); ++i) UnRegProperty(m_vecPendingKeys[i]);
    m_vecPendingKeys.Resize(0);
    K_GUARD_END(u"CPropertyManager::UnRegProperty")
}
