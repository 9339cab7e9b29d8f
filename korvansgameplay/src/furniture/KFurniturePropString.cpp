/*
 * Exposes the string member m_strProp to the class property setup, in the Resource group and
 * labelled Resource Name.
 */
#include "furniture/KFurniturePropString.h"

#include "core/ClassPropertiesRiri.h"
#include "core/KException.h"

IMPLEMENT_KRUNTIME_CLASS(KFurniturePropString, KObject, 0)

void KFurniturePropString::class_PropertiesSetup() {
    K_GUARD_BEGIN
    K_PROPERTY(KFurniturePropString, m_strProp, u"Resource", CLASSVAR_STRING, u"Resource Name");
    K_GUARD_END(u"KFurniturePropString::class_PropertiesSetup")
}
