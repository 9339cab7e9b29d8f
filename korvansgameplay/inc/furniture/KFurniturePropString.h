#pragma once
// KFurniturePropString: one resource name of a furniture piece (package dot
// object), an element of the piece's reflected name lists.
#include "core/KObject.h"
#include "core/KBasicString.h"

class KFurniturePropString : public KObject {
    DECLARE_KRUNTIME_CLASS(KFurniturePropString)
public:
    KFurniturePropString() = default;
    ~KFurniturePropString() noexcept(false) override = default;
    void class_PropertiesSetup() override;

    KBasicString m_strProp{u"NONE.NONE"};
};
