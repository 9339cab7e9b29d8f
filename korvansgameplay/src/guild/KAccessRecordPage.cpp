// The guild storage's record pages: the lines of a page of access records
// and the paging buttons.
#include "guild/KAccessRecordPage.h"

#include "base/StringInfoManager.h"
#include "core/KException.h"
#include "core/LogManager.h"
#include "files/KSystemConfig.h"
#include "guild/GuildManager.h"
#include "items/ItemManager.h"
#include "items/ItemMergeManager.h"
#include "base/ItemRecords.h"
#include "items/RentManager.h"
#include "render/KRenderInterface.h"
#include "ui/KButtonBase.h"
#include "ui/KRichEditor.h"

IMPLEMENT_KRUNTIME_CLASS(KAccessRecordPage, KWindowBase, 0)

void KAccessRecordPage::class_PropertiesSetup() {}

namespace {

// Shows nothing unless debug output is on, so players do not see why a line was passed over.
void RecordDebug(const char16_t* text) {
    if (IsDebugOutputOn() && CStringInfoManager::Exists()) CStringInfoManager::Instance()->ShowGameMessage(text);
}

// Gives an empty text when the string manager does not exist, so lines can still be put together
// without it.
KBasicString RecordText(uint32_t id) {
    KBasicString text;
    if (CStringInfoManager::Exists()) CStringInfoManager::Instance()->GetStringInfoData(id, text);
    return text;
}

// Unlike RecordText it reports whether the string was found, which lets RecordLine refuse a record
// instead of showing a gap.
bool RecordTextKnown(uint32_t id, KBasicString& out) {
    return CStringInfoManager::Exists() && CStringInfoManager::Instance()->GetStringInfoData(id, out, 1) == 0;
}

KBasicString Number(int64_t v) {
    KBasicString s;
    // The cast matches %lld on platforms where int64_t is a plain long.
    s.sprintf(u"%lld", static_cast<long long>(v));
    return s;
}

// The position in this list is the row number from which AttributeTable derives the kind and the
// string, so an entry put in or moved shifts all that follow.
constexpr const char16_t* kCodes[KAccessRecordPage::kAttributeRows] = {
    u"HP", u"MP", u"PHYATKVAL", u"PHYDEFVAL", u"MAGATKVAL", u"MAGDEFVAL", u"STR", u"CON", u"AGI", u"INT", u"SPR",
    u"PHYATK", u"PHYDEF", u"PHYACC", u"PHYAVO", u"CRITRATE", u"CRITINCRMULTI", u"MAGATK", u"MAGDEF", u"MAGACC",
    u"MAGAVO", u"MAGCRITRATE", u"MAGCRITIMULTI", u"MATATKEARTH", u"MATATKWATER", u"MATATKFIRE", u"MATATKWIND",
    u"MATATKLIGHT", u"MATATKDARK", u"MATATKSPRIT", u"MATATKPHY", u"MATDEFEARTH", u"MATDEFWATER", u"MATDEFFIRE",
    u"MATDEFWIND", u"MATDEFLIGHT", u"MATDEFDARK", u"MATDEFSPRIT", u"MATDEFPHY", u"RUNRATE", u"ATKRATE", u"BLOCKRATE",
    u"PHYDAMRANGE", u"MAGDAMRANGE", u"EXPRATE", u"JOBEXPRATE", u"DEITYKEYEXPRATE", u"MATERIALPROCEXPRATE",
    u"MOBLEGACY", u"HERBLEGACYRATE", u"MINELEGACYRATE", u"FISHLEGACYRATE", u"DECPHYCRITRATE", u"DECMAGCRITRATE",
    u"ACCMAXHPRATE", u"ACCMAXMPRATE", u"DEFSWOONRATE", u"DECSWOONPOW", u"DEFSLEEPRATE", u"DECSLEEPPOW",
    u"DEFFREEZERATE", u"DECFREEZEPOW", u"DEFPOISONRATE", u"DECPOISONPOW", u"DEFSPBLOODRATE", u"DECSPBLOODPOW",
    u"DEFSHAPERATE", u"DECSHAPEPOW", u"DEFFORBIDTALKRATE", u"DECFORBIDTALKPOW", u"DEFCUTTENDONRATE",
    u"DECCUTTENDONPOW", u"DEFPARALYRATE", u"DECPARALYPOW", u"DEFCURSERATE", u"DECCURSEPOW", u"DEFSHOCKRATE",
    u"DECSHOCKPOW", u"GROWWEAPONEXPRATE", u"MISSIONEXPRATE", u"MISSIONJOBEXPRATE", u"MISSIONGOLDRATE",
    u"MISSIONGCRATE", u"CANCELRIDEPROB", u"PHYACCRATEFINCALVAL", u"PHYAVORATEFINCALVAL", u"MAGACCRATEFINCALVAL",
    u"MAGAVORATEFINCALVAL"};

// The last ten rows' strings, in row order.
constexpr uint32_t kLastTenStrings[10] = {16882, 16878, 16879, 16880, 16881, 16883, 16884, 16885, 16886, 16887};

}  // namespace

// The table is built on the first call and kept for the rest of the program, so the pointer stays
// valid.
const KAccessRecordPage::SAttributeRow* KAccessRecordPage::AttributeTable() {
    K_GUARD_BEGIN
    static const auto table = [] {
        std::array<SAttributeRow, kAttributeRows> rows{};
        for (int32_t i = 0; i < kAttributeRows; ++i) {
            // Kinds 6 to 10 have no row: row 5 is kind 5, but row 6 (STR) is kind 11.
            const int32_t kind = i < 6 ? i : i + 5;
            // Strings run in step with the rows up to row 77, which gets 16877. From row 78 they
            // come from the short list, because their order differs there: row 78 gets 16882 and
            // row 79 gets 16878.
            const uint32_t id = i < 78 ? uint32_t(16800 + i) : kLastTenStrings[i - 78];
            rows[size_t(i)] = SAttributeRow{kind, kCodes[i], id};
        }
        return rows;
    }();
    return table.data();
    K_GUARD_END(u"KAccessRecordPage::AttributeTable")
}

// Searches by kind, not by row number. 0 means that the kind has no string, and RecordLine then
// shows the line without an attribute.
uint32_t KAccessRecordPage::AttributeString(int32_t additive) {
    K_GUARD_BEGIN
    const SAttributeRow* rows = AttributeTable();
    for (int32_t i = 0; i < kAttributeRows; ++i)
        if (rows[i].nAdditive == additive) return rows[i].dwStringID;
    return 0;
    K_GUARD_END(u"KAccessRecordPage::AttributeString")
}

void KAccessRecordPage::InitWindow() {
    K_GUARD_BEGIN
    KWindowBase::InitWindow();
    // Children are taken by their place in the layout: the text list, the previous button, the
    // next button. One that is missing or of another class becomes null, and the uses below check
    // for that.
    m_pRecordList = m_vecChild.Count() > 0 ? dynamic_cast<KRichEditorBase*>(m_vecChild[0]) : nullptr;
    m_pPrevBtn = m_vecChild.Count() > 1 ? dynamic_cast<KButtonBase*>(m_vecChild[1]) : nullptr;
    m_pNextBtn = m_vecChild.Count() > 2 ? dynamic_cast<KButtonBase*>(m_vecChild[2]) : nullptr;
    // The handlers keep a plain pointer to this page, so the buttons must not fire after it is
    // gone.
    if (m_pPrevBtn) m_pPrevBtn->m_pfnClickHandler = [this](const KPoint&, const KPoint&, int32_t) { OnBtnPrevPage(); };
    if (m_pNextBtn) m_pNextBtn->m_pfnClickHandler = [this](const KPoint&, const KPoint&, int32_t) { OnBtnNextPage(); };
    SetShowPage();
    K_GUARD_END(u"KAccessRecordPage::InitWindow")
}

// Puts one line together from left to right: action, name, item or gold, date. On false, out may
// hold the part built so far, so the caller must drop it; failed then names the check that stopped
// it.
bool KAccessRecordPage::RecordLine(const SACCESSRECORD& r, bool deposit, bool english, KBasicString& out,
                                   const char16_t** failed) {
    K_GUARD_BEGIN
    auto fail = [failed](const char16_t* check) {
        if (failed) *failed = check;
        return false;
    };
    // Checked first because the type is added to a string id just below; a value outside the enum
    // would fetch an unrelated text.
    if (int32_t(r.eType) < 0 || r.eType > eAT_TakeGold) return fail(u"eAccessType");
    out = RecordText(3203 + uint32_t(r.eType));
    out += u" ";
    out += RecordText(3207);
    out += KBasicString(r.szName);
    // The item id, not the type, chooses between the item and the gold wording.
    if (r.dwItemID != 0) {
        out += u" (";
        // Pages are stored from 0 and shown from 1, so page 0 reads (1F).
        out += Number(r.byPage + 1);
        out += u"F) ";
        const SITEMATTR* attr = nullptr;
        // An item that the manager does not know loses its name only; the count and the rest of
        // the line still appear.
        if (CItemManager::Exists() && CItemManager::Instance()->GetItemData(r.dwItemID, attr) == 0 && attr) {
            out += u" ";
            out += attr->strItemName;
        }
        out += u" ";
        out += Number(r.byCount);
        out += RecordText(3210);
        const SItemMergeData* merge = nullptr;
        // Merge id 0 or an id without data simply adds nothing. Once the data exists, a failed
        // type lookup or a missing attribute string refuses the whole line.
        if (r.wMergeID != 0 && CItemMergeManager::Exists() &&
            CItemMergeManager::Instance()->GetMergeData(r.wMergeID, merge) == 0 && merge) {
            out += u" ";
            int32_t type = 0;
            if (CItemMergeManager::GetMargeTypeByMergeID(r.wMergeID, type) != 0) return fail(u"wMergeID");
            const uint32_t id = AttributeString(CItemMergeManager::TransMergeType2Additive(type));
            KBasicString attribute;
            if (id != 0) {
                if (!RecordTextKnown(id, attribute)) return fail(u"eAdditiveCap");
                // The attribute's text follows its space.
                out += attribute;
            }
        }
    } else {
        out += u" ";
        out += Number(r.dwGold);
        out += RecordText(3211);
    }
    SGameTm tm;
    // dwTime counts hours, and the record is refused when it cannot be turned into a date.
    if (CRentManager::TransHoursTotm(r.dwTime, tm) != 0) return fail(u"TransHoursTotm");
    KBasicString date;
    // Only deposit lines in the English region use the fixed form; withdrawals and other regions
    // join numbers with localized words. tm_year counts from 1900 and tm_mon from 0, so 110, 4, 7
    // and hour 9 give 2010/05/07 09h.
    if (deposit && english) {
        date.sprintf(u" %04d/%02d/%02d %02dh ", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour);
    } else {
        date = u" ";
        date += Number(tm.tm_year + 1900);
        date += RecordText(18959);
        date += Number(tm.tm_mon + 1);
        date += RecordText(18960);
        date += Number(tm.tm_mday);
        date += RecordText(18961);
        date += Number(tm.tm_hour);
        date += RecordText(18962);
    }
    out += date;
    return true;
    K_GUARD_END(u"KAccessRecordPage::RecordLine")
}

// Refills the page from the manager's save or take list. The shown lines are emptied even when
// there is no manager or the list is empty, so nothing of the former page remains.
void KAccessRecordPage::Rebuild(bool deposit) {
    K_GUARD_BEGIN
    if (m_pRecordList) m_pRecordList->ClearData(1);
    m_vecShownLines.Resize(0);
    CGuildManager* guild = CGuildManager::Exists() ? CGuildManager::Instance() : nullptr;
    const auto* list = guild ? (deposit ? &guild->m_vecSaveRecord : &guild->m_vecTakeRecord) : nullptr;
    if (list && !list->empty()) {
        int32_t pages = 0, current = 0;
        if (deposit) guild->GetPageInfo_SaveRecord(pages, current);
        else guild->GetPageInfo_TakeRecord(pages, current);
        const bool english = KSystemConfig::IsEnglishRegionLoaded();
        for (int32_t line = 0; line < kLines; ++line) {
            // Pages count from 0, so page 2 begins at entry 2 * kLines. The last page may be
            // short, and the loop ends where the list does.
            const int32_t index = current * kLines + line;
            if (index >= int32_t(list->size())) break;
            const SACCESSRECORD* record = (*list)[size_t(index)].get();
            KBasicString text;
            // A place whose page has not come, or a record that cannot be
            // read, is passed over; the others are shown.
            if (!record) {
                RecordDebug(deposit ? u"Debug: UpdateAccessRecord_Save() pRecord NULL"
                                    : u"Debug: UpdateAccessRecord_Take() pRecord NULL");
                continue;
            }
            const char16_t* failed = u"";
            if (!RecordLine(*record, deposit, english, text, &failed)) {
                KBasicString debug(deposit ? u"Debug: UpdateAccessRecord_Save() " : u"Debug: UpdateAccessRecord_Take() ");
                debug += failed;
                RecordDebug(debug.c_str());
                continue;
            }
            if (IsDebugOutputOn()) {
                KBasicString debug;
                debug.sprintf(u"(DEBUG[%d/%d]IID=%u MID=%u Hour=%u)", index, int32_t(list->size()),
                              record->dwItemID, uint32_t(record->wMergeID), record->dwTime);
                text += debug;
            }
            if (m_pRecordList) m_pRecordList->AddParagraph(text, KColor{255, 255, 255, 255}, 0, 0);
            // Kept beside the editor's own paragraphs so that GetDrawnTexts can report the lines
            // even when the layout has no record list.
            m_vecShownLines.PushBack(text);
        }
    }
    SetShowPage();
    OnDirtyNotify();
    K_GUARD_END(u"KAccessRecordPage::Rebuild")
}

void KAccessRecordPage::UpdateAccessRecord_Save(int32_t) { K_GUARD_BEGIN Rebuild(true);  K_GUARD_END(u"KAccessRecordPage::UpdateAccessRecord_Save") }
void KAccessRecordPage::UpdateAccessRecord_Take(int32_t) { K_GUARD_BEGIN Rebuild(false);  K_GUARD_END(u"KAccessRecordPage::UpdateAccessRecord_Take") }

// Builds the page label, counting from 1. With no pages at all it reads 1 / 1 instead of 1 / 0.
// Without a guild manager the numbers fetched last are used again.
void KAccessRecordPage::SetShowPage() {
    K_GUARD_BEGIN
    CGuildManager* guild = CGuildManager::Exists() ? CGuildManager::Instance() : nullptr;
    if (guild) {
        if (m_nRecordKind) guild->GetPageInfo_SaveRecord(m_nPageCount, m_nCurrentPage);
        else guild->GetPageInfo_TakeRecord(m_nPageCount, m_nCurrentPage);
    }
    m_strPage = RecordText(3212);
    m_strPage += Number(m_nCurrentPage + 1);
    m_strPage += u" / ";
    m_strPage += Number(m_nPageCount == 0 ? 1 : m_nPageCount);
    K_GUARD_END(u"KAccessRecordPage::SetShowPage")
}

void KAccessRecordPage::OnBtnPrevPage() {
    K_GUARD_BEGIN
    if (!CGuildManager::Exists()) return;
    // The manager holds the page position of each list; this page hands over its own count and
    // current page with the call.
    if (m_nRecordKind) CGuildManager::Instance()->PrevPage_SaveRecord(m_nPageCount, m_nCurrentPage);
    else CGuildManager::Instance()->PrevPage_TakeRecord(m_nPageCount, m_nCurrentPage);
    OnDirtyNotify();
    K_GUARD_END(u"KAccessRecordPage::OnBtnPrevPage")
}

void KAccessRecordPage::OnBtnNextPage() {
    K_GUARD_BEGIN
    if (!CGuildManager::Exists()) return;
    if (m_nRecordKind) CGuildManager::Instance()->NextPage_SaveRecord(m_nPageCount, m_nCurrentPage);
    else CGuildManager::Instance()->NextPage_TakeRecord(m_nPageCount, m_nCurrentPage);
    OnDirtyNotify();
    K_GUARD_END(u"KAccessRecordPage::OnBtnNextPage")
}

void KAccessRecordPage::GetDrawnTexts(KVector<KBasicString>& out) {
    K_GUARD_BEGIN
    out.PushBack(m_strPage);
    for (int32_t i = 0; i < m_vecShownLines.Count(); ++i) out.PushBack(m_vecShownLines[i]);
    K_GUARD_END(u"KAccessRecordPage::GetDrawnTexts")
}

void KAccessRecordPage::RenderWindow(const KPoint& origin, int32_t mode) {
    K_GUARD_BEGIN
    if (m_bHidden) return;
    (void)mode;
    // Children and the label are placed from the page's own corner, while the back picture below
    // takes the parent's offset.
    const KPoint abs{origin.x + m_nX, origin.y + m_nY};
    KColor white{255, 255, 255, 255};
    // The back picture at the page's own place: DrawCacheBackPic adds the
    // page's position to the parent's offset it is given.
    DrawCacheBackPic(0, float(origin.x), float(origin.y), 1.0f, 1.0f, 0, &white, 0, -1, 1);
    if (g_KRenderInterface) g_KRenderInterface->DrawText(abs.x + 21, abs.y + 333, m_strPage.c_str(), &white, 0, 0, 14);
    // Drawn last so that the list and the buttons lie over the back picture.
    RenderChilds(abs, 0);
    K_GUARD_END(u"KAccessRecordPage::RenderWindow")
}
