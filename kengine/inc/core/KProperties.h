#pragma once
// Properties: the small runtime-class objects through which code holds
// something another layer owns and shares, and their registry.
//
// The resource references (resources/KResourceProperity.h) are the
// properties: each holds one counted reference to a loaded resource, by
// name. KProperityBase is what this layer knows of them: a property is
// listed with CPropertyManager from Init to Destroy, and drops what it holds
// with ReleaseResource, which Destroy runs and which the object system runs
// on every live property before it destroys any object at shutdown, so that
// nothing is destroyed while a property still counts on it.
//
// CPropertyManager lists every live property; the renderer's release of all
// device objects (device loss) asks each to drop what holds device objects.
//
// Main thread only.
#include <cstdint>

#include "core/KHashMap.h"
#include "core/KObject.h"
#include "core/KSingleton.h"
#include "core/KVector.h"
#include "core/ManagerBase.h"

class KProperityBase : public KObject {
    DECLARE_KRUNTIME_CLASS(KProperityBase)
public:
    KProperityBase() = default;
    ~KProperityBase() noexcept(false) override = default;

    void class_PropertiesSetup() override;
    // Unregisters, drops what is held, then KObject::Destroy.
    void Destroy() override;
    // KObject::Init, then registered with CPropertyManager.
    void Init() override;

    // Drops what the property holds (KProperityBase: nothing).
    virtual void ReleaseResource();
    // The device-loss pass: drops what holds device objects (KProperityBase:
    // nothing).
    virtual void ReleaseDeviceResource();

    uint64_t GetRegistrationKey() const { return m_qwRegKey; }

    uint64_t m_qwRegKey = 0;  // CPropertyManager key; 0 while not registered
};

// The registry of live properties. It does not own them.
class CPropertyManager : public CManagerBase, public KSingleton<CPropertyManager> {
    friend class KSingleton<CPropertyManager>;

public:
    // Deletes the singleton and clears its pointer.
    void Destroy() override;
    void Tick(double, int32_t) override {}

    // Lists a property under a new key (nothing when its key is listed
    // already; null is ignored).
    void RegProperty(KProperityBase* property);
    // Removes a property (null is ignored). During a device-loss pass the
    // key is remembered and removed when the pass ends.
    void UnRegProperty(KProperityBase* property);
    // Removes a key's entry; nothing during a device-loss pass.
    void UnRegProperty(uint64_t key);
    // The device-loss pass: every property drops what holds device objects
    // (ReleaseDeviceResource; for the resource references, every texture and
    // static mesh).
    void UnRegProperty();

    uint32_t GetPropertyCount() const { return m_Registry.Count(); }
    bool IsRegistered(const KProperityBase* property);

    uint64_t m_qwKeyCounter = 0;
    KVector<uint64_t> m_vecPendingKeys;
    int32_t m_bRegistering = 1;
    KHashMap<uint64_t, KProperityBase*> m_Registry;

private:
    CPropertyManager() = default;
    ~CPropertyManager() override = default;
    CPropertyManager(const CPropertyManager&) = delete;
    CPropertyManager& operator=(const CPropertyManager&) = delete;
};
