#pragma once
// KOrvanCharStateDlg: the character window (dialog kind 0x100) and its
// extended form KOrvanCharStateExtendDlg (0x11E, used while the feature
// switch ENABLEEXTNEWGAMEUI is on, CModifyManager::CharStateDialogKind), with
// the role page (KRolePage) that shows the worn equipment on the player's
// doll, and KSubAttribString, the attribute label of the pages.
//
// The dialog binds its children by position: the pages (six; seven in the
// extended form, whose seventh is the battlefield page), the close button,
// one tab per page, the help button and the side window. A child of the
// wrong class counts as missing: it is logged and binding stops there. The
// page ids are the page-manager slots in child order (0 role, 1 state,
// 2 title, 3 life skill, 4 pet, 5 multi-career, 6 battlefield); tab 3 shows
// page 3 and tab 4 page 2. Every opening starts on the role page, except
// while the state page takes a point back (point reduction): then the
// dialog stays locked on the state page with tabs 1, 3 and 4 disabled until
// it is hidden.
//
// The pages live in hud/, above this area: what the dialog asks of the
// state page and the title page goes through the function pointers below,
// which those pages set when the program loads (null: the dialog does
// without, as in tests that build the dialog alone).
//
// The role page is in character/KRolePage.h.
//
// Main thread only.
#include <cstdint>
#include <vector>

#include "base/SkillCellOwner.h"
#include "character/KRolePage.h"
#include "ui/KOrvanTipReferenceData.h"
#include "ui/KDialogBase.h"
#include "ui/KPropertyPage.h"

class KButtonBase;
class TiXmlElement;

// A text label that fits its width to its texts and shows its page's tip
// for its tip index ("ShowIndex", 255 without) while hovered.
class KSubAttribString : public KWindowBase {
    DECLARE_KRUNTIME_CLASS(KSubAttribString)
public:
    static constexpr uint8_t kNoTip = 255;
    void class_PropertiesSetup() override;
    int XMLSetProperties(TiXmlElement* element) override;
    void OnIntoWindow() override;
    void OnLeaveWindow() override;
    // Alignment 6 keeps x and the width; otherwise the width becomes the
    // widest static text at size 14 and x moves left by it (alignment 1),
    // by half of it (4) or not at all.
    int32_t AdjustHAlign(int32_t x);

    uint8_t m_byTipIndex = kNoTip;
    KOrvanTipReferenceData m_TipData;  // never filled: the page answers
};

class KOrvanCharStateDlg : public KDialogBase, public ISkillCellOwner {
    DECLARE_KRUNTIME_CLASS(KOrvanCharStateDlg)
public:
    static const uint16_t kKind;  // eDialog_CharStateDlg, defined in its source
    static constexpr int32_t kMaxPages = 7;
    enum EPageId : int32_t {
        ePage_Role = 0,
        ePage_State = 1,
        ePage_Title = 2,
        ePage_LifeSkill = 3,
        ePage_Pet = 4,
        ePage_MultiCareer = 5,
        ePage_Battlefield = 6,
    };
    static constexpr int32_t kMultiCareerLevel = 75;
    static constexpr int32_t kHelpEntry = 1001;

    // What the dialog asks of the pages above its area (set by them).
    // The state page: in point reduction; enter it; refresh (flag 1 also
    // drops the pending points).
    static inline int32_t (*s_pfnStatePageInReduction)(KPropertyPageBase* page) = nullptr;
    static inline void (*s_pfnStatePageShowPointReduction)(KPropertyPageBase* page) = nullptr;
    static inline void (*s_pfnStatePageUpdate)(KPropertyPageBase* page, int32_t flag) = nullptr;
    // The title page: the server sent the flags of a title file.
    static inline void (*s_pfnTitlePageUpdate)(KPropertyPageBase* page, int32_t fileIndex) = nullptr;
    // The title page: the main player's shown title changed (63/4).
    static inline void (*s_pfnTitlePageShownTitle)(KPropertyPageBase* page) = nullptr;
    // The life-skill page's refresh.
    static inline void (*s_pfnLifeSkillPageUpdate)(KPropertyPageBase* page) = nullptr;

    KOrvanCharStateDlg() { m_bCanMove = 1; }
    void class_PropertiesSetup() override;
    uint16_t GetDialogKind() override { return kKind; }
    void InitWindow() override;
    void RenderWindow(const KPoint& origin, int32_t mode) override;
    int OnShowWindow(int32_t shown) override;
    int MouseCursorInWindow(int32_t ox, int32_t oy, int32_t px, int32_t py) override;
    using KDialogBase::MouseCursorInWindow;
    void OnCancel() override;
    // The dialog's own move (a drag), then the turn-equipment and ring bars
    // docked beside the role page's buttons follow it.
    int OnMouseMove(const KPoint& origin, const KPoint& cursor, int32_t dx, int32_t dy) override;

    // The dialog the game uses (256, or 286 with ENABLEEXTNEWGAMEUI), or null.
    static KOrvanCharStateDlg* Find();

    // The first role page among the children (at any depth), or null.
    KRolePage* GetRolePage();
    // Shows the page of an id through its tab's checks; an id without a page
    // gives the debug line and changes nothing. 0 when switched.
    int RefreshSwitchPage(int32_t pageId);
    // The click of tab t (0-based): nothing while that tab is disabled.
    int OnSwitchPage(int32_t tab);
    // The tabs' click callbacks, tab 1 to tab 6 (tab 3 shows page 3, tab 4
    // page 2); RefreshSwitchPage runs them too. 0 when switched.
    int OnSwitchPage1() { return OnSwitchPage(0); }
    int OnSwitchPage2() { return OnSwitchPage(1); }
    int OnSwitchPage3() { return OnSwitchPage(2); }
    int OnSwitchPage4() { return OnSwitchPage(3); }
    int OnSwitchPage5() { return OnSwitchPage(4); }
    int OnSwitchPage6() { return OnSwitchPage(5); }
    // Runs the click callback of tab t (0-based): OnSwitchPage1 for tab 0
    // and so on; -1 for a tab the form does not have.
    virtual int ClickTab(int32_t tab);
    // Tabs normal, the current page's pressed (nothing in point reduction).
    void RefreshSwitchBtnState();
    // The server granted a point reduction (50/8 result 40).
    void ShowPointReductionUI();
    // The reduction ends (50/8 result 41): hides the dialog while in it.
    void ClosePointReductionUI();
    // The pet chosen on the pet page (its object id; 0 none): the pet
    // revive asks for it.
    uint64_t m_qwChosenPetID = 0;
    // The server applied an attribute change.
    void ShowConstResult();
    // Title message 63/6: the title page's lists for a title file.
    void OnUpdataRoleTitlePage(int32_t fileIndex);
    // The title page copies the player's shown title again.
    void UpdateRoleTitlePageShownTitle();
    void OnOpenHelpDlg();
    // The window manager's character refresh: the shown page's texts.
    void RefreshShownPage(int32_t flag);

    // The page of an id, or null.
    KPropertyPageBase* GetPage(int32_t pageId) const {
        return pageId >= 0 && pageId < kMaxPages ? m_apPage[pageId] : nullptr;
    }
    KPropertyPageBase* GetCurrentPage() const { return m_PageManager.GetCurrentPage(); }
    // 1 while the state page takes a point back.
    int32_t IsPointReduction() const;
    // The page id a tab (0-based) shows, -1 for none.
    static int32_t TabPageId(int32_t tab);
    // The tab (0-based) that shows a page id, -1 for none.
    static int32_t PageIdTab(int32_t pageId);

    // The skill cells of the pages tip through the window's builder.
    KOrvanTipReferenceData* SkillCellTipBuilder() override { return &m_TipData; }

    KOrvanTipReferenceData m_TipData;
    KButtonBase* m_pCloseBtn = nullptr;
    KButtonBase* m_apTab[kMaxPages] = {};
    KPropertyPageManager m_PageManager;
    KPropertyPageBase* m_apPage[kMaxPages] = {};
    KButtonBase* m_pHelpBtn = nullptr;
    KWindowBase* m_pSideWindow = nullptr;

protected:
    // Six pages (seven in the extended form).
    virtual int32_t PageCount() const { return 6; }
    virtual const char16_t* DebugName() const { return u"KOrvanCharStateDlg"; }
};

class KOrvanCharStateExtendDlg : public KOrvanCharStateDlg {
    DECLARE_KRUNTIME_CLASS(KOrvanCharStateExtendDlg)
public:
    static const uint16_t kKind;  // eDialog_CharStateExtendDlg, defined in its source
    void class_PropertiesSetup() override;
    uint16_t GetDialogKind() override { return kKind; }
    // The seventh tab's click callback: the battlefield page (id 6).
    int OnSwitchPage7() { return OnSwitchPage(6); }
    int ClickTab(int32_t tab) override;

protected:
    int32_t PageCount() const override { return 7; }
    const char16_t* DebugName() const override { return u"KOrvanCharStateExtendDlg"; }
};
