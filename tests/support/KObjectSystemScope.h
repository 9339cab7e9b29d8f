#pragma once
// Brings the object system up for one test and down again afterwards.
//
//     KObjectSystemScope objects;                  // registry only
//     KObjectSystemScope objects(true);            // registry and reflected properties
//     KObject* p = KObject::CreateObject(u"KLevel");
//
// Start: KObject::SystemStaticInit, then (when asked) CClassPropertiesRiri's
// Init, which runs every registered class's class_PropertiesSetup and arms
// the live-object checks. End: every object still filed is destroyed and
// deleted (KObject::SystemStaticDestroy), the reflected properties are freed,
// the checks are disarmed and the exception history is reset, so the next
// test starts from a clean process state.
#include <gtest/gtest.h>

#include "PlatformText.h"
#include "core/ClassPropertiesRiri.h"
#include "core/KException.h"
#include "core/KObject.h"

class KObjectSystemScope {
public:
    explicit KObjectSystemScope(bool withProperties = false) {
        ResetExceptionHistory();
        KObject::SystemStaticInit();
        if (withProperties) m_nInitResult = CClassPropertiesRiri::Instance()->Init();
    }
    ~KObjectSystemScope() {
        try {
            KObject::SystemStaticDestroy();
        } catch (const char16_t*) {
            ADD_FAILURE() << "the object system did not shut down: " << Platform::Utf16ToUtf8(GetExceptionHistory());
        }
        CClassPropertiesRiri::Destroy();
        KObject::SetSystemUp(false);
        KObject::SetEngineRoutineWork(nullptr);
        ResetExceptionHistory();
    }
    KObjectSystemScope(const KObjectSystemScope&) = delete;
    KObjectSystemScope& operator=(const KObjectSystemScope&) = delete;

    // What CClassPropertiesRiri::Init returned (0 when not run).
    int InitResult() const { return m_nInitResult; }

private:
    int m_nInitResult = 0;
};
