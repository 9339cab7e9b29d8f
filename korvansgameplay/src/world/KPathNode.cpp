/*
 * Registers a path point and its distance as class properties; a change callback on the point
 * moves the node's actor to the new position, while the distance is registered without a callback.
 */
#include "world/KPathNode.h"

#include "actors/KActor.h"
#include "core/ClassPropertiesRiri.h"
#include "core/KException.h"

IMPLEMENT_KRUNTIME_CLASS(KPathNode, KObject, 0)

void KPathNode::class_PropertiesSetup() {
    K_GUARD_BEGIN
    K_PROPERTY_CB(KPathNode, m_vPathNode, u"Path Point", CLASSVAR_VECTOR3, u"Movement Path",
                  &KPathNode::PathNodeChangeCallbackFunc);
    K_PROPERTY(KPathNode, m_nDistance, u"Distance From The Previous Path Point", CLASSVAR_INT, u"Movement Path");
    K_GUARD_END(u"KPathNode::class_PropertiesSetup")
}

void KPathNode::PathNodeChangeCallbackFunc(KObject* object) {
    K_GUARD_BEGIN
    auto* node = static_cast<KPathNode*>(object);
    // Without an attached actor there is nothing to move.
    if (!node || !node->m_pNodeActor) return;
    const KVector3 position = node->m_vPathNode;
    node->m_pNodeActor->SetPosition(position);
    K_GUARD_END(u"KPathNode::PathNodeChangeCallbackFunc")
}
