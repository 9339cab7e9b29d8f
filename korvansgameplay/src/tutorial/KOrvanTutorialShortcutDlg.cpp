// KOrvanTutorialShortcutDlg: the lessons' shortcut bar on the tutorial
// player's shortcut set.
#include "tutorial/KOrvanTutorialShortcutDlg.h"

#include "base/GamePlaySettings.h"
#include "base/KPlayerFace.h"
#include "core/KException.h"
#include "files/KConfigTokenBase.h"
#include "skills/PlayerShortcut.h"
#include "tutorial/KOrvanTutorialShortcutPage.h"
#include "tutorial/TutorialForms.h"
#include "ui/KButtonBase.h"
#include "ui/KWindowManager.h"

IMPLEMENT_KRUNTIME_CLASS(KOrvanTutorialShortcutDlg, KOrvanShortcutDlg, 0)

namespace TutorialShortcutDetail {

// Builds the settings key for one page: n = 2 gives PAGE2INDEX. The digit is made by adding n to
// '0', so n must stay within 0 to 9.
KBasicString DlgPageKey(int32_t n) {
    std::u16string key = u"PAGE";
    key += char16_t(u'0' + n);
    key += u"INDEX";
    return KBasicString(key.c_str());
}

// A whole decimal number, else the fallback.
int32_t DlgNumberOr(const KBasicString& text, int32_t fallback) {
    const std::u16string s(text.c_str());
    // Nine digits at most keep the result inside int32_t, since 999999999 still fits. A sign, a
    // space or a letter also leads to the fallback: "12" gives 12, "-1" and "3a" do not parse.
    if (s.empty() || s.size() > 9) return fallback;
    int32_t value = 0;
    for (char16_t c : s) {
        if (c < u'0' || c > u'9') return fallback;
        value = value * 10 + int32_t(c - u'0');
    }
    return value;
}

}  // namespace TutorialShortcutDetail

using namespace TutorialShortcutDetail;

void KOrvanTutorialShortcutDlg::class_PropertiesSetup() {}

// Looks the set up anew on each call through the tutorial player, so no pointer is kept across a
// change of player. The result can be null, and the callers here test it.
CPlayerShortcut* KOrvanTutorialShortcutDlg::TutorialShortcut() {
    K_GUARD_BEGIN
    return KPlayerFace(TutorialForms::Player()).GetPlayerShortcut();
    K_GUARD_END(u"KOrvanTutorialShortcutDlg::TutorialShortcut")
}

// The index is not checked, so it must lie within 0 to kButtonCount - 1. A button that InitWindow
// could not find is null and is skipped.
void KOrvanTutorialShortcutDlg::SetButton(int32_t button, int32_t state) {
    K_GUARD_BEGIN
    if (KButtonBase* b = m_apButton[size_t(button)]) b->ForceButtonState(state);
    K_GUARD_END(u"KOrvanTutorialShortcutDlg::SetButton")
}

void KOrvanTutorialShortcutDlg::InitWindow() {
    K_GUARD_BEGIN
    KDialogBase::InitWindow();
    // Children are taken by position: the buttons come first and the pages follow from
    // kButtonCount on. Reordering the layout would bind the wrong windows.
    const int32_t n = m_vecChild.Count();
    for (int32_t i = 0; i < kButtonCount; ++i) {
        // A missing child or one of another class leaves a null entry, which is why the other
        // methods test the pointers before use. The class check also has to come before the
        // static_cast.
        KWindowBase* child = i < n ? m_vecChild[i] : nullptr;
        m_apButton[size_t(i)] =
            child && child->IsKindOf(KRUNTIME_CLASS(KButtonBase)) ? static_cast<KButtonBase*>(child) : nullptr;
    }
    for (int32_t i = 0; i < kPageCount; ++i) {
        KWindowBase* child = kButtonCount + i < n ? m_vecChild[kButtonCount + i] : nullptr;
        m_apPage[size_t(i)] = child && child->IsKindOf(KRUNTIME_CLASS(KOrvanShortcutPage))
                                  ? static_cast<KOrvanShortcutPage*>(child)
                                  : nullptr;
    }
    // A short layout is reported but does not stop the setup; the entries without a child simply
    // stay null.
    if (n < kButtonCount + kPageCount) TutorialForms::BadInput(u"KOrvanTutorialShortcutDlg::InitWindow() children");
    if (m_apPage[0]) m_apPage[0]->SetMovable(0);
    using Slot = void (KOrvanShortcutDlg::*)();
    // Position i serves button i, so the table must keep the same order as the button children.
    const Slot slots[kButtonCount] = {&KOrvanShortcutDlg::OnShowAllPageCallBack,
                                      &KOrvanShortcutDlg::OnShowOnePageCallBack,
                                      &KOrvanShortcutDlg::OnShowAddPageCallBack,
                                      &KOrvanShortcutDlg::OnShowDelPageCallBack,
                                      &KOrvanShortcutDlg::OnAllPageReturnCallBack};
    for (int32_t i = 0; i < kButtonCount; ++i)
        if (KButtonBase* button = m_apButton[size_t(i)]) {
            const Slot slot = slots[i];
            // The slot is captured by value because the handler runs long after this loop has
            // ended. It also holds this, so it must not be called once the dialog is gone.
            button->m_pfnClickHandler = [this, slot](const KPoint&, const KPoint&, int32_t) { (this->*slot)(); };
        }
    // The page order is read, never used: page n shows shortcut page n.
    KConfigTokenBase* config = SGamePlaySettings::InterfaceSettings();
    const KBasicString section(kSection);
    for (int32_t i = 0; i < kPageCount; ++i) {
        // The value is read just to learn whether the key exists. At the first missing key, or
        // without a settings object, SortPage takes over and the loop stops: if PAGE2INDEX is
        // missing, pages 0 and 1 have already been given their index here.
        KBasicString value;
        if (!config || config->GetVarValue(section, DlgPageKey(i), value) != KCONFIG_FOUND) {
            SortPage();
            break;
        }
        if (m_apPage[size_t(i)]) m_apPage[size_t(i)]->SetPageIndex(i);
    }
    KBasicString shownText;
    // One bar is the default when the setting is missing or is not a plain number.
    int32_t count = 1;
    if (config && config->GetVarValue(section, KBasicString(u"NUMBEROFSHOWPAGE"), shownText) == KCONFIG_FOUND)
        count = DlgNumberOr(shownText, 1);
    // Bars are added from the far end: the sixth, then the fifth, ...
    for (int32_t j = 1; j <= kPageCount - 1; ++j)
        if (KOrvanShortcutPage* page = m_apPage[size_t(kPageCount - j)])
            page->ShowWindow(j < count ? eShow_Display : eShow_Hide, 0);
    // The loop above leaves out page 0, so the first bar shows whatever the count says, even 0.
    // With a count of 3 the loop shows the two pages at the far end, for j = 1 and 2, and hides
    // the rest.
    if (m_apPage[0]) m_apPage[0]->ShowWindow(eShow_Display, 0);
    // Start from normal, then grey out what cannot apply: a full bar cannot grow and a single bar
    // cannot shrink. The loop that ends this method overrides these states, so it has to stay
    // last.
    for (int32_t i = 0; i < kButtonCount; ++i) SetButton(i, eButtonState_Normal);
    if (count >= kPageCount) {
        SetButton(kButtonShowAll, eButtonState_Disabled);
        SetButton(kButtonAdd, eButtonState_Disabled);
    } else if (count <= 1) {
        SetButton(kButtonShowOne, eButtonState_Disabled);
        SetButton(kButtonDel, eButtonState_Disabled);
    }
    RefreshShortcutStr();
    m_PendingUse = SPendingUse{};
    // In the lessons every page button stays disabled.
    for (int32_t i = 0; i < kButtonCount; ++i) SetButton(i, eButtonState_Disabled);
    K_GUARD_END(u"KOrvanTutorialShortcutDlg::InitWindow")
}

void KOrvanTutorialShortcutDlg::RefreshShortcutStr() {
    K_GUARD_BEGIN
    if (m_apPage[0]) m_apPage[0]->RefreshShortcutStr(1);
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanTutorialShortcutDlg::RefreshShortcutStr")
}

// Hidden pages are skipped, so code that shows a page has to refresh it afterwards. Clearing the
// cache flag marks the cached picture as out of date.
void KOrvanTutorialShortcutDlg::RefreshShortcutPic() {
    K_GUARD_BEGIN
    for (KOrvanShortcutPage* page : m_apPage)
        if (page && !page->IsHidden()) page->RefreshShortcutPic();
    m_bCacheValid = 0;
    K_GUARD_END(u"KOrvanTutorialShortcutDlg::RefreshShortcutPic")
}

void KOrvanTutorialShortcutDlg::ClearTutorialData() {
    K_GUARD_BEGIN
    CPlayerShortcut* shortcut = TutorialShortcut();
    if (!shortcut) return;
    // Runs over the pages and icons of the shortcut set itself, not over the dialog's bars, so
    // links on pages that no bar shows are removed too.
    for (int32_t p = 0; p < CPlayerShortcut::kPageCount; ++p)
        for (int32_t i = 0; i < CPlayerShortcut::kIconCount; ++i) shortcut->DelLinkData(p, i);
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanTutorialShortcutDlg::ClearTutorialData")
}

// Starts from an empty set so that links from an earlier lesson do not remain, then puts one skill
// on the first icon of the first page. If the player or the set is missing, no skill is added.
void KOrvanTutorialShortcutDlg::UpdateTutorialData_Lesson9() {
    K_GUARD_BEGIN
    ClearTutorialData();
    const KPlayerFace player(TutorialForms::Player());
    CPlayerShortcut* shortcut = TutorialShortcut();
    if (!player || !shortcut) return;
    // Dropping the lowest bit folds two character types into one race: types 6 and 7 both give 3.
    // Type 9 gives 4, the last race accepted; type 10 gives 5 and returns, with the bar already
    // cleared.
    const int32_t race = player.GetCharacterType() >> 1;
    if (race > 4) return;
    shortcut->AddLinkData(0, 0, CPlayerShortcut::kTypeSkill, kLesson9Skills[race], 1);
    K_GUARD_END(u"KOrvanTutorialShortcutDlg::UpdateTutorialData_Lesson9")
}

// ---- page buttons (reachable only when a lesson enables one) ----

void KOrvanTutorialShortcutDlg::OnShowAllPageCallBack() {
    K_GUARD_BEGIN
    for (int32_t i = 1; i < kPageCount; ++i)
        if (m_apPage[size_t(i)]) m_apPage[size_t(i)]->ShowWindow(eShow_Display, 0);
    SetButton(kButtonShowAll, eButtonState_Disabled);
    SetButton(kButtonAdd, eButtonState_Disabled);
    SetButton(kButtonShowOne, eButtonState_Normal);
    SetButton(kButtonDel, eButtonState_Normal);
    // Comes after the pages are shown, because RefreshShortcutPic passes over hidden ones.
    RefreshShortcutPic();
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanTutorialShortcutDlg::OnShowAllPageCallBack")
}

void KOrvanTutorialShortcutDlg::OnShowOnePageCallBack() {
    K_GUARD_BEGIN
    for (int32_t i = 1; i < kPageCount; ++i)
        if (m_apPage[size_t(i)]) m_apPage[size_t(i)]->ShowWindow(eShow_Hide, 0);
    SetButton(kButtonShowAll, eButtonState_Normal);
    SetButton(kButtonAdd, eButtonState_Normal);
    SetButton(kButtonShowOne, eButtonState_Disabled);
    SetButton(kButtonDel, eButtonState_Disabled);
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanTutorialShortcutDlg::OnShowOnePageCallBack")
}

void KOrvanTutorialShortcutDlg::OnShowAddPageCallBack() {
    // Shows one more bar, searching from the far end down to 1. With the last two pages visible,
    // the next one below them appears. Page 0 is left out because it is not switched by these
    // buttons.
    K_GUARD_BEGIN
    for (int32_t i = kPageCount - 1; i >= 1; --i) {
        KOrvanShortcutPage* page = m_apPage[size_t(i)];
        if (!page || !page->IsHidden()) continue;
        page->ShowWindow(eShow_Display, 0);
        // The page was hidden until now and so missed the dialog's refreshes; its own pictures are
        // brought up to date here.
        page->RefreshShortcutPic();
        SetButton(kButtonShowOne, eButtonState_Normal);
        SetButton(kButtonDel, eButtonState_Normal);
        // The search goes downwards, so reaching page 1 means that no higher page was left to
        // show, and the bar can no longer grow.
        if (i == 1) {
            SetButton(kButtonShowAll, eButtonState_Disabled);
            SetButton(kButtonAdd, eButtonState_Disabled);
        }
        OnDirtyNotify();
        return;
    }
    K_GUARD_END(u"KOrvanTutorialShortcutDlg::OnShowAddPageCallBack")
}

void KOrvanTutorialShortcutDlg::OnShowDelPageCallBack() {
    // Searches in the opposite direction to adding, so the bar added last goes first: with the
    // last three pages visible, the lowest of the three is hidden.
    K_GUARD_BEGIN
    for (int32_t i = 1; i < kPageCount; ++i) {
        KOrvanShortcutPage* page = m_apPage[size_t(i)];
        if (!page || page->IsHidden()) continue;
        page->ShowWindow(eShow_Hide, 0);
        SetButton(kButtonShowAll, eButtonState_Normal);
        SetButton(kButtonAdd, eButtonState_Normal);
        // The far page is the first one added, so when it is hidden no extra bar remains and there
        // is nothing more to remove.
        if (i == kPageCount - 1) {
            SetButton(kButtonShowOne, eButtonState_Disabled);
            SetButton(kButtonDel, eButtonState_Disabled);
        }
        OnDirtyNotify();
        return;
    }
    K_GUARD_END(u"KOrvanTutorialShortcutDlg::OnShowDelPageCallBack")
}

void KOrvanTutorialShortcutDlg::OnPageUpCallBack() {
    K_GUARD_BEGIN
    if (KWindowManager::Exists()) KWindowManager::Instance()->MoveToTop(this);
    if (m_apPage[0]) m_apPage[0]->OnPageUpCallBack();
    K_GUARD_END(u"KOrvanTutorialShortcutDlg::OnPageUpCallBack")
}

void KOrvanTutorialShortcutDlg::OnPageDnCallBack() {
    K_GUARD_BEGIN
    if (KWindowManager::Exists()) KWindowManager::Instance()->MoveToTop(this);
    if (m_apPage[0]) m_apPage[0]->OnPageDnCallBack();
    K_GUARD_END(u"KOrvanTutorialShortcutDlg::OnPageDnCallBack")
}

// ---- moving, tick, drawing, tips ----

int KOrvanTutorialShortcutDlg::OnLButtonDown(const KPoint& origin, const KPoint& cursor) {
    K_GUARD_BEGIN
    for (KOrvanShortcutPage* page : m_apPage) {
        KWindowBase* handle = page ? page->GetMoveHandle() : nullptr;
        if (!handle) continue;
        const KPoint at = handle->GetWindowPos();
        // The left and top edges count as inside, the right and bottom edges do not: a handle at x
        // = 100 with width 20 covers 100 to 119.
        if (cursor.x >= at.x && cursor.x < at.x + handle->m_nWidth && cursor.y >= at.y &&
            cursor.y < at.y + handle->m_nHeight) {
            // A press on a handle starts a move. The capture keeps mouse events coming here when
            // the cursor leaves the window, and OnLButtonUp ends both the flag and the capture.
            m_bMoving = 1;
            ObtainCapture();
            return 1;
        }
    }
    return KDialogBase::OnLButtonDown(origin, cursor);
    K_GUARD_END(u"KOrvanTutorialShortcutDlg::OnLButtonDown")
}

int KOrvanTutorialShortcutDlg::OnMouseMove(const KPoint& origin, const KPoint& cursor, int32_t dx, int32_t dy) {
    K_GUARD_BEGIN
    int32_t width = 1024, height = 768;
    GetScreenSize(width, height);
    const int32_t limit = height - int32_t(m_wBorderBottom);
    // Keeps the bar above the bottom border. With a height of 768 and a border of 40 the limit is
    // 728; a dialog 50 high at y = 690 would end at 740 and is put back to 678. The base class
    // then gets a vertical step of 0, so it cannot push the dialog down again in the same event.
    if (m_nY + m_nHeight > limit) {
        MoveToY(limit - m_nHeight, 0);
        return KDialogBase::OnMouseMove(origin, cursor, dx, 0);
    }
    return KDialogBase::OnMouseMove(origin, cursor, dx, dy);
    K_GUARD_END(u"KOrvanTutorialShortcutDlg::OnMouseMove")
}

int KOrvanTutorialShortcutDlg::OnLButtonUp(const KPoint& origin, const KPoint& cursor) {
    K_GUARD_BEGIN
    m_bMoving = 0;
    ReleaseCapture();
    return KDialogBase::OnLButtonUp(origin, cursor);
    K_GUARD_END(u"KOrvanTutorialShortcutDlg::OnLButtonUp")
}

void KOrvanTutorialShortcutDlg::TickWindow(KViewport* viewport, double elapsed) {
    K_GUARD_BEGIN
    CPlayerShortcut* shortcut = TutorialShortcut();
    // While the dialog is hidden the method returns before the countdown, so the cool-downs do not
    // advance from here until it is shown again.
    if (m_bHidden || !shortcut) return;
    // The tutorial's cool-downs run on the client alone.
    shortcut->UpdateCountDown(elapsed);
    KDialogBase::TickWindow(viewport, elapsed);
    K_GUARD_END(u"KOrvanTutorialShortcutDlg::TickWindow")
}

void KOrvanTutorialShortcutDlg::RenderWindow(const KPoint& origin, int32_t mode) {
    K_GUARD_BEGIN
    if (m_bHidden) return;
    // Applies to a dialog without a parent. RefreshShortcutPic clears the flag itself, so the
    // refresh repeats on each draw until other code marks the cache valid.
    if (!m_bCacheValid && !m_pParent) RefreshShortcutPic();
    KDialogBase::RenderWindow(origin, mode);
    K_GUARD_END(u"KOrvanTutorialShortcutDlg::RenderWindow")
}

// Returns 0 when a tip was built and 1 when there is none; in the second case *data is left
// unchanged. The tip lives in m_TipData, which the next query clears, so the caller must not keep
// the pointer beyond that.
int KOrvanTutorialShortcutDlg::QueryTipData(KWindowBase* hovered, KFormattedTextData** data, int32_t* startMode,
                                            int32_t* direction, int32_t index) {
    K_GUARD_BEGIN
    if (startMode) *startMode = 3;
    if (direction) *direction = 0;
    m_TipData.Clear();
    // An index of -1 stands for the hovered window itself. Because hovered is not null past this
    // point, a null entry in m_apButton can never match it.
    if (index != -1 || !hovered) return 1;
    for (int32_t i = 0; i < kButtonCount; ++i) {
        if (hovered != m_apButton[size_t(i)]) continue;
        m_TipData.AddNewLineTipString(kButtonTips[i], 290, 0, KColor{255, 255, 255, 255}, 1, 0);
        if (data) *data = &m_TipData;
        return 0;
    }
    return 1;
    K_GUARD_END(u"KOrvanTutorialShortcutDlg::QueryTipData")
}
