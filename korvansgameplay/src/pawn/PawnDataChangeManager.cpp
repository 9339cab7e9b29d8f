/*
 * Keeps, for each subject, a map from a publishing actor to the list of actors observing it, and
 * calls a notify function for every listed observer when the publisher announces a change. The
 * manager finds a subject by index and forwards to it; Init gives subject 0 the death notice. From
 * there a death travels through the subject's Notify, PawnDeathNotice and a replaceable hook to
 * RelevantNotify_Death on the observing pawn. The lists hold raw pointers and do not follow an
 * actor's lifetime, so a departing actor has to be removed both as publisher and as observer.
 */
#include "pawn/PawnDataChangeManager.h"

#include "core/KException.h"
#include "core/LogManager.h"
#include "pawn/KPawnBase.h"

REGISTER_KSINGLETON(CPawnDataChangeManager);

namespace {

// The pawns' death notice: the observer pawn learns that the publisher
// pawn died (anything that is no pawn is not told).
void RelevantNotifyDeath(KActor* observer, KActor* publisher) {
    KPawnBase* pawn = KPawnBase::FromActor(observer);
    KPawnBase* dead = KPawnBase::FromActor(publisher);
    // A pawn registered on itself is not told of its own death.
    if (pawn && dead && pawn != dead) pawn->RelevantNotify_Death(dead);
}

}  // namespace

// PawnDeathNotice reads this pointer at each call, so replacing it takes effect at the next death
// without another Init, and setting it to null silences the notice.
CSubject::FNotify CPawnDataChangeManager::s_pfnRelevantNotifyDeath = &RelevantNotifyDeath;

namespace {

template <class... A>
void PawnObserverLog(int level, const char16_t* format, const A&... args) {
    CLogManager::Instance()->LogMessage(level, 13, format, args...);
}

// The lines of the registry's broken-bookkeeping reports: "(source:line)
// text" at ERROR level. The program goes on (the registry answers -1 or lets
// the entry go), so one stray registration never ends a play session.
void PawnObserverFault(const char16_t* source, int32_t line, const char16_t* text) {
    PawnObserverLog(LOG_ERROR, u"(%s:%d) %s\n", source, line, text);
}
constexpr const char16_t* kPawnObserverHeader = u"inc\\PawnDataChangeManager";

void PawnDeathNotice(KActor* observer, KActor* publisher) {
    if (CPawnDataChangeManager::s_pfnRelevantNotifyDeath) CPawnDataChangeManager::s_pfnRelevantNotifyDeath(observer, publisher);
}

}  // namespace

CSubject::~CSubject() {
    // A publisher whose observers all unregistered keeps an empty list
    // until it goes: that is no registration left.
    std::erase_if(m_Publishers, [](const auto& entry) { return entry.second.empty(); });
    if (m_Publishers.empty()) return;
    // Pawns still registered at shutdown: their lists go with the subject;
    // the program goes on ending.
    m_Publishers.clear();
    PawnObserverLog(LOG_ERROR, u"CPawnDataChangeManager -- Error!! Error!! Error!!\n");
    PawnObserverFault(u"src\\PawnDataChangeManager", 23, u"CPawnDataChangeManager Error!!");
}

void CSubject::Register(KActor* publisher, KActor* observer) {
    K_GUARD_BEGIN
    std::vector<KActor*>& list = m_Publishers[publisher];
    // An observer stands at most once in a publisher's list, so one Notify tells it once and one
    // UnRegister removes it fully. The lookup above has already created an empty list for a new
    // publisher.
    for (KActor* present : list)
        if (present == observer) return;
    list.push_back(observer);
    K_GUARD_END(u"CSubject::Register")
}

int CSubject::UnRegister(KActor* publisher, KActor* observer) {
    K_GUARD_BEGIN
    auto it = m_Publishers.find(publisher);
    // Only a publisher with no entry ends here. One whose last observer left still has an empty
    // list and reaches the second report below.
    if (it == m_Publishers.end()) {
        PawnObserverFault(kPawnObserverHeader, 181, u"UnRegister Fatal error!!");
        return -1;
    }
    std::vector<KActor*>& list = it->second;
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i] == observer) {
            list.erase(list.begin() + ptrdiff_t(i));
            // Stopping at the first match is enough because Register lets in no duplicates. The
            // publisher's entry stays even if its list is now empty.
            return 0;
        }
    PawnObserverLog(LOG_NOTICE, u"Delete which didn't register before, pSubscriber = %p, vecSubscriber.size() = %d\n",
                    static_cast<const void*>(observer), int32_t(list.size()));
    PawnObserverFault(kPawnObserverHeader, 134, u"Fatal error!!");
    return -1;
    K_GUARD_END(u"CSubject::UnRegister")
}

void CSubject::Notify(KActor* publisher) {
    K_GUARD_BEGIN
    auto it = m_Publishers.find(publisher);
    if (it == m_Publishers.end() || !m_pfnNotify) return;
    // The round is fixed by this copy: an observer removed during it is still called, and one
    // added during it is first called at the next Notify.
    const std::vector<KActor*> copy = it->second;  // observers may unregister while told
    for (KActor* observer : copy)
        if (observer) m_pfnNotify(observer, publisher);
    K_GUARD_END(u"CSubject::Notify")
}

// Drops the publisher's whole list, but leaves the same actor in the lists where it observes
// others; DelObserver clears those.
int CSubject::DelPublisher(KActor* publisher) { K_GUARD_BEGIN return m_Publishers.erase(publisher) ? 0 : -1;  K_GUARD_END(u"CSubject::DelPublisher") }

int32_t CSubject::DelObserver(KActor* observer) {
    K_GUARD_BEGIN
    int32_t removed = 0;
    // There is no index from observer to publisher, so every list is searched. An observer of
    // three publishers gives 3, one in no list gives 0.
    for (auto& [publisher, list] : m_Publishers)
        removed += int32_t(std::erase(list, observer));
    return removed;
    K_GUARD_END(u"CSubject::DelObserver")
}

std::vector<KActor*> CSubject::Observers(KActor* publisher) const {
    K_GUARD_BEGIN
    auto it = m_Publishers.find(publisher);
    return it == m_Publishers.end() ? std::vector<KActor*>{} : it->second;
    K_GUARD_END(u"CSubject::Observers")
}

int CPawnDataChangeManager::Init() {
    K_GUARD_BEGIN
    m_aSubject[0].SetNotify(&PawnDeathNotice);
    return 0;
    K_GUARD_END(u"CPawnDataChangeManager::Init")
}

void CPawnDataChangeManager::Destroy() {
    K_GUARD_BEGIN
    PawnObserverLog(LOG_DEBUG, u"CPawnDataChangeManager::Destroy\n");
    DeleteSelf();
    K_GUARD_END(u"CPawnDataChangeManager::Destroy")
}

int CPawnDataChangeManager::Register(int32_t index, KActor* publisher, KActor* observer) {
    K_GUARD_BEGIN
    CSubject* subject = GetSubject(index);
    if (!subject) return -1;
    subject->Register(publisher, observer);
    // A repeated registration also answers 0; -1 means only that the index has no subject.
    return 0;
    K_GUARD_END(u"CPawnDataChangeManager::Register")
}

int CPawnDataChangeManager::UnRegister(int32_t index, KActor* publisher, KActor* observer) {
    K_GUARD_BEGIN
    CSubject* subject = GetSubject(index);
    return subject ? subject->UnRegister(publisher, observer) : -1;
    K_GUARD_END(u"CPawnDataChangeManager::UnRegister")
}

// Makes two one-way entries, so the death of either actor reaches the other. Calling it again for
// the same pair adds nothing.
void CPawnDataChangeManager::ObserveEachOther(KActor* a, KActor* b) {
    K_GUARD_BEGIN
    if (!a || !b || a == b) return;
    Register(0, a, b);
    Register(0, b, a);
    K_GUARD_END(u"CPawnDataChangeManager::ObserveEachOther")
}

// Expects both entries to be there. If one is missing, its UnRegister writes an error report,
// while the other entry is still removed.
void CPawnDataChangeManager::ForgetEachOther(KActor* a, KActor* b) {
    K_GUARD_BEGIN
    if (!a || !b || a == b) return;
    UnRegister(0, a, b);
    UnRegister(0, b, a);
    K_GUARD_END(u"CPawnDataChangeManager::ForgetEachOther")
}

int CPawnDataChangeManager::Notify(int32_t index, KActor* publisher) {
    K_GUARD_BEGIN
    CSubject* subject = GetSubject(index);
    if (!subject) return -1;
    subject->Notify(publisher);
    // 0 says that the subject exists, not that anyone was told: a publisher without observers
    // gives 0 too.
    return 0;
    K_GUARD_END(u"CPawnDataChangeManager::Notify")
}

int32_t CPawnDataChangeManager::DelObserver(int32_t index, KActor* observer) {
    K_GUARD_BEGIN
    CSubject* subject = GetSubject(index);
    return subject ? subject->DelObserver(observer) : -1;
    K_GUARD_END(u"CPawnDataChangeManager::DelObserver")
}

int CPawnDataChangeManager::DelPublisher(int32_t index, KActor* publisher) {
    K_GUARD_BEGIN
    CSubject* subject = GetSubject(index);
    // Here -1 has two meanings, a bad index or a publisher without an entry.
    return subject ? subject->DelPublisher(publisher) : -1;
    K_GUARD_END(u"CPawnDataChangeManager::DelPublisher")
}
