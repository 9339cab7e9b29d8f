#pragma once
// The guild setup window in its two forms: KOrvanGuildSetupDlg (dialog kind
// 0x602: six pages) and KOrvanGuildSetupDlg_CN (0x61B: seven pages, the
// level-up page added, used while ENABLENEWGUILDSETUPUI is on). A tabbed
// dialog: one switch button per page, the window decides which buttons a
// player sees, tells the pages to reload when the guild data change, asks
// for the battle history when its page is chosen, and routes the answers of
// the shared calculator (518), the guild item input (528) and the pages'
// pop-up fields to the page that asked, by a purpose number.
//
// The window keeps no guild data. Pages are the window's layout children;
// a page id is the page manager's slot (pages are added in page order).
// Buttons and pages are held by role, so the two forms share every rule:
// only their child order and their page order differ (the new form's
// buttons 5, 6 and 7 are the battle history, skill and level-up pages,
// while its pages 4, 5 and 6 are level-up, battle history and skills).
//
// Children, base form: 0-5 pages (information, members, calendar,
// president, battle history, skills), 6 kept, 7-12 the six switches, 13
// the hit-test extension. New form: 0-6 pages (information, members,
// calendar, president, level-up, battle history, skills), 7 kept, 8-11
// switches 1-4, 12 the level-up switch, 13 battle history, 14 skills, 15
// the hit-test extension. A shorter layout leaves the rest unbound (logged).
//
// Main thread only.
#include <cstdint>

#include "base/SkillCellOwner.h"
#include "ui/KDialogBase.h"
#include "ui/KOrvanTipReferenceData.h"
#include "ui/KPropertyPage.h"

class KButtonBase;
class KRenderTexture;
class KGuildBattleHistoryPage;
class KGuildCalendarPage;
class KGuildInfoPage;
class KGuildLevUpPage_CN;
class KGuildMemberPage;
class KGuildPresidentPage;
class KGuildSkillPage;
class KWindowBase;

class KOrvanGuildSetupDlg : public KDialogBase, public ISkillCellOwner {
    DECLARE_KRUNTIME_CLASS(KOrvanGuildSetupDlg)
public:
    static const uint16_t kKind;  // eDialog_GuildSetupDlg, defined in its source
    static constexpr uint16_t kGuardKeyKind = 267;
    // The page roles, the order of the base form's pages and buttons.
    enum ERole { eInfo, eMember, eCalendar, ePresident, eBattle, eSkill, eLevUp, eRoles };
    static constexpr int32_t kHistoryRequestSub = 102;

    void class_PropertiesSetup() override;
    uint16_t GetDialogKind() override { return kKind; }
    void InitWindow() override;
    void Destroy() override;
    void RenderWindow(const KPoint& origin, int32_t mode) override;
    void TickWindow(KViewport* viewport, double elapsed) override;
    int OnShowWindow(int32_t shown) override;
    using KDialogBase::MouseCursorInWindow;
    int MouseCursorInWindow(int32_t ox, int32_t oy, int32_t px, int32_t py) override;
    void OnCancel() override;
    // The guild skill page's cells tip through the window's builder.
    KOrvanTipReferenceData* SkillCellTipBuilder() override { return &m_TipData; }

    KOrvanTipReferenceData m_TipData;

    // The window of the form ENABLENEWGUILDSETUPUI selects, or null.
    static KOrvanGuildSetupDlg* FindShown();
    static KOrvanGuildSetupDlg* FindInUse();

    void RefreshSwitchBtnState();
    // Button n (1-7) of this form; the button of its role shows its page.
    void OnSwitchPage(int32_t button);
    // The switch buttons' click operations: switch button n calls
    // OnSwitchPage<n>, which names itself in the exception history
    // ("KOrvanGuildSetupDlg::OnSwitchPage5"; "KOrvanGuildSetupDlg_CN::..." in
    // the new form).
    void OnSwitchPage1();
    void OnSwitchPage2();
    void OnSwitchPage3();
    void OnSwitchPage4();
    void OnSwitchPage5();
    void OnSwitchPage6();
    void OnSwitchPage7();
    // Shows the page of a role when its button (if any) is not disabled.
    void ShowRole(ERole role);
    // The reload after the guild record or money changed: level panel,
    // president, information, members (and level-up in the new form).
    virtual void UpdateGuildData();
    // Points the calculator (purposes 0, 2, 3, 4) or the guild item input
    // (1) at the page operation of the purpose; others change nothing.
    void SetCalculateCallback(int32_t purpose);
    // Binds a page's pop-up edit (0, 1, 4-11) or pop-up rich editor (2, 3,
    // 12) to the page operation of the purpose; others change nothing.
    void SetWinObjectCallback(int32_t purpose, KWindowBase* field);
    // An answer that SetCalculateCallback or SetWinObjectCallback routed:
    // passed unchanged to the page of the purpose (the forms differ in
    // which page takes offerings).
    virtual void RouteCalculate(int32_t purpose, const void* data, int32_t size);
    void RoutePopup(int32_t purpose, const void* data, int32_t size);

    KWindowBase* Role(ERole role) const { return m_apPage[role]; }
    KButtonBase* RoleButton(ERole role) const { return m_apRoleButton[role]; }
    uint16_t RolePageId(ERole role) const { return m_awRolePage[role]; }
    KGuildInfoPage* InfoPage() const;
    KGuildMemberPage* MemberPage() const;
    KGuildCalendarPage* CalendarPage() const;
    KGuildPresidentPage* PresidentPage() const;
    KGuildBattleHistoryPage* BattleHistoryPage() const;
    KGuildSkillPage* SkillPage() const;
    KGuildLevUpPage_CN* LevUpPage() const;
    // The battle history request (26/102, 8 bytes, route 2): 0 when sent.
    static int SendBattleHistoryRequest();

    KWindowBase* m_pKeptChild = nullptr;
    KPropertyPageManager m_PageManager;
    // By role; null where the form or the layout has none.
    KWindowBase* m_apPage[eRoles] = {};
    KButtonBase* m_apRoleButton[eRoles] = {};
    uint16_t m_awRolePage[eRoles] = {0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF};
    KWindowBase* m_pHitTestWindow = nullptr;
    // The window's own picture, drawn once into a texture of the window's
    // size (again only when the device lost it); every frame draws it under
    // the cached children. Owned.
    KRenderTexture* m_pBackgroundTexture = nullptr;
    int32_t m_bBackgroundDrawn = 0;

    // One layout child's place in a form: a page of a role, a switch of a
    // role (with its button number), the kept child or the hit-test window.
    struct SChildPlace {
        enum EKind { ePage, eButton, eKept, eHitTest } kind;
        ERole role;
        int32_t button;
    };

protected:
    // Makes the background texture on first need and draws the window's
    // picture into it when it has not been drawn or was lost.
    void DrawBackgroundTexture();
    void BindChildren(const SChildPlace* places, int32_t count, const char16_t* name);
    virtual ERole ButtonRole(int32_t button) const;
    virtual int32_t ButtonCount() const { return 6; }
};

class KOrvanGuildSetupDlg_CN : public KOrvanGuildSetupDlg {
    DECLARE_KRUNTIME_CLASS(KOrvanGuildSetupDlg_CN)
public:
    static const uint16_t kKind;  // eDialog_GuildSetupDlg_CN, defined in its source
    void class_PropertiesSetup() override;
    uint16_t GetDialogKind() override { return kKind; }
    void InitWindow() override;
    void UpdateGuildData() override;
    void RouteCalculate(int32_t purpose, const void* data, int32_t size) override;
    // The level-up page, as its button would (ignored while it is disabled).
    void SwitchToGuildLevUpPage() { OnSwitchPage7(); }

protected:
    ERole ButtonRole(int32_t button) const override;
    int32_t ButtonCount() const override { return 7; }
};
