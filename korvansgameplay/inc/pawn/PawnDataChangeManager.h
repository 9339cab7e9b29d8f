#pragma once
// CPawnDataChangeManager: lets a pawn learn that another pawn it cares about
// (its target or enemy) dies or goes away.
//
// A pawn registers as an observer of a publisher pawn; Notify tells every
// observer of a publisher through the subject's callback (set by Init to
// the pawns' death notice). There is one subject, index 0 (the death
// notice); every operation with another index answers -1 and does nothing.
// The registry owns no pawn; pawns are keyed by their address.
//
// Notify walks a copy of the observer list, so observers may unregister
// (both directions) from inside their notice. A pawn that is destroyed tells
// its observers (Notify), then leaves as publisher and as observer.
// Main thread only.
#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "core/KSingleton.h"
#include "core/ManagerBase.h"

class KActor;

class CSubject {
public:
    using FNotify = void (*)(KActor* observer, KActor* publisher);

    ~CSubject();
    void Register(KActor* publisher, KActor* observer);
    // 0 when removed; -1 (logged) for a publisher without a list or an
    // observer not in it.
    int UnRegister(KActor* publisher, KActor* observer);
    void Notify(KActor* publisher);
    // 0 when the publisher's list went; -1 when it had none.
    int DelPublisher(KActor* publisher);
    // Takes the observer out of every publisher's list (a pawn that goes);
    // the count of entries removed.
    int32_t DelObserver(KActor* observer);
    void SetNotify(FNotify notify) { m_pfnNotify = notify; }
    // The observers of a publisher (empty without a list).
    std::vector<KActor*> Observers(KActor* publisher) const;
    size_t PublisherCount() const { return m_Publishers.size(); }

private:
    std::unordered_map<const KActor*, std::vector<KActor*>> m_Publishers;
    FNotify m_pfnNotify = nullptr;
};

class CPawnDataChangeManager : public CManagerBase, public KSingleton<CPawnDataChangeManager> {
    friend class KSingleton<CPawnDataChangeManager>;

public:
    // The pawns' death notice: KPawnBase::RelevantNotify_Death of the
    // observer with the publisher (both pawns, not the same). Init makes
    // the subject call it; a test may put its own in. Null: nobody is told.
    static CSubject::FNotify s_pfnRelevantNotifyDeath;

    int Init() override;
    void Destroy() override;
    void Tick(double, int32_t) override {}

    int Register(int32_t index, KActor* publisher, KActor* observer);
    int UnRegister(int32_t index, KActor* publisher, KActor* observer);
    // Two pawns that point at each other (an enemy, a target) observe each
    // other's death at index 0, and stop again; nothing for one pawn alone.
    void ObserveEachOther(KActor* a, KActor* b);
    void ForgetEachOther(KActor* a, KActor* b);
    int Notify(int32_t index, KActor* publisher);
    int DelPublisher(int32_t index, KActor* publisher);
    // The count of entries removed, -1 for another index.
    int32_t DelObserver(int32_t index, KActor* observer);
    // The subject of an index, or null (only 0 exists).
    CSubject* GetSubject(int32_t index) { return index == 0 ? &m_aSubject[0] : nullptr; }

private:
    CPawnDataChangeManager() = default;
    CSubject m_aSubject[1];
};
