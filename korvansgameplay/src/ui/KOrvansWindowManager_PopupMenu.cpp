// KOrvansWindowManager: the pop-up menu tables, their merge rules (hidden
// 0, usable 1, greyed 2; -1 untouched = usable) and the shared pop-up menu
// shown. Which entries a menu shows and what a click does are the player
// area's (base/PopupMenuHooks.h).
#include "base/PopupMenuHooks.h"
#include "core/KException.h"
#include "core/KWideChar.h"
#include "core/LogManager.h"
#include "base/SysFunctionManager.h"
#include "files/FileIO.h"
#include "ui/KOrvansWindowManager.h"
#include "ui/KPopupMenu.h"
#include "ui/KWindowManager.h"

namespace {

constexpr const char16_t* kPopupMenuSource = u"src\\KOrvansWindowManager";
// The position in this list is the table number used everywhere else: GetPlayerPopMenuShow with
// table 2 searches the rows read from BlackPopMenu.KDat. Reordering the names would change what
// each number means. The item list below follows the same rule.
constexpr const char16_t* kPlayerPopupFiles[5] = {u"TeamPopMenu.KDat", u"GuildPopMenu.KDat", u"BlackPopMenu.KDat",
                                                  u"InfluencePopMenu.KDat", u"PlayerUIPopMenu.KDat"};
constexpr const char16_t* kItemPopupFiles[2] = {u"ItemPopMenu.KDat", u"ItemUIPopMenu.KDat"};

// Reads one table file: rows of exactly 2 + Size columns, ids increasing.
// 0, -1 for a missing file, a wrong column count or an over-long line; a
// non-increasing id is fatal (after a line naming the file).
template <class Row, int Size>
int32_t PopupMenuLoadTable(const char16_t* fileName, int32_t table, KVector<Row>& rows, KVector<int32_t>& ids,
                           const char16_t* orderText, int line) {
    // The caller's orderText must take two integers, the table number and the offending id, in
    // that order.
    KBasicString path(KOrvansWindowManager::kPopupMenuFolder);
    path += fileName;
    CU16TableReader reader(1024);
    if (reader.Open(path.c_str()) != 0) return -1;
    KBasicString cols[Size + 3];
    // Starting at -1 makes 0 the lowest id accepted for the first row.
    int32_t previous = -1;
    int rc;
    while ((rc = reader.ReadLine()) == 0) {
        // The array has one slot more than a valid row needs, so a row with an extra column can be
        // noticed instead of passing as complete. For a Size of 10, 12 columns are required and 13
        // slots are offered.
        if (reader.Split(cols, Size + 3) != Size + 2) return -1;
        const int32_t id = KWtol(cols[0].c_str());
        // Equal ids are refused as well as falling ones: 3, 5, 5 stops at the second 5. An id
        // therefore names at most one row in a table.
        if (id <= previous) {
            CLogManager::Instance()->LogMessage(LOG_DEBUG, kLogCategory, orderText, table, id);
            // The start stops here: the line names the damaged file.
            CLogManager::Instance()->LogMessage(LOG_ERROR, kLogCategory,
                                                u"%s line %d: row id %d does not follow row id %d\n", path,
                                                reader.LineNumber(), id, previous);
            K_FATAL_ASSERT(kPopupMenuSource, line, u"Fatal error!!");
        }
        previous = id;
        Row row;
        // States start at the third column. The first holds the id, and the second is counted but
        // not stored.
        for (int i = 0; i < Size; ++i) row.m_anState[i] = KWtol(cols[i + 2].c_str());
        // Id and row are appended together, so the same index in both vectors belongs to one row.
        // PopupMenuFindRow depends on this pairing.
        ids.PushBack(id);
        rows.PushBack(row);
    }
    // A positive code from ReadLine is the normal end of the file and counts as success; a
    // negative one is a read failure.
    return rc < 0 ? -1 : 0;
}

// Searches the ids one by one and returns the states at the same index, or nullptr if the id is
// unknown or the two vectors differ in length. The pointer leads into the table itself, so it must
// not be kept across a change to that table.
template <class Row>
const int32_t* PopupMenuFindRow(KVector<Row>& rows, KVector<int32_t>& ids, int32_t id) {
    if (rows.Count() != ids.Count()) return nullptr;
    for (int32_t i = 0; i < ids.Count(); ++i)
        if (ids[i] == id) return rows[i].m_anState;
    return nullptr;
}

}  // namespace

// Loads the five player tables in order and stops at the first that fails, so after -1 the later
// tables have not been read.
int32_t KOrvansWindowManager::InitPlayerPopupMenuTable() {
    K_GUARD_BEGIN
    for (int32_t table = 0; table < 5; ++table)
        if (PopupMenuLoadTable<SPlayerPopMenuRow, kPlayerPopMenuSize>(
                kPlayerPopupFiles[table], table, m_avecPlayerPopMenu[table], m_avecPlayerPopMenuID[table],
                u"KOrvansWindowManager::InitPlayerPopupMenuTable() error Table[%d] nIndexID=%d\n", 382) != 0)
            return -1;
    return 0;
    K_GUARD_END(u"KOrvansWindowManager::InitPlayerPopupMenuTable")
}

int32_t KOrvansWindowManager::InitItemPopupMenuTable() {
    K_GUARD_BEGIN
    for (int32_t table = 0; table < 2; ++table)
        if (PopupMenuLoadTable<SItemPopMenuRow, kItemPopMenuSize>(
                kItemPopupFiles[table], table, m_avecItemPopMenu[table], m_avecItemPopMenuID[table],
                u"KOrvansWindowManager::InitItemPopupMenuTable() error Table[%d] nIndexID=%d\n", 468) != 0)
            return -1;
    return 0;
    K_GUARD_END(u"KOrvansWindowManager::InitItemPopupMenuTable")
}

const int32_t* KOrvansWindowManager::GetPlayerPopMenuShow(uint32_t table, int32_t id) {
    K_GUARD_BEGIN
    if (table > 4) return nullptr;
    return PopupMenuFindRow(m_avecPlayerPopMenu[table], m_avecPlayerPopMenuID[table], id);
    K_GUARD_END(u"KOrvansWindowManager::GetPlayerPopMenuShow")
}

const int32_t* KOrvansWindowManager::GetItemPopMenuShow(uint32_t table, int32_t id) {
    K_GUARD_BEGIN
    if (table > 1) return nullptr;
    return PopupMenuFindRow(m_avecItemPopMenu[table], m_avecItemPopMenuID[table], id);
    K_GUARD_END(u"KOrvansWindowManager::GetItemPopMenuShow")
}

// Lays one table row over the states gathered so far; a null row, as the lookups return for an
// unknown id, changes nothing. The stricter state wins: hidden stays hidden, and greyed can become
// hidden but not usable. States 1, 2, 0 merged with row 2, 1, 1 give 2, 2, 0.
void KOrvansWindowManager::MergePopMenuRow(int32_t* states, const int32_t* row, int32_t count) {
    K_GUARD_BEGIN
    if (!row) return;
    for (int32_t i = 0; i < count; ++i)
        if (states[i] != 0 && !(states[i] == 2 && row[i] == 1)) states[i] = row[i];
    K_GUARD_END(u"KOrvansWindowManager::MergePopMenuRow")
}

// Applies the rule of MergePopMenuRow to one entry. Values outside 0 to 2 are ignored, so an entry
// cannot be set back to the untouched -1. The position is not checked and must lie inside the
// caller's array.
void KOrvansWindowManager::SetPopMenuState(int32_t* states, int32_t position, int32_t value) {
    K_GUARD_BEGIN
    if (value > 2 || value < 0) return;
    if (states[position] != 0 && !(states[position] == 2 && value == 1)) states[position] = value;
    K_GUARD_END(u"KOrvansWindowManager::SetPopMenuState")
}

void KOrvansWindowManager::CheckPlayerPopMenuShow(const SPopupMenuData& request, int32_t* states) {
    K_GUARD_BEGIN
    SPopupMenuHooks::CheckPlayerMenu(request, states);
    K_GUARD_END(u"KOrvansWindowManager::CheckPlayerPopMenuShow")
}

void KOrvansWindowManager::CheckItemPopMenuShow(const SPopupMenuData& request, int32_t* states) {
    K_GUARD_BEGIN
    SPopupMenuHooks::CheckItemMenu(request, states);
    K_GUARD_END(u"KOrvansWindowManager::CheckItemPopMenuShow")
}

void KOrvansWindowManager::CommonUpdatePopupMenu(SPopupMenuData& request) { K_GUARD_BEGIN SPopupMenuHooks::UpdateMenu(request);  K_GUARD_END(u"KOrvansWindowManager::CommonUpdatePopupMenu") }

void KOrvansWindowManager::CommonPopupMenuCallback(const SPopupMenuChoice& choice) { K_GUARD_BEGIN SPopupMenuHooks::RunChoice(choice);  K_GUARD_END(u"KOrvansWindowManager::CommonPopupMenuCallback") }

// Shows a menu that is already built: the request must carry menu data whose root has at least one
// child, otherwise nothing appears.
void KOrvansWindowManager::CommonShowPopupMenu(SPopupMenuData& request) {
    K_GUARD_BEGIN
    KMenuItemData* menu = request.m_pMenuData;
    if (!menu || !menu->GetRoot() || menu->GetRoot()->m_vecChildren.Count() == 0) return;
    if (!KWindowManager::Exists()) return;
    KWindowManager* manager = KWindowManager::Instance();
    auto* popup = manager->FindDialog<KPopupMenu>(3);
    if (!popup) return;
    // The same pop-up dialog serves every menu, so its docking and hiding settings are written
    // anew each time, before it is shown.
    popup->SetDockingAlign(1, 1);
    popup->SetHideAfterClick(1);
    // Only menu class 0 with interface kind 1 stays open when the mouse leaves it; all other
    // requests hide on leaving.
    popup->SetHideOnLeave((request.m_nMenuClass == 0 && request.m_nUIKind == 1) ? 0 : 1);
    const KPoint point{request.m_nX, request.m_nY};
    manager->ShowPopupMenu(request.m_nPopupKind, request.m_pOwner, &point, menu, 0.66f);
    K_GUARD_END(u"KOrvansWindowManager::CommonShowPopupMenu")
}
