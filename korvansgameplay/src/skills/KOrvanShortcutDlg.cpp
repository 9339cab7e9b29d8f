/*
 * Drives the shortcut bar dialog: it binds the layout's children to buttons and bar widgets,
 * restores and saves which page a bar shows and how many bars are visible, and passes keys and
 * queued uses on to the bars. Two numberings run through the code: a widget index is a bar's place
 * in m_apPage, while a page index is the block of shortcut entries that bar displays now.
 * InitWindow must bind the children before ReadSetting deals out pages, since the later methods
 * work through m_apPage. The arrangement callbacks share one pattern: change visibility, set the
 * button states, refresh what became visible, then save. TickWindow releases at most one pending
 * use per interval, and static hooks supply the icons' timers.
 */
#include "skills/KOrvanShortcutDlg.h"

#include <string>

#include "base/GamePlaySettings.h"
#include "base/OrvansDialogKinds_Skills.h"
#include "base/SkillItemHooks.h"
#include "core/KException.h"
#include "core/LogManager.h"
#include "files/KConfigTokenBase.h"
#include "base/KPlayerFace.h"
#include "skills/KOrvanShortcutPage.h"
#include "skills/PlayerShortcut.h"
#include "skills/KAcceleratePicture.h"
#include "ui/KButtonBase.h"
#include "ui/KWindowManager.h"

IMPLEMENT_KRUNTIME_CLASS(KOrvanShortcutDlg, KDialogBase, 0)

const uint16_t KOrvanShortcutDlg::kKind = eDialog_ShortcutDlg;

void KOrvanShortcutDlg::class_PropertiesSetup() {}

namespace {

constexpr int32_t kShortcutDlgLog = 25;

// Widening char by char is enough here because std::to_string of an integer gives only ASCII
// digits and a minus sign.
KBasicString ShortcutDlgNumber(int64_t value) {
    const std::string digits = std::to_string(value);
    return KBasicString(std::u16string(digits.begin(), digits.end()).c_str());
}

// Builds the config key of a widget, e.g. widget 3 gives "PAGE3INDEX". The index is added to the
// character '0', so it must stay within 0 to 9; ReadSetting and SaveSetting both go through here
// and so agree on the key.
KBasicString ShortcutDlgPageKey(int32_t widget) {
    std::u16string key = u"PAGE";
    key += char16_t(u'0' + widget);
    key += u"INDEX";
    return KBasicString(key.c_str());
}

// A whole decimal number (an optional minus sign, digits, no more than
// nine of them), else false.
bool ShortcutDlgParse(const KBasicString& text, int32_t& out) {
    const std::u16string s(text.c_str());
    size_t i = 0;
    bool negative = false;
    if (i < s.size() && s[i] == u'-') negative = true, ++i;
    // Refuses an empty text and a lone "-". The nine-digit limit keeps the largest value at
    // 999999999, so the multiplication below cannot overflow an int32_t.
    if (i == s.size() || s.size() - i > 9) return false;
    int32_t value = 0;
    for (; i < s.size(); ++i) {
        if (s[i] < u'0' || s[i] > u'9') return false;
        value = value * 10 + int32_t(s[i] - u'0');
    }
    // out is written only on success; a failed parse leaves the caller's value as it was.
    out = negative ? -value : value;
    return true;
}

// The icons' timer sources: the main player's shortcut timers and item
// cool-downs.
int32_t ShortcutDlgTimer(int32_t key, SAccelCountDown& out) {
    const KPlayerFace main = KPlayerFace::MainPlayer();
    return main ? main.GetPlayerShortcut()->GetCoolDownData(key, out) : CPlayerShortcut::kTimerNotFound;
}

float ShortcutDlgItemCoolDown(uint32_t itemId) {
    const KPlayerFace main = KPlayerFace::MainPlayer();
    return main ? main.GetItemCoolDown(itemId) : 0.0f;
}

// Null while there is no main player, so callers test the result before they read entries.
CPlayerShortcut* ShortcutDlgSet() {
    const KPlayerFace main = KPlayerFace::MainPlayer();
    return main ? main.GetPlayerShortcut() : nullptr;
}

}  // namespace

KOrvanShortcutDlg* KOrvanShortcutDlg::Find() {
    return KWindowManager::Find<KOrvanShortcutDlg>(kKind);
}

void KOrvanShortcutDlg::Init() {
    K_GUARD_BEGIN
    m_apPage.fill(nullptr);
    // Entries stay null until InitWindow binds them, and stay null for a child that is absent or
    // of the wrong class. This is why the methods test a pointer before using it.
    m_apButton.fill(nullptr);
    KDialogBase::Init();
    K_GUARD_END(u"KOrvanShortcutDlg::Init")
}

// The icon hooks are static, so they outlive this dialog. They are cleared only if they still
// point at this file's functions, which leaves a hook set by someone else in place.
void KOrvanShortcutDlg::Destroy() {
    K_GUARD_BEGIN
    if (KAcceleratePicture::s_pfnShortcutTimer == ShortcutDlgTimer) KAcceleratePicture::s_pfnShortcutTimer = nullptr;
    if (KAcceleratePicture::s_pfnItemCoolDown == ShortcutDlgItemCoolDown) KAcceleratePicture::s_pfnItemCoolDown = nullptr;
    // Leaves the tick list before the base class tears the window down, so that the manager does
    // not keep a pointer to a destroyed dialog.
    if (KWindowManager::Exists()) KWindowManager::Instance()->UnRegisterTickDialog(this);
    KDialogBase::Destroy();
    K_GUARD_END(u"KOrvanShortcutDlg::Destroy")
}

void KOrvanShortcutDlg::InitWindow() {
    K_GUARD_BEGIN
    KDialogBase::InitWindow();
    const int32_t n = m_vecChild.Count();
    // A short layout is logged but not fatal: the loops below also stop at n, so the missing tail
    // keeps its null entries.
    if (n < kButtonCount + kPageCount)
        CLogManager::Instance()->LogMessage(LOG_ERROR, kShortcutDlgLog,
                                            u"KOrvanShortcutDlg: the layout gives %d of its %d children\n", n,
                                            kButtonCount + kPageCount);
    for (int32_t i = 0; i < kButtonCount && i < n; ++i) {
        KWindowBase* child = m_vecChild[i];
        // The runtime class test is what makes the static_cast valid; a child of another class is
        // stored as null instead.
        m_apButton[size_t(i)] =
            child && child->IsKindOf(KRUNTIME_CLASS(KButtonBase)) ? static_cast<KButtonBase*>(child) : nullptr;
    }
    // The bars follow the buttons in the child list, so widget i is child kButtonCount + i.
    // Reordering the layout breaks this mapping.
    for (int32_t i = 0; i < kPageCount && kButtonCount + i < n; ++i) {
        KWindowBase* child = m_vecChild[kButtonCount + i];
        m_apPage[size_t(i)] = child && child->IsKindOf(KRUNTIME_CLASS(KOrvanShortcutPage))
                                  ? static_cast<KOrvanShortcutPage*>(child)
                                  : nullptr;
        if (child && !m_apPage[size_t(i)])
            CLogManager::Instance()->LogMessage(LOG_ERROR, kShortcutDlgLog,
                                                u"KOrvanShortcutDlg: child %d is not a bar\n", kButtonCount + i);
    }
    if (m_apPage[0]) m_apPage[0]->SetMovable(0);
    using Slot = void (KOrvanShortcutDlg::*)();
    // Position matters: entry i becomes the click handler of m_apButton[i]. The tip table in
    // QueryTipData is indexed the same way, so the two must change together.
    const Slot slots[kButtonCount] = {&KOrvanShortcutDlg::OnShowAllPageCallBack,
                                      &KOrvanShortcutDlg::OnShowOnePageCallBack,
                                      &KOrvanShortcutDlg::OnShowAddPageCallBack,
                                      &KOrvanShortcutDlg::OnShowDelPageCallBack,
                                      &KOrvanShortcutDlg::OnAllPageReturnCallBack};
    for (int32_t i = 0; i < kButtonCount; ++i)
        if (KButtonBase* button = m_apButton[size_t(i)]) {
            const Slot slot = slots[i];
            // slot is copied into the handler because slots is a local array. The handler also
            // holds a raw this, so it must not be called once the dialog is gone.
            button->m_pfnClickHandler = [this, slot](const KPoint&, const KPoint&, int32_t) { (this->*slot)(); };
        }
    // Installed only when the hook is empty, so an existing source is kept; Destroy makes the
    // matching test before it clears them.
    if (!KAcceleratePicture::s_pfnShortcutTimer) KAcceleratePicture::s_pfnShortcutTimer = ShortcutDlgTimer;
    if (!KAcceleratePicture::s_pfnItemCoolDown) KAcceleratePicture::s_pfnItemCoolDown = ShortcutDlgItemCoolDown;
    ReadSetting();
    RefreshShortcutStr();
    if (KWindowManager::Exists()) KWindowManager::Instance()->RegisterTickDialog(this);
    // Drops a use left over from before this initialisation, so the first tick does not fire it.
    m_PendingUse = SPendingUse{};
    K_GUARD_END(u"KOrvanShortcutDlg::InitWindow")
}

// Turns the stored bar count into 0..kPageCount. A missing value gives 1 and is not an error; text
// that is no number, or a negative one, gives 1 with bad set; a count that is too large gives
// kPageCount with bad set. Zero is valid and hides the bars.
int32_t KOrvanShortcutDlg::ShowCountOf(const KBasicString* value, bool& bad) {
    K_GUARD_BEGIN
    bad = false;
    if (!value) return 1;
    int32_t n = 0;
    if (!ShortcutDlgParse(*value, n)) {
        bad = true;
        return 1;
    }
    if (n < 0) {
        bad = true;
        return 1;
    }
    if (n > kPageCount) {
        bad = true;
        return kPageCount;
    }
    return n;
    K_GUARD_END(u"KOrvanShortcutDlg::ShowCountOf")
}

// Restores pages first, then visibility. One missing, malformed, out-of-range or duplicate page
// drops the whole stored order, including pages already given to earlier widgets, because SortPage
// renumbers them all.
void KOrvanShortcutDlg::ReadSetting() {
    K_GUARD_BEGIN
    KConfigTokenBase* config = SGamePlaySettings::InterfaceSettings();
    const KBasicString section(kSection);
    bool sorted = false;
    for (int32_t i = 0; i < kPageCount && !sorted; ++i) {
        KOrvanShortcutPage* widget = m_apPage[size_t(i)];
        if (!widget) continue;
        KBasicString text;
        int32_t page = -1;
        bool taken = config && config->GetVarValue(section, ShortcutDlgPageKey(i), text) == KCONFIG_FOUND &&
                     ShortcutDlgParse(text, page) && page >= 0 && page < kPageCount;
        // A page may belong to one bar only. If widgets 0 and 1 are both stored as page 2, widget
        // 0 takes it, widget 1 finds it in use, and the default order 0, 1, 2... replaces both.
        // The scan also covers this widget and the later ones, so it expects bars that hold no
        // valid page yet.
        for (int32_t j = 0; taken && j < kPageCount; ++j)
            if (m_apPage[size_t(j)] && m_apPage[size_t(j)]->GetPageIndex() == page) taken = false;
        if (!taken) {
            SortPage();
            sorted = true;
            break;
        }
        widget->SetPageIndex(page);
    }
    KBasicString text;
    // Keeps a missing key apart from an unreadable value: the first quietly means one bar, the
    // second is logged.
    const bool present = config && config->GetVarValue(section, KBasicString(u"NUMBEROFSHOWPAGE"), text) == KCONFIG_FOUND;
    bool bad = false;
    const int32_t shown = ShowCountOf(present ? &text : nullptr, bad);
    if (bad)
        CLogManager::Instance()->LogMessage(LOG_ERROR, kShortcutDlgLog,
                                            u"KOrvanShortcutDlg: NUMBEROFSHOWPAGE \"%s\" taken as %d\n", text.c_str(),
                                            shown);
    // Shows the first bars up to the count: with shown at 2, widget 1 appears and the ones after
    // it are hidden. Bar 0 is handled separately and hides only for a count of 0.
    for (int32_t i = 1; i < kPageCount; ++i)
        if (m_apPage[size_t(i)]) m_apPage[size_t(i)]->ShowWindow(i < shown ? eShow_Display : eShow_Hide, 0);
    if (m_apPage[0]) m_apPage[0]->ShowWindow(shown == 0 ? eShow_Hide : eShow_Display, 0);
    // A count of 0 gets the same button states as 1, since adding and removing work on bars 1 and
    // up.
    SetButtonStates(shown == 0 ? 1 : shown);
    K_GUARD_END(u"KOrvanShortcutDlg::ReadSetting")
}

// button must be a valid index, as it is not range checked here; an unbound button is ignored.
void KOrvanShortcutDlg::SetButtonState(int32_t button, int32_t state) {
    K_GUARD_BEGIN
    if (KButtonBase* b = m_apButton[size_t(button)]) b->ForceButtonState(state);
    K_GUARD_END(u"KOrvanShortcutDlg::SetButtonState")
}

// Resets the buttons to normal first, so states from an earlier count do not linger. At kPageCount
// "show all" and "add" go dead, at 1 or less "show one" and "delete" do; in between none is
// disabled.
void KOrvanShortcutDlg::SetButtonStates(int32_t shown) {
    K_GUARD_BEGIN
    for (int32_t i = 0; i < kButtonCount; ++i) SetButtonState(i, eButtonState_Normal);
    if (shown >= kPageCount) {
        SetButtonState(kButtonShowAll, eButtonState_Disabled);
        SetButtonState(kButtonAdd, eButtonState_Disabled);
    }
    if (shown <= 1) {
        SetButtonState(kButtonShowOne, eButtonState_Disabled);
        SetButtonState(kButtonDel, eButtonState_Disabled);
    }
    K_GUARD_END(u"KOrvanShortcutDlg::SetButtonStates")
}

void KOrvanShortcutDlg::SaveSetting() {
    K_GUARD_BEGIN
    KConfigTokenBase* config = SGamePlaySettings::InterfaceSettings();
    if (!config) return;
    const KBasicString section(kSection);
    int32_t shown = 0;
    for (int32_t i = 0; i < kPageCount; ++i) {
        KOrvanShortcutPage* widget = m_apPage[size_t(i)];
        // An unbound widget is saved with its own index, so its key still holds a page number in
        // range.
        const int32_t page = widget ? widget->GetPageIndex() : i;
        config->SetVarValue(section, ShortcutDlgPageKey(i), ShortcutDlgNumber(page));
        // Only the number of visible bars is stored, not which ones. That is enough because adding
        // shows the lowest hidden bar and deleting hides the highest visible one, so the visible
        // bars stay contiguous from the front. Unlike GetShowPageCount, this count can be 0.
        if (widget && !widget->IsHidden()) ++shown;
    }
    config->SetVarValue(section, KBasicString(u"NUMBEROFSHOWPAGE"), ShortcutDlgNumber(shown));
    SGamePlaySettings::SaveInterfaceSettings();
    K_GUARD_END(u"KOrvanShortcutDlg::SaveSetting")
}

// ---- pages ----------------------------------------------------------------------------------

KOrvanShortcutPage* KOrvanShortcutDlg::GetUIShortcutPage(int32_t page) const {
    // Searches by the page a bar displays, not by its place in m_apPage, and finds hidden bars
    // too.
    K_GUARD_BEGIN
    for (KOrvanShortcutPage* widget : m_apPage)
        if (widget && widget->GetPageIndex() == page) return widget;
    ShortcutDebugLine(u"Debug：GetUIShortcutPage() NotFound");
    return nullptr;
    K_GUARD_END(u"KOrvanShortcutDlg::GetUIShortcutPage")
}

int32_t KOrvanShortcutDlg::GetShowPageCount() const {
    K_GUARD_BEGIN
    int32_t count = 1;
    for (int32_t i = 1; i < kPageCount; ++i)
        if (m_apPage[size_t(i)] && !m_apPage[size_t(i)]->IsHidden()) ++count;
    return count;
    K_GUARD_END(u"KOrvanShortcutDlg::GetShowPageCount")
}

KAcceleratePicture* KOrvanShortcutDlg::GetShortcutIcon(int32_t page, int32_t icon) const {
    K_GUARD_BEGIN
    if (icon < 0 || icon >= KOrvanShortcutPage::kIconCount) return nullptr;
    for (KOrvanShortcutPage* widget : m_apPage)
        if (widget && widget->GetPageIndex() == page) return widget->GetShortcutPic(icon);
    return nullptr;
    K_GUARD_END(u"KOrvanShortcutDlg::GetShortcutIcon")
}

// A bar counts as shown only if the dialog itself is visible as well; a page that no bar holds
// gives 0.
int32_t KOrvanShortcutDlg::IsShortcutPageShown(int32_t page) const {
    K_GUARD_BEGIN
    if (m_bHidden) return 0;
    for (KOrvanShortcutPage* widget : m_apPage)
        if (widget && widget->GetPageIndex() == page) return widget->IsHidden() ? 0 : 1;
    return 0;
    K_GUARD_END(u"KOrvanShortcutDlg::IsShortcutPageShown")
}

// Skips hidden bars, so a bar must be shown before this call for its pictures to be brought up to
// date.
void KOrvanShortcutDlg::RefreshShortcutPic() {
    K_GUARD_BEGIN
    for (KOrvanShortcutPage* widget : m_apPage)
        if (widget && !widget->IsHidden()) widget->RefreshShortcutPic();
    if (s_pfnRefreshPetBotPics) s_pfnRefreshPetBotPics();
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanShortcutDlg::RefreshShortcutPic")
}

// Bars 0 and 1 are the two that have rows in the key table of KeyCallBackOf.
void KOrvanShortcutDlg::RefreshShortcutStr() {
    K_GUARD_BEGIN
    if (m_apPage[0]) m_apPage[0]->RefreshShortcutStr(1);
    if (m_apPage[1]) m_apPage[1]->RefreshShortcutStr(2);
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanShortcutDlg::RefreshShortcutStr")
}

void KOrvanShortcutDlg::SortPage() {
    K_GUARD_BEGIN
    for (int32_t i = 0; i < kPageCount; ++i)
        if (m_apPage[size_t(i)]) m_apPage[size_t(i)]->SetPageIndex(i);
    RefreshShortcutPic();
    K_GUARD_END(u"KOrvanShortcutDlg::SortPage")
}

// Brings a page to bar 0 by swapping, which keeps page numbers unique among the bars. An invalid
// page still raises the dialog to the top but changes nothing else.
void KOrvanShortcutDlg::GotoPage(int32_t page) {
    K_GUARD_BEGIN
    if (KWindowManager::Exists()) KWindowManager::Instance()->MoveToTop(this);
    if (page < 0 || page >= kPageCount) return;
    if (KPlayerFace::MainPlayer() && m_apPage[0]) {
        KOrvanShortcutPage* holder = GetUIShortcutPage(page);
        // The holder takes bar 0's old page before that is overwritten. If bar 0 shows 0 and bar 2
        // shows 3, GotoPage(3) leaves 0 on bar 2 and 3 on bar 0. If bar 0 already holds the page,
        // both writes change nothing.
        if (holder) holder->SetPageIndex(m_apPage[0]->GetPageIndex());
        m_apPage[0]->SetPageIndex(page);
    }
    RefreshShortcutPic();
    SaveSetting();
    K_GUARD_END(u"KOrvanShortcutDlg::GotoPage")
}

// Requests the backpack pages that the bars' entries refer to and that are not loaded yet. A
// nonzero all includes hidden bars, as when the whole arrangement is shown or returned.
void KOrvanShortcutDlg::RequestShortcutItemData(int32_t all) {
    K_GUARD_BEGIN
    const KPlayerFace main = KPlayerFace::MainPlayer();
    CItemAreaMain* pack = main ? main.GetItemAreaMain() : nullptr;
    CPlayerShortcut* shortcut = ShortcutDlgSet();
    if (!pack || !shortcut) return;
    for (KOrvanShortcutPage* widget : m_apPage) {
        // A bar without a page has a negative index, which would give a negative entry number
        // below.
        if (!widget || widget->GetPageIndex() < 0 || (!all && widget->IsHidden())) continue;
        for (int32_t i = 0; i < KOrvanShortcutPage::kIconCount; ++i) {
            // Entries lie page after page: with ten icons per bar, icon 3 of page 2 is entry 2 *
            // 10 + 3 = 23.
            const SShortcutData& e = shortcut->Entry(widget->GetPageIndex() * KOrvanShortcutPage::kIconCount + i);
            if (e.byType != CPlayerShortcut::kPlaceBackpack) continue;
            const int32_t page = SSkillItemHooks::TransGlobalIndex2Page(pack, e.byIndex);
            if (!SSkillItemHooks::IsLoadedPageData(pack, page)) main.C2SUpdateBackpackPage(uint32_t(page));
        }
    }
    K_GUARD_END(u"KOrvanShortcutDlg::RequestShortcutItemData")
}

// Differs from RequestShortcutItemData in two ways: it skips hidden bars in every case, and it
// sends the request without asking whether the page is already loaded.
void KOrvanShortcutDlg::GetBackpackItemData4Shortcut() {
    K_GUARD_BEGIN
    const KPlayerFace main = KPlayerFace::MainPlayer();
    CItemAreaMain* pack = main ? main.GetItemAreaMain() : nullptr;
    CPlayerShortcut* shortcut = ShortcutDlgSet();
    if (!pack || !shortcut) return;
    for (KOrvanShortcutPage* widget : m_apPage) {
        if (!widget || widget->GetPageIndex() < 0 || widget->IsHidden()) continue;
        for (int32_t i = 0; i < KOrvanShortcutPage::kIconCount; ++i) {
            const SShortcutData& e = shortcut->Entry(widget->GetPageIndex() * KOrvanShortcutPage::kIconCount + i);
            if (e.byType == CPlayerShortcut::kPlaceBackpack)
                main.C2SUpdateBackpackPage(uint32_t(SSkillItemHooks::TransGlobalIndex2Page(pack, e.byIndex)));
        }
    }
    K_GUARD_END(u"KOrvanShortcutDlg::GetBackpackItemData4Shortcut")
}

// Reaches hidden bars too, unlike the picture refresh.
void KOrvanShortcutDlg::OnSpawnEffect(uint32_t itemId, int32_t unused) {
    K_GUARD_BEGIN
    (void)unused;
    for (KOrvanShortcutPage* widget : m_apPage)
        if (widget) widget->OnSpawnEffect(itemId);
    K_GUARD_END(u"KOrvanShortcutDlg::OnSpawnEffect")
}

// Simulates a key press on a slot. Bars 0 and 1 go through their named callbacks; for other
// widgets KeyCallBackOf gives null and the press goes straight to PassKey.
int KOrvanShortcutDlg::OnFnCallBack(int32_t widget, int32_t slot) {
    K_GUARD_BEGIN
    const KeyCallBack key = KeyCallBackOf(widget, slot);
    return key ? (this->*key)(0, 0, KOrvanShortcutPage::kKeyPressed) : PassKey(widget, slot, 0, 0, KOrvanShortcutPage::kKeyPressed);
    K_GUARD_END(u"KOrvanShortcutDlg::OnFnCallBack")
}

KOrvanShortcutDlg::KeyCallBack KOrvanShortcutDlg::KeyCallBackOf(int32_t widget, int32_t slot) {
    K_GUARD_BEGIN
    static constexpr KeyCallBack kKeys[2][KOrvanShortcutPage::kIconCount] = {
        {&KOrvanShortcutDlg::OnF1CallBack, &KOrvanShortcutDlg::OnF2CallBack, &KOrvanShortcutDlg::OnF3CallBack,
         &KOrvanShortcutDlg::OnF4CallBack, &KOrvanShortcutDlg::OnF5CallBack, &KOrvanShortcutDlg::OnF6CallBack,
         &KOrvanShortcutDlg::OnF7CallBack, &KOrvanShortcutDlg::OnF8CallBack, &KOrvanShortcutDlg::OnF9CallBack,
         &KOrvanShortcutDlg::OnF10CallBack},
        {&KOrvanShortcutDlg::OnCtrlF1CallBack, &KOrvanShortcutDlg::OnCtrlF2CallBack, &KOrvanShortcutDlg::OnCtrlF3CallBack,
         &KOrvanShortcutDlg::OnCtrlF4CallBack, &KOrvanShortcutDlg::OnCtrlF5CallBack, &KOrvanShortcutDlg::OnCtrlF6CallBack,
         &KOrvanShortcutDlg::OnCtrlF7CallBack, &KOrvanShortcutDlg::OnCtrlF8CallBack, &KOrvanShortcutDlg::OnCtrlF9CallBack,
         &KOrvanShortcutDlg::OnCtrlF10CallBack}};
    if (widget < 0 || widget > 1 || slot < 0 || slot >= KOrvanShortcutPage::kIconCount) return nullptr;
    return kKeys[size_t(widget)][size_t(slot)];
    K_GUARD_END(u"KOrvanShortcutDlg::KeyCallBackOf")
}

int KOrvanShortcutDlg::PassKey(int32_t widget, int32_t slot, int32_t x, int32_t y, uint8_t keyState) {
    K_GUARD_BEGIN
    KOrvanShortcutPage* bar = GetPageWidget(widget);
    if (!bar) return 0;
    const KOrvanShortcutPage::FnKeyCallBack key = KOrvanShortcutPage::FnKeyCallBackOf(slot);
    // The bar's own callback for the slot is preferred. The fallback takes the slot number and key
    // state but not the coordinates.
    return key ? (bar->*key)(x, y, keyState) : bar->OnFnCallBack(slot, keyState);
    K_GUARD_END(u"KOrvanShortcutDlg::PassKey")
}

// ---- arrangement ----------------------------------------------------------------------------

void KOrvanShortcutDlg::OnShowAllPageCallBack() {
    K_GUARD_BEGIN
    if (!KPlayerFace::MainPlayer()) return;
    for (int32_t i = 1; i < kPageCount; ++i)
        if (m_apPage[size_t(i)]) m_apPage[size_t(i)]->ShowWindow(eShow_Display, 0);
    SetButtonStates(kPageCount);
    // Must follow the ShowWindow calls, because the refresh passes over bars that are still
    // hidden.
    RefreshShortcutPic();
    RequestShortcutItemData(1);
    OnDirtyNotify();
    SaveSetting();
    DockPetBot();
    K_GUARD_END(u"KOrvanShortcutDlg::OnShowAllPageCallBack")
}

// Bar 0 is left alone. Nothing becomes visible here, so no pictures or item data need fetching.
void KOrvanShortcutDlg::OnShowOnePageCallBack() {
    K_GUARD_BEGIN
    if (!KPlayerFace::MainPlayer()) return;
    for (int32_t i = 1; i < kPageCount; ++i)
        if (m_apPage[size_t(i)]) m_apPage[size_t(i)]->ShowWindow(eShow_Hide, 0);
    SetButtonStates(1);
    OnDirtyNotify();
    SaveSetting();
    DockPetBot();
    K_GUARD_END(u"KOrvanShortcutDlg::OnShowOnePageCallBack")
}

void KOrvanShortcutDlg::OnShowAddPageCallBack() {
    K_GUARD_BEGIN
    if (!KPlayerFace::MainPlayer()) return;
    // Shows just the lowest hidden bar and returns. If none is hidden, the loop ends with no save
    // and no state change.
    for (int32_t i = 1; i < kPageCount; ++i) {
        KOrvanShortcutPage* widget = m_apPage[size_t(i)];
        if (!widget || !widget->IsHidden()) continue;
        widget->ShowWindow(eShow_Display, 0);
        widget->RefreshShortcutPic();
        // With one more bar visible there is something to remove again, so these two buttons come
        // back to life.
        SetButtonState(kButtonShowOne, eButtonState_Normal);
        SetButtonState(kButtonDel, eButtonState_Normal);
        // The last bar is now visible, so nothing is left to add. This relies on bars being shown
        // in order from the front.
        if (i == kPageCount - 1) {
            SetButtonState(kButtonShowAll, eButtonState_Disabled);
            SetButtonState(kButtonAdd, eButtonState_Disabled);
        }
        RequestShortcutItemData(0);
        OnDirtyNotify();
        SaveSetting();
        DockPetBot();
        return;
    }
    K_GUARD_END(u"KOrvanShortcutDlg::OnShowAddPageCallBack")
}

void KOrvanShortcutDlg::OnShowDelPageCallBack() {
    K_GUARD_BEGIN
    if (!KPlayerFace::MainPlayer()) return;
    // Runs backwards so that the highest visible bar goes first, the reverse of the order in which
    // they are added.
    for (int32_t i = kPageCount - 1; i >= 1; --i) {
        KOrvanShortcutPage* widget = m_apPage[size_t(i)];
        if (!widget || widget->IsHidden()) continue;
        widget->ShowWindow(eShow_Hide, 0);
        SetButtonState(kButtonShowAll, eButtonState_Normal);
        SetButtonState(kButtonAdd, eButtonState_Normal);
        // Hiding widget 1 leaves only bar 0, which this button cannot remove.
        if (i == 1) {
            SetButtonState(kButtonShowOne, eButtonState_Disabled);
            SetButtonState(kButtonDel, eButtonState_Disabled);
        }
        OnDirtyNotify();
        SaveSetting();
        DockPetBot();
        return;
    }
    K_GUARD_END(u"KOrvanShortcutDlg::OnShowDelPageCallBack")
}

void KOrvanShortcutDlg::OnAllPageReturnCallBack() {
    K_GUARD_BEGIN
    if (!KPlayerFace::MainPlayer()) return;
    for (int32_t i = 0; i < kPageCount; ++i)
        if (KOrvanShortcutPage* widget = m_apPage[size_t(i)]) widget->MoveTo(i < 2 ? 12 : 0, 36 * (5 - i), 0);
    RefreshShortcutPic();
    RequestShortcutItemData(1);
    OnDirtyNotify();
    SaveSetting();
    K_GUARD_END(u"KOrvanShortcutDlg::OnAllPageReturnCallBack")
}

void KOrvanShortcutDlg::OnPageUpCallBack() {
    K_GUARD_BEGIN
    if (!KPlayerFace::MainPlayer()) return;
    if (KWindowManager::Exists()) KWindowManager::Instance()->MoveToTop(this);
    if (m_apPage[0]) m_apPage[0]->OnPageUpCallBack();
    // Runs after bar 0 has handled the page step, so it reads the page index the bar holds by
    // then.
    RequestShortcutItemData(0);
    SaveSetting();
    K_GUARD_END(u"KOrvanShortcutDlg::OnPageUpCallBack")
}

void KOrvanShortcutDlg::OnPageDnCallBack() {
    K_GUARD_BEGIN
    if (!KPlayerFace::MainPlayer()) return;
    if (KWindowManager::Exists()) KWindowManager::Instance()->MoveToTop(this);
    if (m_apPage[0]) m_apPage[0]->OnPageDnCallBack();
    RequestShortcutItemData(0);
    SaveSetting();
    K_GUARD_END(u"KOrvanShortcutDlg::OnPageDnCallBack")
}

// ---- tick, drawing, mouse, tips -------------------------------------------------------------

void KOrvanShortcutDlg::TickWindow(KViewport* viewport, double elapsed) {
    K_GUARD_BEGIN
    const KPlayerFace main = KPlayerFace::MainPlayer();
    // Hidden, without a player or while the player is paused the bar stands
    // still, its bars and icons with it (their shine, their cool-down
    // pictures). The cool-down timers themselves run on the main player's
    // own tick; the bar only paces the uses.
    if (m_bHidden || !main || !main.GetPlayerShortcut() || main.GetPause()) return;
    // Time also adds up while nothing is pending, so a use queued after a long pause goes out on
    // the next tick.
    m_dUseTimer += elapsed;
    if (m_dUseTimer >= kUseInterval && m_PendingUse.bPending) {
        // Copied and unmarked before the command runs, so a new use queued during OnCommand is not
        // wiped afterwards.
        const SPendingUse use = m_PendingUse;
        m_PendingUse.bPending = 0;
        KOrvanShortcutPage* widget = nullptr;
        for (KOrvanShortcutPage* w : m_apPage)
            if (w && w->GetPageIndex() == use.nPage) widget = w;
        // The bar is looked up by page at this moment, as pages may have moved since the use was
        // queued. If no visible bar holds the page, the use is dropped.
        if (widget && !widget->IsHidden()) widget->OnCommand(use.dwWord1, intptr_t(use.dwWord2));
        // Restarts the interval even for a dropped use, so the next one waits the full
        // kUseInterval.
        m_dUseTimer = 0.0;
    }
    KDialogBase::TickWindow(viewport, elapsed);
    K_GUARD_END(u"KOrvanShortcutDlg::TickWindow")
}

void KOrvanShortcutDlg::RenderWindow(const KPoint& origin, int32_t mode) {
    K_GUARD_BEGIN
    if (m_bHidden) return;
    // A stale cache is rebuilt from fresh bar pictures: the bars' links and
    // counts may have changed since the last picture.
    if (!m_bCacheValid && !m_pParent) RefreshShortcutPic();
    KDialogBase::RenderWindow(origin, mode);
    K_GUARD_END(u"KOrvanShortcutDlg::RenderWindow")
}

// Only visible children count as a hit. The gaps between bars, which can lie far apart, are not
// treated as part of the dialog.
int KOrvanShortcutDlg::MouseCursorInWindow(int32_t ox, int32_t oy, int32_t px, int32_t py) {
    K_GUARD_BEGIN
    if (m_bHidden) return 0;
    const int32_t x = ox + m_nX, y = oy + m_nY;
    for (KWindowBase* child : m_vecChild)
        if (child && !child->IsHidden() && child->MouseCursorInWindow(x, y, px, py)) return 1;
    return 0;
    K_GUARD_END(u"KOrvanShortcutDlg::MouseCursorInWindow")
}

// Returns 0 when a tip was filled in and 1 when there is none. Only index -1 on one of the
// dialog's own buttons yields a tip.
int KOrvanShortcutDlg::QueryTipData(KWindowBase* hovered, KFormattedTextData** data, int32_t* startMode,
                                    int32_t* direction, int32_t index) {
    K_GUARD_BEGIN
    if (startMode) *startMode = 3;
    if (direction) *direction = 0;
    m_TipData.Clear();
    static constexpr uint32_t kTips[kButtonCount] = {14237, 14238, 14239, 14240, 14364};
    if (index != -1 || !hovered) return 1;
    for (int32_t i = 0; i < kButtonCount; ++i) {
        if (hovered != m_apButton[size_t(i)]) continue;
        m_TipData.AddNewLineTipString(kTips[i], 290, hovered->GetWindowPos().y, KColor{255, 255, 255, 255}, 1, 0);
        // Hands out a pointer to a member, so the text lasts only until the next call clears it.
        if (data) *data = &m_TipData;
        return 0;
    }
    return 1;
    K_GUARD_END(u"KOrvanShortcutDlg::QueryTipData")
}

// Called after the number of visible bars has changed, so the hook sees the new arrangement; it is
// optional and may be unset.
void KOrvanShortcutDlg::DockPetBot() {
    K_GUARD_BEGIN
    if (s_pfnDockPetBot) s_pfnDockPetBot();
    K_GUARD_END(u"KOrvanShortcutDlg::DockPetBot")
}
