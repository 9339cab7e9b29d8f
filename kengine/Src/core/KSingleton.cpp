#include "core/KSingleton.h"

#include <mutex>
#include <vector>

namespace {

struct SLiveSingleton {
    const void* pKey;
    KSingletonRegistry::DestroyFn pfnDestroy;
    uint64_t qwMark;
};

struct SSingletonList {
    std::mutex lock;
    std::vector<SLiveSingleton> live;  // order of creation
    uint64_t qwNextMark = 0;
    std::vector<KSingletonRegistry::SClass> classes;  // order of filing
};

// Never deleted: an instance may be created or deleted during static
// destruction, after a function-local object would be gone.
SSingletonList& List() {
    static SSingletonList* list = new SSingletonList;
    return *list;
}

// The newest entry at or after `mark`, taken out of the list; false when none.
bool TakeNewest(uint64_t mark, SLiveSingleton& out) {
    SSingletonList& list = List();
    std::lock_guard<std::mutex> guard(list.lock);
    if (list.live.empty() || list.live.back().qwMark < mark) return false;
    out = list.live.back();
    list.live.pop_back();
    return true;
}

}  // namespace

void KSingletonRegistry::Add(const void* key, DestroyFn destroy) {
    SSingletonList& list = List();
    std::lock_guard<std::mutex> guard(list.lock);
    list.live.push_back({key, destroy, list.qwNextMark++});
}

void KSingletonRegistry::Remove(const void* key) {
    SSingletonList& list = List();
    std::lock_guard<std::mutex> guard(list.lock);
    for (auto it = list.live.begin(); it != list.live.end(); ++it) {
        if (it->pKey == key) {
            list.live.erase(it);
            return;
        }
    }
}

void KSingletonRegistry::DestroySince(uint64_t mark) {
    // The entry is out of the list before its instance is deleted, so a
    // destructor that deletes another singleton (or creates one) finds the
    // list consistent; the loop then picks up whatever is newest.
    SLiveSingleton entry{};
    while (TakeNewest(mark, entry)) entry.pfnDestroy();
}

void KSingletonRegistry::DestroyAll() { DestroySince(0); }

uint64_t KSingletonRegistry::NextMark() {
    SSingletonList& list = List();
    std::lock_guard<std::mutex> guard(list.lock);
    return list.qwNextMark;
}

int32_t KSingletonRegistry::LiveCount() {
    SSingletonList& list = List();
    std::lock_guard<std::mutex> guard(list.lock);
    return int32_t(list.live.size());
}

std::vector<KSingletonRegistry::SClass> KSingletonRegistry::Classes() {
    SSingletonList& list = List();
    std::lock_guard<std::mutex> guard(list.lock);
    return list.classes;
}

bool KSingletonRegistry::AddClass(const SClass& singletonClass) {
    SSingletonList& list = List();
    std::lock_guard<std::mutex> guard(list.lock);
    list.classes.push_back(singletonClass);
    return true;
}
