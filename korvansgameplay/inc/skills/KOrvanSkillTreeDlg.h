#pragma once
// KOrvanSkillTreeDlg: the skill tree window (dialog kind 0x0104, 260).
// Three pages (the career's talent tree, the extra skills, the husband-and-
// wife skills); the player adds points to talents on the client and
// submits them (42/7); the server's learned-talent update (38/0) rebuilds
// the tree. After the point-reduction item is used the window opens locked
// on the tree page and one learned level can be given back (42/11).
//
// The slots the tutorial forms override stay virtual. Main thread only.
#include <cstdint>

#include "core/KBasicString.h"
#include "core/KVector.h"
#include "ui/KOrvanTipReferenceData.h"
#include "ui/KDialogBase.h"
#include "ui/KPropertyPage.h"

class KButtonBase;
class KSimplePicture;
class KLabel;
class KSkillInfo;
class KSkillLvSelector;
class KSkillTreePage;
class KExtraSkillPage;
class KHusbandWifeSkillPage;

class KOrvanSkillTreeDlg : public KDialogBase {
    DECLARE_KRUNTIME_CLASS(KOrvanSkillTreeDlg)
public:
    static const uint16_t kKind;  // eDialog_SkillTreeDlg, defined in its source
    static constexpr int32_t kChildren = 23;
    static constexpr int32_t kResetSound = 24;
    static constexpr int32_t kReductionFuncType = 70;
    static constexpr uint32_t kReductionCaption = 2333;
    static constexpr uint32_t kNoReductionItemMessage = 8081;
    static constexpr uint32_t kFamiliarText = 13092;
    static constexpr uint16_t kMaxFamiliar = 1000;
    static constexpr const char16_t* kSubmitEffect = u"UIEM01.006";

    // One spawned submit effect: its emitter's handle and its offset from
    // the dialog's screen position (defined with the dialog's code).
    struct SAddPointEffect;

    KOrvanSkillTreeDlg();
    void class_PropertiesSetup() override;
    uint16_t GetDialogKind() override { return kKind; }
    void Destroy() override;
    void InitWindow() override;
    void RenderWindow(const KPoint& origin, int32_t mode) override;
    // The cache pass draws the three back pictures (layout children 0-2, as
    // shown by the page), then, on the tree page, the career's name and the
    // remaining points, then the other children over them.
    void RenderChilds(const KPoint& origin, int32_t mode) override;
    void TickWindow(KViewport* viewport, double elapsed) override;
    int OnShowWindow(int32_t shown) override;
    void OnMoved(int32_t x, int32_t y) override;
    int OnCommand(uint32_t command, intptr_t param) override;
    int MouseCursorInWindow(int32_t px, int32_t py) override;
    void OnCancel() override;
    virtual void ConstructTree();
    virtual void ResetAddPoint(bool playSound);

    static KOrvanSkillTreeDlg* Find();

    void RefreshInfo();
    void UpdateExtraSkill();
    void ShowPointReductionUI();
    void ClosePointReductionUI();
    KSkillInfo* FindSkillInfo(uint16_t talentKey) const;
    void RefreshLink(uint16_t talentKey, bool light);
    void SetNowRemainPoint(uint16_t points);
    void PointReductionUIDoReduction(uint16_t talentKey);
    void SetExNormalSkillLabel(int32_t x, int32_t y);
    void SetNowMarryFamiliar(uint16_t value);
    void SubmitAddPoint();
    void RefreshBtnState();
    void RefreshSwitchBtnState();
    void SwitchSkillTreePage();
    void OnSwitchSkillTreePage();
    void OnSwitchExtraSkillPage();
    void OnSwitchHusbandWifeSkill();
    void OnOpenHelpDlg();
    // The point-reduction request 42/11 for a learned level.
    static int SendPointReduction(uint16_t talentKey);
    // The item of the point-reduction kind the backpack holds, or the
    // kind's first item (0 when the kind has none).
    static uint32_t ReductionItem(bool& held);
    // Whether the layout gave the child of that index.
    bool HasChild(int32_t index) const { return index < m_nBoundChildren; }
    // Logs once per tree that the player's career line is unknown.
    void NoteUnknownCareerLine();

    KPropertyPageManager m_PageManager;
    KButtonBase* m_pSkillTreeTab = nullptr;
    KButtonBase* m_pExtraSkillTab = nullptr;
    KButtonBase* m_pHusbandWifeTab = nullptr;
    KSkillTreePage* m_pSkillTreePage = nullptr;
    KExtraSkillPage* m_pExtraSkillPage = nullptr;
    KHusbandWifeSkillPage* m_pHusbandWifeSkillPage = nullptr;
    KWindowBase* m_pTitleBackPic = nullptr;
    KWindowBase* m_pBodyBackPic = nullptr;
    KWindowBase* m_pTreeBackPic = nullptr;
    KWindowBase* m_pShadePic = nullptr;
    KWindowBase* m_pRemainPointPic = nullptr;
    KWindowBase* m_pExtraSkillTitle = nullptr;
    KWindowBase* m_pExNormalSkillTitle = nullptr;
    KWindowBase* m_pMarryFamiliarLabel = nullptr;
    KButtonBase* m_pCloseBtn = nullptr;
    KButtonBase* m_pSubmitBtn = nullptr;
    KButtonBase* m_pResetBtn = nullptr;
    uint16_t m_wNowRemainPoint = 0;
    uint16_t m_wRemainPoint = 0;
    uint16_t m_wMarryFamiliar = 0;
    KBasicString m_strNowRemainPoint;
    KSkillLvSelector* m_pSkillLvSelector = nullptr;
    KOrvanTipReferenceData m_TipData;
    int32_t m_nShadeAlpha = 0;
    uint8_t m_byShadeFade = 0;  // 0 none, 1 fading in, 2 fading out
    int32_t m_bPointReduction = 0;
    uint16_t m_wReductionKey = 0;
    KBasicString m_strResetCaption;
    KVector<SAddPointEffect*> m_vecAddPointEffect;  // owned records
    KWindowBase* m_pIconHighlight[4] = {};
    KWindowBase* m_pHelpBtn = nullptr;
    int32_t m_nBoundChildren = 0;
    bool m_bCareerLineLogged = false;

    // The submit effects: one more to follow the window (its offset from
    // the window's screen position), and all of them ended and freed.
    void TrackAddPointEffect(class KEmitterActor* emitter, int32_t offsetX, int32_t offsetY);
    void DestroyAddPointEffects() { FreeAddPointEffects(); }

private:
    void FreeAddPointEffects();
    void ShowChild(KWindowBase* child, bool shown);
};
