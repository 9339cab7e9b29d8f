// KOrvanHusbandWifePage: the social window's marriage page.
#include "chat/KOrvanHusbandWifePage.h"

#include <algorithm>
#include <string>

#include "base/SocialWire.h"
#include "base/StringInfoManager.h"
#include "base/SysFunctionManager.h"
#include "character/CareerManager.h"
#include "chat/KOrvanSocialDlg.h"
#include "core/KException.h"
#include "mail/MarriageManager.h"
#include "ui/DialogCacheDraw.h"
#include "ui/TipDialogKind.h"
#include "ui/KButtonBase.h"
#include "ui/KLabel.h"
#include "ui/KRichEditor.h"
#include "ui/KScrollBar.h"
#include "ui/KSpellTileFun.h"
#include "ui/KDialogBase.h"
#include "ui/KWindowManager.h"
#include "world/MapManager.h"

// Shows the marriage record on a page of labels, a scrolling text box and a few buttons. Showing
// the page fetches the record from CMarriageManager and passes it to SetHusbandWifeInfo, which
// hands its parts to the smaller setters. Labels are reached by child number, so the layout's
// child order is part of the contract. The label texts must be loaded before a setter runs, and
// SetLabOnLine must come before SetLvMapName, which depends on the online state it stores. Most
// methods do nothing while the FO_ENABLESWEETHEART switch is off.
IMPLEMENT_KRUNTIME_CLASS(KOrvanHusbandWifePage, KPropertyPageBase, 0)

namespace {

// The position counts, not the id: m_strText[i] holds the text of entry i and the setters pick by
// number. Entry 7 is used as a format string and has to take one number. The length must match the
// loop in Init.
constexpr uint32_t kPageTexts[11] = {13092, 11800, 13093, 13094, 13095, 4516, 4515, 16070, 9015, 16069, 3030};
constexpr KColor kPageWhite{255, 255, 255, 255};
constexpr KColor kPageGrey{255, 130, 130, 140};

// Asked again at each use, not stored, so the page follows the switch while it is open.
bool PageOn() { return CSysFunctionManager::IsSwitchOn(FO_ENABLESWEETHEART); }

// Gives an empty text when there is no string manager; InitWindow uses that as the sign to load
// again.
KBasicString PageString(uint32_t id) {
    KBasicString text;
    if (CStringInfoManager::Exists()) CStringInfoManager::Instance()->GetStringInfoData(id, text);
    return text;
}

// The year counts from 1900 and the month from 0, as in the C struct tm; the day is used as it is.
// Years 100, month 0 and day 5 print as 2000/1/5.
KBasicString DateLine(const KBasicString& label, const SMarriageDate& date) {
    KBasicString line;
    line.sprintf(u"%s : %d/%d/%d", label, int32_t(date.wYears) + 1900, int32_t(date.byMonth) + 1, int32_t(date.byDay));
    return line;
}

}  // namespace

void KOrvanHusbandWifePage::class_PropertiesSetup() {}

void KOrvanHusbandWifePage::Init() {
    K_GUARD_BEGIN
    KPropertyPageBase::Init();
    for (int32_t i = 0; i < 11; ++i) m_strText[i] = PageString(kPageTexts[i]);
    K_GUARD_END(u"KOrvanHusbandWifePage::Init")
}

// Null for a number out of range, an absent child or one that is no label, so callers can skip a
// label the layout lacks.
KLabel* KOrvanHusbandWifePage::Label(int32_t index) const {
    K_GUARD_BEGIN
    return index >= 0 && index < kChildren ? dynamic_cast<KLabel*>(m_pChild[index]) : nullptr;
    K_GUARD_END(u"KOrvanHusbandWifePage::Label")
}

void KOrvanHusbandWifePage::InitWindow() {
    K_GUARD_BEGIN
    KPropertyPageBase::InitWindow();
    // Covers an Init that has not run or ran before the string manager existed. Only the first
    // text is tested, standing for the whole set.
    if (m_strText[0].IsEmpty()) Init();
    // Stops at the shorter of the two, so a layout with extra children cannot write past m_pChild.
    for (int32_t i = 0; i < kChildren && i < m_vecChild.Count(); ++i) m_pChild[i] = m_vecChild[i];
    m_pTextBox = dynamic_cast<KRichEditorBase*>(m_pChild[9]);
    m_pScrollBar = dynamic_cast<KScrollBarBase*>(m_pChild[10]);
    for (int32_t i : {11, 12})
        if (auto* button = dynamic_cast<KButtonBase*>(m_pChild[i])) button->ForceButtonState(eButtonState_Disabled);
    if (auto* close = dynamic_cast<KButtonBase*>(m_pChild[14]))
        close->m_pfnClickHandler = [this](const KPoint&, const KPoint&, int32_t) { OnClose(); };
    K_GUARD_END(u"KOrvanHusbandWifePage::InitWindow")
}

// Closes the whole social window that holds this page, while OnCancel hides just the page.
void KOrvanHusbandWifePage::OnClose() {
    K_GUARD_BEGIN
    if (PageOn() && KWindowManager::Exists()) KWindowManager::Instance()->ShowDialog(eShow_Hide, KOrvanSocialDlg::kKind, 0);
    K_GUARD_END(u"KOrvanHusbandWifePage::OnClose")
}

int KOrvanHusbandWifePage::OnShowWindow(int32_t shown) {
    K_GUARD_BEGIN
    const int result = KPropertyPageBase::OnShowWindow(shown);
    // The text box and its bar go back to the top together, so a reopened page starts at the first
    // line with the two in step. The record is then read again, which brings in changes made while
    // the page was hidden.
    if (shown && PageOn()) {
        if (m_pTextBox && m_pScrollBar) {
            m_pTextBox->SetCurrentPos(0);
            m_pScrollBar->SetPosition(0);
        }
        if (CMarriageManager::Exists()) SetHusbandWifeInfo(CMarriageManager::Instance()->HusbandWifeRecord());
    }
    return result;
    K_GUARD_END(u"KOrvanHusbandWifePage::OnShowWindow")
}

// Writes the whole record to the page. The text box is cleared before the new paragraph goes in,
// or the old text would stay above it, and the bar's range is set after that because it depends on
// the new line count: 30 lines with 8 visible rows give a range of 22.
void KOrvanHusbandWifePage::SetHusbandWifeInfo(const SHusbandWifeRecord& record) {
    K_GUARD_BEGIN
    if (!PageOn()) return;
    if (KLabel* date = Label(6)) date->SetText(DateLine(m_strText[2], record.date));
    if (m_pTextBox) {
        m_pTextBox->ClearData(1);
        m_pTextBox->AddParagraph(record.text, kPageWhite, 0, 0);
        // The rows past the box's visible ones (the box's own count, not
        // the bar's page, which the layout may leave unset).
        if (m_pScrollBar) m_pScrollBar->SetRange(m_pTextBox->GetLineCount() - int32_t(m_pTextBox->m_byShowRows));
    }
    SetMarryDay(record.marryDay, record.nStatus);
    SetFamiliar(record.nFamiliarity);
    SetMarriageStatu(record.nStatus);
    SetHusbandWifeData(record.spouse);
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanHusbandWifePage::SetHusbandWifeInfo")
}

void KOrvanHusbandWifePage::SetMarryDay(const SMarriageDate& day, int32_t status) {
    K_GUARD_BEGIN
    if (!PageOn()) return;
    // The date is printed for status 3 only; other statuses show the bare caption, since the
    // record's day is not used for them.
    if (KLabel* label = Label(7)) label->SetText(status == 3 ? DateLine(m_strText[3], day) : m_strText[3]);
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanHusbandWifePage::SetMarryDay")
}

void KOrvanHusbandWifePage::SetFamiliar(int32_t value) {
    K_GUARD_BEGIN
    if (!PageOn()) return;
    KBasicString line;
    // The maximum of 1000 is fixed here, so a value of 250 reads 250/1000. The value itself is not
    // clamped.
    line.sprintf(u"%s : %d/%d", m_strText[0], value, 1000);
    if (KLabel* label = Label(5)) label->SetText(line);
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanHusbandWifePage::SetFamiliar")
}

// The text ids run against the status: 1 gives 11803, 2 gives 11802 and 3 gives 11801. Other
// values leave the caption alone. The switch test and the redraw are left to the caller,
// SetHusbandWifeInfo.
void KOrvanHusbandWifePage::SetMarriageStatu(int32_t status) {
    K_GUARD_BEGIN
    KBasicString line = m_strText[1];
    if (status >= 1 && status <= 3) line += PageString(status == 1 ? 11803 : status == 2 ? 11802 : 11801);
    if (KLabel* label = Label(4)) label->SetText(line);
    K_GUARD_END(u"KOrvanHusbandWifePage::SetMarriageStatu")
}

// Returns -1 before touching a label if the map id is not 0 and cannot be found. Id 0 passes with
// a null map, which SetLabOnLine accepts only for an offline spouse.
int32_t KOrvanHusbandWifePage::SetHusbandWifeData(const SSpouseBlock& spouse) {
    K_GUARD_BEGIN
    if (!PageOn()) return -1;
    SMapData* map = nullptr;
    if (spouse.dwMapID != 0 &&
        (!CMapManager::Exists() || CMapManager::Instance()->GetMapDataByIDNum(spouse.dwMapID, map) != 0 || !map))
        return -1;
    // Must run before SetLvMapName below, which returns at once unless m_bOnline has been set
    // here.
    if (SetLabOnLine(spouse.byOnline, map, spouse.wLine) != 0) return -1;
    SetPersonalInfoData(CMarriageManager::Exists() ? CMarriageManager::Instance()->GetTheOtherHalfName() : KBasicString());
    if (spouse.byOnline == 0) {
        if (m_pChild[2]) m_pChild[2]->ShowWindow(eShow_Hide, 0);
        for (int32_t i : {1, 3})
            if (KLabel* label = Label(i)) label->SetFontColor(kPageGrey);
    } else {
        SetLvMapName(spouse.byLevel, spouse.byCareer, spouse.dwMapID, spouse.byNumber);
        if (m_pChild[2]) m_pChild[2]->ShowWindow(eShow_Show, 0);
        // The colour is set back as well, or the labels would stay grey after an offline spouse
        // came online.
        for (int32_t i : {1, 3})
            if (KLabel* label = Label(i)) label->SetFontColor(kPageWhite);
    }
    OnDirtyNotify();
    return 0;
    K_GUARD_END(u"KOrvanHusbandWifePage::SetHusbandWifeData")
}

void KOrvanHusbandWifePage::SetPersonalInfoData(const KBasicString& name) {
    K_GUARD_BEGIN
    if (!PageOn()) return;
    if (KLabel* label = Label(1)) label->SetText(name.IsEmpty() ? KBasicString(u"...") : name);
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanHusbandWifePage::SetPersonalInfoData")
}

// Both tests come before m_bOnline is stored, so a refused call changes nothing and the label
// keeps its last state.
int32_t KOrvanHusbandWifePage::SetLabOnLine(int32_t online, const SMapData* map, uint16_t line) {
    K_GUARD_BEGIN
    if (online != 0 && online != 1) return -1;
    if (online == 1 && !map) return -1;
    m_bOnline = online;
    KBasicString text;
    if (online == 0) {
        text = m_strText[5];
    } else {
        KBasicString where;
        // On instance types 1 and 12 a fixed text takes the place of the line number.
        if (map->m_eInstanceType == 1 || map->m_eInstanceType == 12) {
            where = m_strText[8];
        } else {
            where.sprintf(m_strText[7].c_str(), int32_t(line) + 1);
        }
        KBasicString bracket;
        bracket.sprintf(u"[%s]", where);
        text.sprintf(u"%s%s", m_strText[6], bracket);
    }
    if (KLabel* label = Label(3)) {
        label->SetText(text);
        // Offline, SetHusbandWifeData hides the line with level and map, so this label moves to
        // 29; online it returns to 46.
        label->MoveToY(online ? 46 : 29, 0);
    }
    OnDirtyNotify();
    return 0;
    K_GUARD_END(u"KOrvanHusbandWifePage::SetLabOnLine")
}

// Builds one line of bracketed parts, with dots for a part whose value is 0. Level 45 with no
// career and no map gives [45][....][........] plus the number in its own bracket, where the
// captions from m_strText stand before 45 and before the number.
void KOrvanHusbandWifePage::SetLvMapName(uint8_t level, uint8_t career, uint32_t mapId, uint8_t number) {
    K_GUARD_BEGIN
    if (!PageOn() || !m_bOnline) return;
    KBasicString text = KBasicString(u"[") + m_strText[9] + (level ? social_wire::Decimal(level) : KBasicString(u"...")) +
                        KBasicString(u"]");
    if (career != 0 && CCareerManager::Exists())
        text += KBasicString(u"[") + CCareerManager::Instance()->GetCareerName(career) + KBasicString(u"]");
    else
        text += KBasicString(u"[....]");
    if (mapId != 0) {
        SMapData* map = nullptr;
        // Leaves before the text is set, so the label keeps its old line instead of a half-built
        // one. SetHusbandWifeData has already resolved the same id when it calls this.
        if (!CMapManager::Exists() || CMapManager::Instance()->GetMapDataByIDNum(mapId, map) != 0 || !map) return;
        text += KBasicString(u"[") + map->m_strMapName + KBasicString(u"]");
    } else {
        text += KBasicString(u"[........]");
    }
    text += KBasicString(u"[") + m_strText[10] + social_wire::Decimal(number) + KBasicString(u"]");
    if (KLabel* label = Label(2)) label->SetText(text);
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanHusbandWifePage::SetLvMapName")
}

int KOrvanHusbandWifePage::OnMouseWheel(int32_t delta) {
    K_GUARD_BEGIN
    if (!PageOn() || delta == 0 || !m_pScrollBar || m_pScrollBar->IsHidden()) return 1;
    const int32_t position = m_pScrollBar->GetPosition();
    m_pScrollBar->SetPosition(delta < 0 ? std::min(position + 1, m_pScrollBar->m_nRange) : std::max(position - 1, 0));
    // Passes on the position read back from the bar, not the one asked for, so the text follows
    // what the bar really took.
    OnScrollBarNotify(m_pScrollBar->GetPosition());
    return 1;
    K_GUARD_END(u"KOrvanHusbandWifePage::OnMouseWheel")
}

// The page has no tip of its own: it resets the tip state through BeginTipQuery and returns 1 in
// both cases, without filling the data pointer.
int KOrvanHusbandWifePage::QueryTipData(KWindowBase* hovered, KFormattedTextData**, int32_t* startMode,
                                        int32_t* direction, int32_t) {
    K_GUARD_BEGIN
    if (!PageOn()) return 1;
    BeginTipQuery(m_TipData, hovered, startMode, direction);
    return 1;
    K_GUARD_END(u"KOrvanHusbandWifePage::QueryTipData")
}

void KOrvanHusbandWifePage::RenderWindow(const KPoint& origin, int32_t mode) {
    K_GUARD_BEGIN
    if (!PageOn() || m_bHidden) return;
    // Drawn before the base class, or the background would cover what the base class draws.
    DialogCache::DrawPageBackOverParent(*this, origin, mode);
    KPropertyPageBase::RenderWindow(origin, mode);
    K_GUARD_END(u"KOrvanHusbandWifePage::RenderWindow")
}

void KOrvanHusbandWifePage::OnCancel() {
    K_GUARD_BEGIN
    if (PageOn()) ShowWindow(eShow_Hide, 0);
    K_GUARD_END(u"KOrvanHusbandWifePage::OnCancel")
}

// The bar's position is used directly as the text box's position, which fits the range set in
// SetHusbandWifeInfo in lines.
void KOrvanHusbandWifePage::OnScrollBarNotify(int32_t position) {
    K_GUARD_BEGIN
    if (PageOn() && m_pTextBox) m_pTextBox->SetCurrentPos(position);
    K_GUARD_END(u"KOrvanHusbandWifePage::OnScrollBarNotify")
}
