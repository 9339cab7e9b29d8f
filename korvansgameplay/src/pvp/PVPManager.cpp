/*
 * Loads three PvP tables, turns a signed prestige value into a stage, title, totem and name
 * colour, and keeps two paged billboard lists filled from server messages. Init builds the
 * billboard rows and loads the tables; the queries then index those tables until Destroy or
 * another load empties them. Incoming messages are parsed here, stored on the player or in the row
 * pages, and then passed on to whichever windows are open. Apart from GetEvilTitle, the queries
 * and message handlers do nothing useful while m_bPVPFlag is zero.
 */
#include "pvp/PVPManager.h"

#include <algorithm>
#include <functional>

#include "base/KPlayerFace.h"
#include "base/StringInfoManager.h"
#include "base/SysFunctionManager.h"
#include "base/WorldTables.h"
#include "bridge/GameMessage.h"
#include "character/KOrvanCharStateDlg.h"
#include "character/PlayerHeadInfo.h"
#include "core/KException.h"
#include "core/LogManager.h"
#include "files/FileIO.h"
#include "team/KOrvanBillboardDlg.h"
#include "ui/KDialogBase.h"
#include "ui/KWindowManager.h"

REGISTER_KSINGLETON(CPVPManager);

namespace {

// The addition table's line buffer, terminator included.
constexpr int32_t kAddLineUnits = 1024;

template <class... A>
void Log(const char16_t* format, const A&... args) {
    CLogManager::Instance()->LogMessage(LOG_ERROR, 13, format, args...);
}

// The text of a title id: 0 and the text, -1 when the id has none.
int TitleText(const KBasicString& column, KBasicString& out) {
    return WorldTables::GetStringText(column.ToInt(), out);
}

}  // namespace

// The row store is built only while it is empty, so a second call keeps the billboard rows and
// merely reloads the tables. Its result is that of InitPVPData.
int CPVPManager::Init() {
    K_GUARD_BEGIN
    if (m_vecRowStore.empty()) {
        // Two lists of fourteen pages with fifteen rows each make 420 rows.
        m_vecRowStore.reserve(size_t(2 * kPages * kRowsPerPage));
        for (auto* list : {&m_aListA, &m_aListB})
            for (Page& page : *list) {
                page.clear();
                for (int32_t i = 0; i < kRowsPerPage; ++i) {
                    m_vecRowStore.push_back(std::make_unique<SPVPBillboardRow>());
                    // The pages hold plain pointers while m_vecRowStore owns the rows. Each row is
                    // its own heap object, so these pointers would stay good even if the store's
                    // vector moved.
                    page.push_back(m_vecRowStore.back().get());
                }
            }
    }
    return InitPVPData();
    K_GUARD_END(u"CPVPManager::Init")
}

void CPVPManager::Destroy() {
    K_GUARD_BEGIN
    m_vecPositive.clear();
    m_vecNegative.clear();
    m_vecNameColor.clear();
    m_vecAddPrestige.clear();
    // The pages are emptied before the store that owns their rows, so that no page is left
    // pointing at a freed row.
    for (auto* list : {&m_aListA, &m_aListB})
        for (Page& page : *list) page.clear();
    m_vecRowStore.clear();
    DeleteSelf();
    K_GUARD_END(u"CPVPManager::Destroy")
}

// Every table is cleared first, so a reload replaces rows instead of adding to them. Pointers
// handed out earlier by the title, totem and colour queries are invalid from here on.
int CPVPManager::InitPVPData() {
    K_GUARD_BEGIN
    m_vecPositive.clear();
    m_vecNegative.clear();
    m_vecNameColor.clear();
    m_vecAddPrestige.clear();
    // The loads run in this order and stop at the first failure, which leaves the later tables
    // empty. The queries check for empty tables themselves.
    if (LoadPrestige() != 0 || LoadVillainColor() != 0 || LoadAddPrestige() != 0) return -1;
    return 0;
    K_GUARD_END(u"CPVPManager::InitPVPData")
}

// Each line yields one stage for the positive ladder and one for the negative ladder, at the same
// index in both.
int CPVPManager::LoadPrestige() {
    K_GUARD_BEGIN
    CU16TableReader table(1024);
    if (table.Open(kPrestigePath) != 0) {
        Log(u"CPVPManager::Init() cannot open %s\n", KBasicString(kPrestigePath));
        return -1;
    }
    // Starting at -1 lets the first threshold be 0 but refuses a negative one.
    int32_t previous = -1;
    return WorldTables::ReadLines(table, [&] {
        KBasicString cols[8];
        const int count = table.Split(cols, 8);
        if (count != 7) {
            Log(u"CPVPManager::Init()PVPPrestige nIndex=%d, Correct Column=%d\n", count, 7);
            return false;
        }
        if (cols[1].IsEmpty()) {
            Log(u"CPVPManager::Init()PVPPrestige szstrParserData[0].isempty\n");
            return false;
        }
        const int32_t threshold = cols[1].ToInt();
        // Positive thresholds must rise strictly, because GetPVPStagePrestige stops at the first
        // one above the value. After 500, a second 500 or a 400 is refused.
        if (threshold <= previous) {
            Log(u"CPVPManager::Init() nPVPPrestigeTmp=%d Order\n", threshold);
            return false;
        }
        SPVPPrestigeStage positive;
        positive.m_nThreshold = threshold;
        if (TitleText(cols[3], positive.m_strTitle) != 0) {
            Log(u"CPVPManager::Init B2\n");
            return false;
        }
        positive.m_strTotem = cols[5];
        SPVPPrestigeStage negative;
        negative.m_nThreshold = cols[2].ToInt();
        if (TitleText(cols[4], negative.m_strTitle) != 0) {
            Log(u"CPVPManager::Init B1\n");
            return false;
        }
        negative.m_strTotem = cols[6];
        // Both ladders grow together, and only after both titles were found. GetPVPStagePrestige
        // relies on this when it uses the positive table's size to index the negative one.
        m_vecPositive.push_back(std::move(positive));
        m_vecNegative.push_back(std::move(negative));
        previous = threshold;
        return true;
    });
    K_GUARD_END(u"CPVPManager::LoadPrestige")
}

int CPVPManager::LoadVillainColor() {
    K_GUARD_BEGIN
    CU16TableReader table(32);
    if (table.Open(kColorPath) != 0) {
        Log(u"CPVPManager::Init() cannot open %s\n", KBasicString(kColorPath));
        return -1;
    }
    return WorldTables::ReadLines(table, [&] {
        KBasicString cols[6];
        const int count = table.Split(cols, 6);
        if (count != 5) {
            Log(u"CPVPManager::Init()VillainColor nIndex=%d, Correct Column=%d\n", count, 5);
            return false;
        }
        if (cols[1].IsEmpty()) {
            Log(u"CPVPManager::Init()VillainColor szstrParserData[0].isempty\n");
            return false;
        }
        // Clamping comes before the narrowing: 300 becomes 255, where a bare cast to uint8_t would
        // wrap it to 44.
        auto part = [](const KBasicString& c) { return uint8_t(std::clamp(c.ToInt(), 0, 255)); };
        // Rows keep the file's order, and CalcNameColor reads them as running from the highest
        // threshold down to the lowest.
        m_vecNameColor.push_back({cols[1].ToInt(), KColor{255, part(cols[2]), part(cols[3]), part(cols[4])}});
        return true;
    });
    K_GUARD_END(u"CPVPManager::LoadVillainColor")
}

int CPVPManager::LoadAddPrestige() {
    K_GUARD_BEGIN
    CU16TableReader table(kAddLineUnits);
    if (table.Open(kAddPath) != 0) {
        Log(u"CPVPManager::Init() cannot open %s\n", KBasicString(kAddPath));
        return -1;
    }
    const int32_t region = WorldTables::Region();
    const std::function<void()> longLine = [] {
        Log(u"wszBuff is too short 136, nReadLen = %d\n", kAddLineUnits - 1);
    };
    return WorldTables::ReadLines(table, [&] {
        KBasicString cols[13];
        const int count = table.Split(cols, 13);
        if (count != 12) {
            Log(u"CPVPManager::Init()AddPrestige nIndex=%d, Correct Column=%d\n", count, 12);
            return false;
        }
        // Regions 0-8 have a column each; another region has none to read.
        if (region < 0 || region > 8) {
            Log(u"CPVPManager::Init()AddPrestige region %d has no column\n", region);
            return false;
        }
        // The nine region columns start at index 3, so region 0 reads column 3 and region 8 reads
        // column 11, the last of the twelve. Only the current region's figure is kept.
        m_vecAddPrestige.push_back({cols[2].ToInt(), cols[1].ToInt(), cols[3 + region].ToInt()});
        return true;
    }, longLine);
    K_GUARD_END(u"CPVPManager::LoadAddPrestige")
}

// ---- queries ----------------------------------------------------------------------------

int32_t CPVPManager::GetPVPStagePrestige(int32_t v) const {
    K_GUARD_BEGIN
    if (!m_bPVPFlag || m_vecPositive.empty() || m_vecNegative.empty()) return 0;
    const int32_t count = int32_t(m_vecPositive.size());
    if (v < m_vecPositive[0].m_nThreshold && v > m_vecNegative[0].m_nThreshold) return 0;
    // With positive thresholds 100, 500 and 1000, a value of 100 gives stage 1, 500 gives stage 2,
    // and 1000 or more gives stage 3, the table size.
    if (v > 0) {
        for (int32_t i = 1; i < count; ++i)
            if (v < m_vecPositive[size_t(i)].m_nThreshold) return i;
        return count;
    }
    // The negative side mirrors this with falling thresholds: with -100 and -500, a value of -100
    // gives stage 1 and -500 gives stage 2.
    for (int32_t i = 1; i < count; ++i)
        if (v > m_vecNegative[size_t(i)].m_nThreshold) return i;
    return count;
    K_GUARD_END(u"CPVPManager::GetPVPStagePrestige")
}

const KBasicString* CPVPManager::GetPVPStagePrestigeTitle(int32_t stage, int32_t positive) const {
    K_GUARD_BEGIN
    if (!m_bPVPFlag || stage <= 0) return nullptr;
    const auto& table = positive ? m_vecPositive : m_vecNegative;
    if (table.empty()) return nullptr;
    // Stages count from 1 and indices from 0, and a stage past the end takes the last row: stage 9
    // in a table of five reads index 4. The pointer leads into the table itself and lasts only
    // until the next load or Destroy.
    return &table[size_t(std::min<int32_t>(stage, int32_t(table.size()))) - 1].m_strTitle;
    K_GUARD_END(u"CPVPManager::GetPVPStagePrestigeTitle")
}

// Returns a copy, which outlives a table reload, and an empty string where the pointer version
// gives null.
KBasicString CPVPManager::GetPVPStagePrestigeTitleString(int32_t stage, int32_t positive) const {
    K_GUARD_BEGIN
    const KBasicString* title = GetPVPStagePrestigeTitle(stage, positive);
    return title ? *title : KBasicString();
    K_GUARD_END(u"CPVPManager::GetPVPStagePrestigeTitleString")
}

const KBasicString* CPVPManager::GetPVPStagePrestigeTotem(int32_t stage, int32_t positive) const {
    K_GUARD_BEGIN
    if (!m_bPVPFlag || stage <= 0) return nullptr;
    const auto& table = positive ? m_vecPositive : m_vecNegative;
    if (table.empty()) return nullptr;
    return &table[size_t(std::min<int32_t>(stage, int32_t(table.size()))) - 1].m_strTotem;
    K_GUARD_END(u"CPVPManager::GetPVPStagePrestigeTotem")
}

// Null means that the value has no special colour. With thresholds -100 and -500, -50 gives null,
// -100 to -499 the first colour, and -500 or less the last.
const KColor* CPVPManager::CalcNameColor(int32_t v) const {
    K_GUARD_BEGIN
    if (!m_bPVPFlag || m_vecNameColor.empty()) return nullptr;
    if (v > m_vecNameColor[0].m_nThreshold) return nullptr;
    for (size_t i = 1; i < m_vecNameColor.size(); ++i)
        if (v > m_vecNameColor[i].m_nThreshold) return &m_vecNameColor[i - 1].m_Color;
    return &m_vecNameColor.back().m_Color;
    K_GUARD_END(u"CPVPManager::CalcNameColor")
}

// Fills title[1] to title[3] and returns 1 when a step matches. Otherwise it returns 0 with the
// array untouched; title[0] is never written.
int32_t CPVPManager::GetEvilTitle(int32_t value, uint8_t (&title)[4]) {
    K_GUARD_BEGIN
    struct Step {
        int32_t below;
        uint16_t id;
        uint8_t level;
    };
    // The lowest bound stands first because the first match wins; in the reverse order, -6000
    // would already stop at the -1000 step.
    static constexpr Step kSteps[] = {
        {-5000, 12925, 125}, {-4000, 12950, 150}, {-3000, 12975, 175}, {-2000, 13000, 200}, {-1000, 13025, 225}};
    // Only the low 16 bits count, read as signed, so 62536 becomes -3000. That is not below -3000
    // but is below -2000, which selects id 13000.
    const int32_t v = int16_t(uint16_t(value));
    for (const Step& s : kSteps)
        if (v < s.below) {
            // The id is stored low byte first: 13000 becomes 200 and then 50.
            title[1] = uint8_t(s.id);
            title[2] = uint8_t(s.id >> 8);
            title[3] = s.level;
            return 1;
        }
    return 0;
    K_GUARD_END(u"CPVPManager::GetEvilTitle")
}

// Null covers a page out of range and rows not built yet. A page without entries still returns its
// fifteen rows, with blank names.
const CPVPManager::Page* CPVPManager::GetBillboardPage(int32_t page, int32_t listA) const {
    K_GUARD_BEGIN
    if (!m_bPVPFlag || page < 0 || page >= kPages) return nullptr;
    const Page& p = listA ? m_aListA[size_t(page)] : m_aListB[size_t(page)];
    return p.empty() ? nullptr : &p;
    K_GUARD_END(u"CPVPManager::GetBillboardPage")
}

// ---- messages ---------------------------------------------------------------------------

int CPVPManager::C2CSPVPBillboardData(uint8_t page, uint8_t listA) {
    K_GUARD_BEGIN
    if (!m_bPVPFlag) return -1;
    CMessageWriter m;
    WriteProtoHeader(m, kRoute, kMainType, kBillboardSub);
    m.WriteU8(page);
    m.WriteU8(listA);
    m.WriteZeros(2);
    return SendGameMessage(m, false);
    K_GUARD_END(u"CPVPManager::C2CSPVPBillboardData")
}

int CPVPManager::ProcRecvPVPCommand_PVPInfo(CMessageReader& payload) {
    K_GUARD_BEGIN
    if (!m_bPVPFlag) return 0;
    int16_t value = 0;
    uint8_t flag = 0;
    if (!payload.ReadI16(value) || !payload.ReadU8(flag)) {
        Log(u"CPVPManager::ProcRecvPVPCommand_PVPInfo() payload of %d bytes, 3 needed\n", int32_t(payload.Size()));
        return -1;
    }
    const KPlayerFace player = KPlayerFace::MainPlayer();
    if (!player) return -1;
    // The difference must be taken before SetPVPInfo overwrites the old value: going from 100 to
    // 120 reports 20.
    const int32_t change = int32_t(value) - int32_t(player.GetPVPInfo());
    if (CStringInfoManager::Exists()) CStringInfoManager::Instance()->ShowGameMessage(flag == 0 ? 6008 : 6009, change);
    player.SetPVPInfo(value);
    // The plate and the state page are refreshed after the new value is stored, so that they can
    // pick it up.
    if (CPlayerHeadInfo* plate = player.GetPlayerHeadInfo()) plate->UpdateHeadInfoData();
    // The character window's state page shows the prestige: it is drawn
    // again while it is on screen.
    const uint16_t kind = CSysFunctionManager::IsSwitchOn(FO_ENABLEEXTNEWGAMEUI) ? KOrvanCharStateExtendDlg::kKind
                                                                               : KOrvanCharStateDlg::kKind;
    if (auto* window = KWindowManager::Find<KOrvanCharStateDlg>(kind))
        if (KPropertyPageBase* page = window->GetPage(KOrvanCharStateDlg::ePage_State); page && page->IsVisible())
            page->OnDirtyNotify();
    return 0;
    K_GUARD_END(u"CPVPManager::ProcRecvPVPCommand_PVPInfo")
}

int CPVPManager::ProcRecvPVPCommand_Billboard(CMessageReader& payload) {
    K_GUARD_BEGIN
    if (!m_bPVPFlag) return 0;
    uint8_t page = 0, list = 0, entries = 0, pages = 0;
    if (!payload.ReadU8(page) || !payload.ReadU8(list) || !payload.ReadU8(entries) || !payload.ReadU8(pages)) {
        Log(u"CPVPManager::ProcRecvPVPCommand_Billboard() payload of %d bytes, 4 needed\n", int32_t(payload.Size()));
        return -1;
    }
    // Each list keeps pages 0-13: a page past them has no storage, and a
    // longer list pages as fourteen.
    if (page >= kPages) {
        Log(u"CPVPManager::ProcRecvPVPCommand_Billboard() page %d outside 0-%d: ignored\n", int32_t(page),
            kPages - 1);
        return -1;
    }
    m_byBillboardPage = page;
    m_dwBillboardPageCount = std::min<uint32_t>(pages, kPages);
    // A page at or past the reported count leaves the stored rows and the window as they are,
    // though the page number and count above are already updated.
    if (m_dwBillboardPageCount <= page) return 0;
    // At most fifteen entries, and only those the payload holds whole.
    const int32_t held = int32_t(payload.Remaining() / kEntryBytes);
    int32_t n = std::min<int32_t>(entries, kRowsPerPage);
    if (n > held) {
        Log(u"CPVPManager::ProcRecvPVPCommand_Billboard() %d entries, the payload holds %d\n", int32_t(entries), held);
        n = held;
    }
    Page& rows = list ? m_aListA[page] : m_aListB[page];
    for (int32_t i = 0; i < kRowsPerPage && i < int32_t(rows.size()); ++i) {
        SPVPBillboardRow& row = *rows[size_t(i)];
        if (i >= n) {
            // Only the name is cleared, so a blank name is what marks a row as unused; its other
            // fields keep their former values.
            row.m_strName = KBasicString();
            continue;
        }
        uint8_t byValue = 0;
        int16_t value = 0;
        payload.ReadU8(byValue);
        payload.Skip(3);
        payload.ReadI16(value);
        char16_t name[kNameUnits + 1] = {};
        for (int32_t u = 0; u < kNameUnits; ++u) {
            uint16_t unit = 0;
            payload.ReadU16(unit);
            name[u] = char16_t(unit);
        }
        name[kNameUnits] = 0;  // a name that fills its field is cut there
        // The position runs on across pages from 0: page 2, row 3 gives 33. The largest, 13 * 15 +
        // 14 = 209, still fits in a byte.
        row.m_byListPos = uint8_t(page * kRowsPerPage + i);
        row.m_byValue = byValue;
        row.m_nValue = value;
        row.m_strName = KBasicString(name);
    }
    if (KOrvanBillboardDlg* window = KOrvanBillboardDlg::Find()) window->UpdatePageData(page);
    return 0;
    K_GUARD_END(u"CPVPManager::ProcRecvPVPCommand_Billboard")
}

int CPVPManager::ShowPVPBillBoard() {
    K_GUARD_BEGIN
    const KPlayerFace player = KPlayerFace::MainPlayer();
    KOrvanBillboardDlg* window = KOrvanBillboardDlg::Find();
    if (!m_bPVPFlag || !window) {
        // With PvP off or no billboard window, the player's NPC function view is toggled instead,
        // and the result is -1.
        if (player) player.ToggleNpcFuncView(2, 0, 0);
        return -1;
    }
    window->SetBillBoardType(0);
    // Hiding comes before showing, since the other order could hide the billboard that was just
    // opened.
    KWindowManager::Instance()->HideAllExclusiveDialog(0);
    KWindowManager::Instance()->ShowDialog(18, KOrvanBillboardDlg::kKind, 0);
    return 0;
    K_GUARD_END(u"CPVPManager::ShowPVPBillBoard")
}
