#include "character/CareerManager.h"

#include "core/KException.h"
#include "files/FileIO.h"
#include "world/WorldTables.h"

REGISTER_KSINGLETON(CCareerManager)

namespace {
constexpr const char16_t* kCareerPath = u"..\\RiriData\\Common1\\Career.KDat";
constexpr int kCareerColumns = 22;
}  // namespace

CCareerManager::~CCareerManager() { ClearCareers(); }

void CCareerManager::ClearCareers() {
    for (SCAREERATTR* career : m_vecCareer) delete career;
    m_vecCareer.Resize(0);
}

void CCareerManager::Destroy() {
    K_GUARD_BEGIN
    ClearCareers();
    DeleteSelf();
    K_GUARD_END(u"CCareerManager::Destroy")
}

int CCareerManager::Init() {
    K_GUARD_BEGIN
    ClearCareers();
    CU16TableReader table(1024);
    if (table.Open(kCareerPath) != 0) {
        WorldTables::Log(LOG_ERROR, u"CCareerManager::Init() Open Career.KDat  error\n");
        return -1;
    }
    KBasicString cols[kCareerColumns];
    int32_t lastId = 0;
    const int rc = WorldTables::ReadLines(table, [&] {
        const int count = table.Split(cols, kCareerColumns);
        if (count != kCareerColumns) {
            WorldTables::Log(LOG_ERROR, u"CCareerManager::Init() Column=%d, Correct Column=%d\n", count,
                             kCareerColumns);
            return false;
        }
        const int32_t id = cols[0].ToInt();
        if (id <= lastId || id > 0xFFFF) {
            WorldTables::Log(LOG_DEBUG, u"CCareerManager::Init error wCareerID=%d\n", id);
            return false;
        }
        lastId = id;
        while (m_vecCareer.Count() <= id) m_vecCareer.PushBack(nullptr);
        auto* career = new SCAREERATTR;
        career->wCareerID = uint16_t(id);
        career->wParentCareerID = uint16_t(cols[3].ToInt());
        m_vecCareer[id] = career;
        return true;
    });
    if (rc != 0) return -1;
    LinkCareerTree();
    return 0;
    K_GUARD_END(u"CCareerManager::Init")
}

void CCareerManager::LinkCareerTree() {
    for (SCAREERATTR* career : m_vecCareer) {
        if (!career) continue;
        career->pParent = nullptr;
        const int32_t parent = career->wParentCareerID;
        if (parent != 0 && parent < m_vecCareer.Count()) career->pParent = m_vecCareer[parent];
    }
}

int CCareerManager::GetInheritCareerData(uint16_t career, KVector<SCAREERATTR*>& out) {
    K_GUARD_BEGIN
    if (career >= m_vecCareer.Count() || !m_vecCareer[career]) return 0;
    KVector<SCAREERATTR*> chain;
    // A parent loop in a damaged table ends after as many steps as there are careers.
    for (SCAREERATTR* c = m_vecCareer[career]; c && chain.Count() <= m_vecCareer.Count(); c = c->pParent)
        chain.PushBack(c);
    out.Resize(0);
    for (int32_t i = chain.Count() - 1; i >= 0; --i) out.PushBack(chain[i]);
    return 1;
    K_GUARD_END(u"CCareerManager::GetInheritCareerData")
}
