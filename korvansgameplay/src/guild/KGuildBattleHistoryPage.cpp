// KGuildBattleHistoryPage: the battle history page of the guild setup window.
#include "guild/KGuildBattleHistoryPage.h"

#include "guild/GuildSetupSupport.h"
#include "base/SysFunctionManager.h"
#include "core/KException.h"
#include "guild/KOrvanGuildSetupDlg.h"
#include "render/KRenderInterface.h"
#include "ui/KButtonBase.h"
#include "ui/DialogCacheDraw.h"
#include "ui/KWindowManager.h"

// Keeps a fixed array of battle entries and draws one of two pages of them as text blocks in three
// columns. SetBattleHistoryItem fills an entry, and both InitWindow and BeginPage empty them all,
// so entries have to be set after BeginPage. m_nPage, 0 or 1, is the page the two arrow buttons
// switch between. RenderWindow and GetDrawnTexts walk the same range of entries and build their
// texts with EntryText, so both yield the same strings.
IMPLEMENT_KRUNTIME_CLASS(KGuildBattleHistoryPage, KPropertyPageBase, 0)

using namespace social_wire;

void KGuildBattleHistoryPage::class_PropertiesSetup() {}


void KGuildBattleHistoryPage::InitWindow() {
    K_GUARD_BEGIN
    KPropertyPageBase::InitWindow();
    const int32_t count = m_vecChild.Count();
    if (count > 0) m_pCloseBtn = AsButton(m_vecChild[0]);
    if (count > 1) m_pPrevBtn = AsButton(m_vecChild[1]);
    if (count > 2) m_pNextBtn = AsButton(m_vecChild[2]);
    if (count < 3) Log(LOG_WARNING, u"KGuildBattleHistoryPage::InitWindow() the layout gives %d of 3 children\n", count);
    // Drops the click's arguments and skips a button the layout did not give. The handlers capture
    // this, so the buttons must not call them once the page is gone.
    auto bind = [](KButtonBase* button, auto handler) {
        if (button) button->m_pfnClickHandler = [handler](const KPoint&, const KPoint&, int32_t) { handler(); };
    };
    bind(m_pCloseBtn, [this] { OnClose(); });
    bind(m_pPrevBtn, [this] { OnBtnPrevPage(); });
    bind(m_pNextBtn, [this] { OnBtnNextPage(); });
    ClearAllBattleInfo();
    K_GUARD_END(u"KGuildBattleHistoryPage::InitWindow")
}

// State 0 goes to the button whose handler would act on the current page and state 2 to the other.
// Each change of m_nPage needs this call after it.
void KGuildBattleHistoryPage::SetPageButtons() {
    K_GUARD_BEGIN
    SetButtonState(m_pPrevBtn, m_nPage == 1 ? 0 : 2);
    SetButtonState(m_pNextBtn, m_nPage == 1 ? 2 : 0);
    K_GUARD_END(u"KGuildBattleHistoryPage::SetPageButtons")
}

int KGuildBattleHistoryPage::OnShowWindow(int32_t shown) {
    K_GUARD_BEGIN
    const int result = KPropertyPageBase::OnShowWindow(shown);
    SetPageButtons();
    return result;
    K_GUARD_END(u"KGuildBattleHistoryPage::OnShowWindow")
}

void KGuildBattleHistoryPage::BeginPage() {
    K_GUARD_BEGIN
    KPropertyPageBase::BeginPage();
    // Entries of an earlier opening are dropped here, so whatever fills the page has to do so
    // after this call.
    ClearAllBattleInfo();
    m_nPage = 0;
    // Entering always shows the first page, so its buttons follow it (the
    // show above may have set them for the second page left last time).
    SetPageButtons();
    K_GUARD_END(u"KGuildBattleHistoryPage::BeginPage")
}

// The test on m_nPage repeats what the button states express, so a click that arrives on the first
// page changes nothing.
void KGuildBattleHistoryPage::OnBtnPrevPage() {
    K_GUARD_BEGIN
    if (m_nPage != 1) return;
    m_nPage = 0;
    SetPageButtons();
    OnDirtyNotify();
    K_GUARD_END(u"KGuildBattleHistoryPage::OnBtnPrevPage")
}

void KGuildBattleHistoryPage::OnBtnNextPage() {
    K_GUARD_BEGIN
    if (m_nPage != 0) return;
    m_nPage = 1;
    SetPageButtons();
    OnDirtyNotify();
    K_GUARD_END(u"KGuildBattleHistoryPage::OnBtnNextPage")
}

// Hides the whole guild setup window, not just this page. The switch is read at the click and
// decides which of the two dialog kinds is hidden.
void KGuildBattleHistoryPage::OnClose() {
    K_GUARD_BEGIN
    if (!KWindowManager::Exists()) return;
    const bool renewed = CSysFunctionManager::IsSwitchOn(FO_ENABLENEWGUILDSETUPUI);
    KWindowManager::Instance()->ShowDialog(eShow_Hide, renewed ? KOrvanGuildSetupDlg_CN::kKind : KOrvanGuildSetupDlg::kKind,
                                           0);
    K_GUARD_END(u"KGuildBattleHistoryPage::OnClose")
}

void KGuildBattleHistoryPage::SetBattleHistoryItem(int32_t index, const KBasicString& title, const KBasicString& name,
                                                   int32_t a, int32_t b, int32_t c, int32_t d, int32_t shown) {
    K_GUARD_BEGIN
    if (index < 0 || index >= kEntries) return;
    // An index outside the array has been ignored without a message. A second call for the same
    // index replaces the entry whole.
    SGuildBattleHistoryItem& item = m_aItems[index];
    item.strTitle = title;
    item.strName = name;
    item.anCount[0] = a;
    item.anCount[1] = b;
    item.anCount[2] = c;
    item.anCount[3] = d;
    // With shown at 0 the texts and counts are stored, but the entry is neither drawn nor listed.
    item.bShown = shown;
    OnDirtyNotify();
    K_GUARD_END(u"KGuildBattleHistoryPage::SetBattleHistoryItem")
}

// Resets bShown along with the data, which is what takes the entries off the page. It asks for no
// redraw itself.
void KGuildBattleHistoryPage::ClearAllBattleInfo() {
    K_GUARD_BEGIN
    for (SGuildBattleHistoryItem& item : m_aItems) item = SGuildBattleHistoryItem{{}, {}, {0, 0, 0, 0}, 0};
    K_GUARD_END(u"KGuildBattleHistoryPage::ClearAllBattleInfo")
}

KPoint KGuildBattleHistoryPage::SlotOffset(int32_t slot) {
    K_GUARD_BEGIN
    static const int32_t kX[3] = {46, 375, 707}, kY[3] = {31, 200, 373};
    if (slot < 0 || slot > 7) return {0, 0};
    // Slots run down a column before moving right: slot 5 is column 5 / 3 = 1 and row 5 % 3 = 2,
    // at {375, 373}. Slot 7 is the last, so the third column has two entries.
    return {kX[slot / 3], kY[slot % 3]};
    K_GUARD_END(u"KGuildBattleHistoryPage::SlotOffset")
}

KBasicString KGuildBattleHistoryPage::EntryText(int32_t index) const {
    K_GUARD_BEGIN
    KBasicString text;
    if (index < 0 || index >= kEntries || !m_aItems[index].bShown) return text;
    const SGuildBattleHistoryItem& item = m_aItems[index];
    text = item.strTitle;
    // Title and name are joined with nothing between them. Four lines follow, each a label and its
    // count, with label ids running on from kFirstLabel in the order of anCount.
    text += item.strName;
    for (int32_t k = 0; k < 4; ++k) {
        text += u"\n";
        text += StringText(kFirstLabel + uint32_t(k));
        text += Decimal(item.anCount[k]);
    }
    return text;
    K_GUARD_END(u"KGuildBattleHistoryPage::EntryText")
}

void KGuildBattleHistoryPage::RenderWindow(const KPoint& origin, int32_t mode) {
    K_GUARD_BEGIN
    if (m_bHidden) return;
    // The back picture (less 30 pixels of height), the entries, then the
    // buttons.
    DialogCache::DrawPageBackShort(*this, origin, mode);
    // Without a renderer the entries are skipped, while the base class still gets its call below.
    if (KRenderInterface* renderer = g_KRenderInterface) {
        const int32_t x = origin.x + m_nX, y = origin.y + m_nY;
        const KColor white{255, 255, 255, 255};
        for (int32_t index = FirstEntry(); index < EndEntry(); ++index) {
            if (!m_aItems[index].bShown) continue;
            // The slot counts from the page's first entry, so both pages use the same places: the
            // fifth entry of either page is slot 4, at {375, 200}. A hidden entry leaves its slot
            // empty and the others do not move up.
            const KPoint slot = SlotOffset(index - FirstEntry());
            const KBasicString text = EntryText(index);
            renderer->DrawText(x + slot.x, y + slot.y, text.c_str(), &white, int32_t(2), 0, 15);
        }
    }
    KPropertyPageBase::RenderWindow(origin, mode);
    K_GUARD_END(u"KGuildBattleHistoryPage::RenderWindow")
}

// Appends to out without clearing it, in drawing order and with the same tests for hidden page and
// hidden entry as RenderWindow.
void KGuildBattleHistoryPage::GetDrawnTexts(KVector<KBasicString>& out) {
    K_GUARD_BEGIN
    if (m_bHidden) return;
    for (int32_t index = FirstEntry(); index < EndEntry(); ++index)
        if (m_aItems[index].bShown) out.PushBack(EntryText(index));
    K_GUARD_END(u"KGuildBattleHistoryPage::GetDrawnTexts")
}
