/*
 * Loads a table of advertisement pictures into weighted groups and draws one group at random when
 * a loading board asks for pictures. Init fills the groups line by line and then marks those with
 * something to show; GetShowAdvPics draws among the marked ones only, and a hook set during static
 * initialisation puts the result on the board. The groups own their pictures, so a pointer from
 * GetShowAdvPics is good only until the next Init or Destroy. After a change to a bShow flag,
 * MakeAdvDataOnShelf has to run again.
 */
#include "ui/AdvManager.h"

#include <cstdlib>

#include "base/GameMessageHooks.h"
#include "core/KException.h"
#include "core/LogManager.h"
#include "files/FileIO.h"
#include "render/KBoardTransition.h"

REGISTER_KSINGLETON(CAdvManager);

namespace {

template <class... A>
void AdvLog(int level, const char16_t* format, const A&... args) {
    CLogManager::Instance()->LogMessage(level, 13, format, args...);
}

// The loading board's advertisements (the game messages' face): the
// pictures of the group chosen for this showing, last first, each one
// marked shown at its 1024 x 768 place moved by the screen's growth.
void AddAdvertisementsToBoard(KBoardTransition* board, int32_t screenWidth, int32_t screenHeight) {
    if (!board || !CAdvManager::Exists()) return;
    const SAdvGroup* group = CAdvManager::Instance()->GetShowAdvPics();
    if (!group) return;
    for (auto pic = group->vecPics.rbegin(); pic != group->vecPics.rend(); ++pic) {
        if (!*pic || !(*pic)->bShow) continue;
        // The distance to the right and bottom edges is kept: on a 1280 x 1024 screen a picture at
        // 100, 50 lands at 356, 306.
        board->AddPic((*pic)->strPicName, float((*pic)->nX + screenWidth - 1024), float((*pic)->nY + screenHeight - 768),
                      float((*pic)->nWidth), float((*pic)->nHeight));
    }
}

// The variable exists for its initialiser: the comma expression installs the hook, then yields
// true.
const bool g_bAdvertisementHookSet = (SGameMessageHooks::s_pfnAddAdvertisements = &AddAdvertisementsToBoard, true);

}  // namespace

int CAdvManager::Init() {
    K_GUARD_BEGIN
    m_vecGroups.clear();
    CU16TableReader table(1024);
    if (table.Open(kPath) != 0) {
        AdvLog(LOG_ERROR, u"CAdvManager::Init() AdvData.KDat open file error!\n");
        return -1;
    }
    for (;;) {
        const int rc = table.ReadLine();
        if (rc == 1) break;
        if (rc != 0) {
            AdvLog(LOG_ERROR, u"CAdvManager::Init() AdvData.KDat line %d is too long\n", table.LineNumber());
            return -1;
        }
        // One column more than needed, so a line that is too long gives a different count and is
        // refused rather than cut short.
        KBasicString cols[kColumns + 1];
        const int count = table.Split(cols, kColumns + 1);
        if (count != kColumns) {
            // The line's own column count (its tabs and one), not the split's:
            // the split stops one past the columns kept and gives none for an
            // empty line.
            int found = 1;
            for (int i = 0; i < table.LineLength(); ++i)
                if (table.Line()[i] == u'\t') ++found;
            AdvLog(LOG_ERROR, u"CAdvManager::Init() AdvData nIndex=%d, Correct Column=%d\n", found, kColumns);
            AdvLog(LOG_ERROR, u"CAdvManager::Init() AdvData.KDat line %d refused\n", table.LineNumber());
            return -1;
        }
        const int32_t index = cols[0].ToInt();
        const int32_t weight = cols[7].ToInt();
        if (index < 0 || index > kMaxGroupIndex) {
            AdvLog(LOG_ERROR, u"CAdvManager::Init() AdvData.KDat line %d: group index %d is not between 0 and %d\n",
                   table.LineNumber(), index, kMaxGroupIndex);
            return -1;
        }
        bool appended = false;
        // Indexes may skip: 2 on an empty list makes three groups, the first two without pictures.
        while (m_vecGroups.size() < size_t(index) + 1) {
            m_vecGroups.push_back(std::make_unique<SAdvGroup>());
            appended = true;
        }
        SAdvGroup& group = *m_vecGroups[size_t(index)];
        if (appended) {
            // The line that creates a group sets its weight, and later lines must repeat it: after
            // 30, a line with 40 ends the load.
            group.nProbability = weight;
        } else if (weight != group.nProbability) {
            AdvLog(LOG_ERROR, u"CAdvManager::Init() AdvPic nProbability=%d, Correct nProbability=%d\n", weight,
                   group.nProbability);
            AdvLog(LOG_ERROR, u"CAdvManager::Init() AdvData.KDat line %d refused\n", table.LineNumber());
            return -1;
        }
        auto pic = std::make_unique<SAdvPic>();
        pic->strPicName = cols[2];
        pic->nWidth = cols[3].ToInt();
        pic->nHeight = cols[4].ToInt();
        pic->nX = cols[5].ToInt();
        pic->nY = cols[6].ToInt();
        group.vecPics.push_back(std::move(pic));
    }
    // Needs the complete picture lists, so it waits for the last line.
    MakeAdvDataOnShelf();
    return 0;
    K_GUARD_END(u"CAdvManager::Init")
}

void CAdvManager::Destroy() {
    K_GUARD_BEGIN
    m_vecGroups.clear();
    // Comes last, as no member may be touched after it.
    DeleteSelf();
    K_GUARD_END(u"CAdvManager::Destroy")
}

void CAdvManager::MakeAdvDataOnShelf() {
    K_GUARD_BEGIN
    for (auto& group : m_vecGroups) {
        group->bOnShelf = 0;
        for (auto& pic : group->vecPics)
            if (pic->bShow) group->bOnShelf = 1;
    }
    K_GUARD_END(u"CAdvManager::MakeAdvDataOnShelf")
}

int CAdvManager::StandardRand() { K_GUARD_BEGIN return std::rand();  K_GUARD_END(u"CAdvManager::StandardRand") }

const SAdvGroup* CAdvManager::GetShowAdvPics() const {
    K_GUARD_BEGIN
    int64_t sum = 0;
    for (auto& group : m_vecGroups)
        if (group->bOnShelf) sum += group->nProbability;
    // Also keeps the remainder below from dividing by zero.
    if (sum <= 0) return nullptr;
    // With weights 30 and 70, a random 130 gives 30: not below 30, so it drops to 0 and the second
    // group is taken.
    int64_t r = (s_pfnRand ? s_pfnRand() : StandardRand()) % sum;
    for (auto& group : m_vecGroups) {
        if (!group->bOnShelf) continue;
        if (r < group->nProbability) return group.get();
        r -= group->nProbability;
    }
    return nullptr;
    K_GUARD_END(u"CAdvManager::GetShowAdvPics")
}
