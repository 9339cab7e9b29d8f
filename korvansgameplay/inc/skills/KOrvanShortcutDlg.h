#pragma once
// KOrvanShortcutDlg: the shortcut bar (dialog kind 0x020F). It holds six bar
// widgets (KOrvanShortcutPage) that together show the six pages of the main
// player's shortcut set, in some order (always a permutation of 0-5):
// widget 0 is the main bar, widget 1 the second, 2-5 further bars the
// player may add. It takes the bar's key commands, paces uses (one use per
// half second, one more kept pending), keeps the arrangement in section
// "SHORTCUTSAVE" of Interface.ini and asks the server for the backpack
// pages backpack links point into.
//
// Children from the layout by position: 0 show all bars, 1 show one bar,
// 2 add a bar, 3 remove a bar, 4 return all bars, 5-10 the six bar
// widgets. A layout short of children is logged at InitWindow; missing
// ones are skipped.
//
// The cool-down timers run on the main player's tick (KPlayerBase::Tick),
// not on this window's, so a hidden bar never freezes them.
//
// Main thread only.
#include <array>
#include <cstdint>

#include "ui/KOrvanTipReferenceData.h"
#include "ui/KDialogBase.h"

class KAcceleratePicture;
class KButtonBase;
class KOrvanShortcutPage;

class KOrvanShortcutDlg : public KDialogBase {
    DECLARE_KRUNTIME_CLASS(KOrvanShortcutDlg)
public:
    static const uint16_t kKind;  // eDialog_ShortcutDlg, defined in its source
    static constexpr int32_t kPageCount = 6;
    static constexpr int32_t kButtonCount = 5;
    static constexpr int32_t kButtonShowAll = 0, kButtonShowOne = 1, kButtonAdd = 2, kButtonDel = 3,
                             kButtonReturn = 4;
    static constexpr double kUseInterval = 0.5;
    static constexpr const char16_t* kSection = u"SHORTCUTSAVE";

    struct SPendingUse {
        int32_t nPage = 0;
        uint32_t dwWord1 = 0;
        uint32_t dwWord2 = 0;
        int32_t bPending = 0;
    };

    void class_PropertiesSetup() override;
    uint16_t GetDialogKind() override { return kKind; }
    void Init() override;
    // Gives back the icons' timer sources it installed.
    void Destroy() override;
    void InitWindow() override;
    void TickWindow(KViewport* viewport, double elapsed) override;
    void RenderWindow(const KPoint& origin, int32_t mode) override;
    int MouseCursorInWindow(int32_t ox, int32_t oy, int32_t px, int32_t py) override;
    using KDialogBase::MouseCursorInWindow;
    int QueryTipData(KWindowBase* hovered, KFormattedTextData** data, int32_t* startMode, int32_t* direction,
                     int32_t index) override;

    // The button callbacks and the page keys.
    virtual void OnAllPageReturnCallBack();
    virtual void OnShowAllPageCallBack();
    virtual void OnShowOnePageCallBack();
    virtual void OnShowAddPageCallBack();
    virtual void OnShowDelPageCallBack();
    virtual void OnPageUpCallBack();
    virtual void OnPageDnCallBack();

    // The widget showing page, or null (with its diagnostic).
    KOrvanShortcutPage* GetUIShortcutPage(int32_t page) const;
    KOrvanShortcutPage* GetPageWidget(int32_t widget) const {
        return widget >= 0 && widget < kPageCount ? m_apPage[size_t(widget)] : nullptr;
    }
    KButtonBase* GetButton(int32_t button) const {
        return button >= 0 && button < kButtonCount ? m_apButton[size_t(button)] : nullptr;
    }
    // 1 plus the shown widgets among 1-5.
    int32_t GetShowPageCount() const;
    void RefreshShortcutPic();
    void RefreshShortcutStr();
    void SortPage();
    void GotoPage(int32_t page);
    void RequestShortcutItemData(int32_t all);
    void GetBackpackItemData4Shortcut();
    void OnSpawnEffect(uint32_t itemId, int32_t unused = 0);
    void CancelPendingUse() { m_PendingUse.bPending = 0; }
    void SaveSetting();
    // Widget 0 (F1-F10) or widget 1 (Ctrl F1-F10): slot 0-9 as a key press.
    int OnFnCallBack(int32_t widget, int32_t slot);
    // The key callbacks: F1-F10 go to widget 0's OnF1CallBack ...
    // OnF10CallBack, Ctrl F1-F10 to widget 1's; each answers what the widget
    // answers (0 without the widget).
    int OnF1CallBack(int32_t x, int32_t y, uint8_t keyState) { return PassKey(0, 0, x, y, keyState); }
    int OnF2CallBack(int32_t x, int32_t y, uint8_t keyState) { return PassKey(0, 1, x, y, keyState); }
    int OnF3CallBack(int32_t x, int32_t y, uint8_t keyState) { return PassKey(0, 2, x, y, keyState); }
    int OnF4CallBack(int32_t x, int32_t y, uint8_t keyState) { return PassKey(0, 3, x, y, keyState); }
    int OnF5CallBack(int32_t x, int32_t y, uint8_t keyState) { return PassKey(0, 4, x, y, keyState); }
    int OnF6CallBack(int32_t x, int32_t y, uint8_t keyState) { return PassKey(0, 5, x, y, keyState); }
    int OnF7CallBack(int32_t x, int32_t y, uint8_t keyState) { return PassKey(0, 6, x, y, keyState); }
    int OnF8CallBack(int32_t x, int32_t y, uint8_t keyState) { return PassKey(0, 7, x, y, keyState); }
    int OnF9CallBack(int32_t x, int32_t y, uint8_t keyState) { return PassKey(0, 8, x, y, keyState); }
    int OnF10CallBack(int32_t x, int32_t y, uint8_t keyState) { return PassKey(0, 9, x, y, keyState); }
    int OnCtrlF1CallBack(int32_t x, int32_t y, uint8_t keyState) { return PassKey(1, 0, x, y, keyState); }
    int OnCtrlF2CallBack(int32_t x, int32_t y, uint8_t keyState) { return PassKey(1, 1, x, y, keyState); }
    int OnCtrlF3CallBack(int32_t x, int32_t y, uint8_t keyState) { return PassKey(1, 2, x, y, keyState); }
    int OnCtrlF4CallBack(int32_t x, int32_t y, uint8_t keyState) { return PassKey(1, 3, x, y, keyState); }
    int OnCtrlF5CallBack(int32_t x, int32_t y, uint8_t keyState) { return PassKey(1, 4, x, y, keyState); }
    int OnCtrlF6CallBack(int32_t x, int32_t y, uint8_t keyState) { return PassKey(1, 5, x, y, keyState); }
    int OnCtrlF7CallBack(int32_t x, int32_t y, uint8_t keyState) { return PassKey(1, 6, x, y, keyState); }
    int OnCtrlF8CallBack(int32_t x, int32_t y, uint8_t keyState) { return PassKey(1, 7, x, y, keyState); }
    int OnCtrlF9CallBack(int32_t x, int32_t y, uint8_t keyState) { return PassKey(1, 8, x, y, keyState); }
    int OnCtrlF10CallBack(int32_t x, int32_t y, uint8_t keyState) { return PassKey(1, 9, x, y, keyState); }
    using KeyCallBack = int (KOrvanShortcutDlg::*)(int32_t, int32_t, uint8_t);
    // The key callback of widget 0 (F1-F10) or 1 (Ctrl F1-F10) for slot
    // 0-9, null for any other pair.
    static KeyCallBack KeyCallBackOf(int32_t widget, int32_t slot);

    // The pacing of uses (the bar widgets call these).
    bool UseAllowedNow() const { return m_dUseTimer >= kUseInterval; }
    void RestartUseTimer() { m_dUseTimer = 0.0; }
    void SetPendingUse(int32_t page, uint32_t word1, uint32_t word2) { m_PendingUse = {page, word1, word2, 1}; }
    const SPendingUse& GetPendingUse() const { return m_PendingUse; }
    double GetUseTimer() const { return m_dUseTimer; }

    // The icon of the bar widget showing page at position icon, or null
    // (no widget shows the page, or it is hidden).
    KAcceleratePicture* GetShortcutIcon(int32_t page, int32_t icon) const;
    // Whether a shown bar widget shows page.
    int32_t IsShortcutPageShown(int32_t page) const;

    // The dialog in the current layout, or null.
    static KOrvanShortcutDlg* Find();
    // The count "NUMBEROFSHOWPAGE" gives, kept within 0-6: below 0 counts
    // as 1 (the main bar alone), above 6 as 6. A missing or unreadable
    // value gives 1.
    static int32_t ShowCountOf(const KBasicString* value, bool& bad);
    // Puts the pet-bot window (pets/, above this area) on top as the bar
    // moves; the pet-bot window's source sets it when the program loads,
    // and without it nothing follows the bar.
    static inline void (*s_pfnDockPetBot)() = nullptr;
    // Redraws the pet-bot window's (0x410) shortcut pictures when it exists
    // (KOrvanPetBotDlg::RefreshShortcutPic); set by the same source.
    static inline void (*s_pfnRefreshPetBotPics)() = nullptr;

protected:
    // The tutorial form (tutorial/KOrvanTutorialShortcutDlg.h) reads these.
    void ReadSetting();
    void SetButtonStates(int32_t shown);
    void SetButtonState(int32_t button, int32_t state);
    // The pet-bot window follows the bar.
    void DockPetBot();
    // Widget's key callback of slot (KOrvanShortcutPage::FnKeyCallBackOf).
    int PassKey(int32_t widget, int32_t slot, int32_t x, int32_t y, uint8_t keyState);

    std::array<KButtonBase*, kButtonCount> m_apButton{};
    std::array<KOrvanShortcutPage*, kPageCount> m_apPage{};
    KOrvanTipReferenceData m_TipData;
    // Time since the last use; starts past the interval so the first use
    // goes at once.
    double m_dUseTimer = kUseInterval;
    SPendingUse m_PendingUse;
};
