#pragma once
// The grow-weapon windows: the upgrade window (807, NPC function 55) and the
// restore window (812, NPC function 56), and the weapon state panel both
// show a weapon in.
//
// The player puts one grow weapon in (drag from the backpack or a double
// click there); the window shows its state in two panels ("before", the
// state before the last answer, and "after"), finds the material in the
// backpack itself and sends 46/45. The upgrade window alternates two steps:
// the upgrade step (mode 1) takes the weapon's upgrade-row material, the
// follow-up step (mode 0) an item of item-function list 85; each request
// flips the mode, and the first request of each step after opening is
// confirmed in a Yes/No box. The restore window has one step. Neither window
// has a time bar or a busy state; the 46/44 answer (KPlayerBase::
// S2CGrowWeaponUpgradeResult) shows the messages and refreshes the window.
//
// The windows read the backpack, the player and the skill tables, so they
// are defined with the item area (items/KOrvanGrowWeaponDlg.cpp,
// items/KOrvanWeaponState.cpp). docs/crafting.md tells the rules. Main
// thread only.
#include <cstdint>
#include <memory>

#include "core/KBasicString.h"
#include "core/KVector.h"
#include "items/ItemOperationCycle.h"
#include "ui/KDialogBase.h"

class CCompItemData;
class KAcceleratePicture;
class KButtonBase;
class KItemPicture;
class KOrvanTipReferenceData;
class KRichEditorBase;
class KScrollBarBase;

// ---------------------------------------------------------------- the panel
class KOrvanWeaponState : public KWindowBase {
    DECLARE_KRUNTIME_CLASS(KOrvanWeaponState)
public:
    static constexpr uint8_t kEmpty = 255;
    static constexpr int32_t kLineHeight = 18;
    static constexpr int32_t kIconStep = 38;
    static constexpr int32_t kIconCell = 44;
    static constexpr int32_t kRowMargin = 19;
    // Values: physical min/max, magic min/max, then attributes 11, 14, 12,
    // 13, 15.
    enum { ePhyMin, ePhyMax, eMagMin, eMagMax, eAttr11, eAttr14, eAttr12, eAttr13, eAttr15, eValues };

    struct SSkillIcon {
        uint32_t unSkillID = 0;
        uint32_t unSkillLev = 0;
        KAcceleratePicture* pIcon = nullptr;  // a child of the panel
    };

    KOrvanWeaponState();
    ~KOrvanWeaponState() noexcept override;
    void class_PropertiesSetup() override;
    void Destroy() override;
    void InitWindow() override;
    void RenderWindow(const KPoint& origin, int32_t mode) override;
    int OnMouseWheel(int32_t delta) override;
    void OnScrollBarNotify(int32_t position) override;
    int QueryTipData(KWindowBase* hovered, KFormattedTextData** data, int32_t* startMode, int32_t* direction,
                     int32_t index) override;

    void ClearWeaponState();
    void SetData(const KOrvanWeaponState& other);
    void AddElementSkill(uint32_t skillId, uint32_t level);
    void AddGrowWeaponSkill(uint32_t skillId, uint32_t level);
    // Fills the panel from a weapon instance (cleared first): false when the
    // item has no table row.
    bool FillFromWeapon(const CCompItemData& item);
    void RefreshUI();
    void CalcTotalHeight();
    bool IsEmpty() const { return m_byStar == kEmpty; }

    // Icons per row for a panel width: at least one (a panel narrower than
    // one icon cell still lays its icons out, one a row).
    static int32_t IconsPerRow(int32_t width);
    // The content height: the editor's part, each non-empty icon row, the
    // state line, the bottom margin.
    static int32_t ContentHeight(int32_t editorHeight, int32_t elementSkills, int32_t growSkills, bool stateLine,
                                 int32_t width);
    // 5 for each of the first six talent values, 9 for each further one.
    static int32_t TalentPoints(int32_t values);
    // "3+4=7", a single value "5=5", none "".
    static KBasicString TalentSum(const KVector<uint16_t>& values);

    KRichEditorBase* m_pEditor = nullptr;
    KScrollBarBase* m_pScrollBar = nullptr;
    int32_t m_nScrollOffset = 0;
    int32_t m_nTotalHeight = 0;
    uint8_t m_byStar = kEmpty;
    uint16_t m_wTalentPoints = 0;
    KVector<uint16_t> m_vecTalentValue;
    uint8_t m_byLev = 0;
    int32_t m_anValue[eValues] = {};
    uint16_t m_wState = 0;
    KVector<SSkillIcon> m_vecElementSkill;
    KVector<SSkillIcon> m_vecGrowSkill;
    KBasicString m_strElementCaption, m_strGrowCaption;
    KBasicString m_strStateLine;
    std::unique_ptr<KOrvanTipReferenceData> m_pTip;

private:
    bool AddSkill(KVector<SSkillIcon>& list, uint32_t skillId, uint32_t level, bool grow);
    void FreeIcons(KVector<SSkillIcon>& list);
    // Lays out one icon row from y; the y after it.
    int32_t LayoutRow(KVector<SSkillIcon>& list, const KBasicString& caption, const KColor& colour, int32_t y,
                      const KPoint* abs, uint8_t alpha);
};

// ---------------------------------------------------------------- the windows
// What the upgrade and the restore window share: the weapon slot, the two
// panels, putting the weapon in, taking it out, the answer's refresh.
class KOrvanGrowWeaponBase : public KDialogBase {
    DECLARE_KRUNTIME_CLASS(KOrvanGrowWeaponBase)
public:
    static constexpr uint16_t kDragTypeGrowWeapon = 26;
    static constexpr uint32_t kInitialNpcFunction = 112;
    static constexpr int32_t kLowestRestoreLevel = 40;

    KOrvanGrowWeaponBase();
    ~KOrvanGrowWeaponBase() noexcept override;
    void class_PropertiesSetup() override;
    int OnShowWindow(int32_t shown) override;
    int OnCommand(uint32_t command, intptr_t param) override { return 0; }
    int AskDragData(int32_t element, SDragData* data) override;
    int AskDragDock(SDragData* data, KPoint* dock) override;
    int OnDrop(SDragData* data) override;
    void OnDropped(SDragData* data, const KPoint& point, int32_t result, int32_t cancelled) override;
    void OnCancel() override;

    virtual void SetTitle(uint32_t npcFunction);
    virtual void RefreshUI() {}
    virtual void UpdateMaterialIcon() {}
    virtual void UpdateBtnState() {}
    virtual void ClearData();
    virtual int32_t OnGrowWeapon() { return 0; }

    void UpdateWeaponState();
    // After an answer: the weapon looked up again (by its unique id when the
    // index holds another item), the slot following it.
    void UpdateWeaponStateItemChange(uint32_t index, uint32_t itemId, uint32_t uidLow, uint32_t uidHigh, uint32_t unused);
    void UpdateWeaponIcon();
    void OnAgree();
    static void OnConfirmWeaponGrow(void* owner, int32_t answer, uint16_t tag, void* data, int32_t size);

    // The weapon in its slot (still at its index), or null.
    CCompItemData* Weapon() const;
    // The highest level below the weapon's for which it has an upgrade row,
    // down to 40; 40 when none has.
    static int32_t RestoreLevel(uint32_t itemId, int32_t level);
    // The first id of an item-function list of which the backpack holds
    // one (with a table row): true with the id and count; else the list's
    // first id (when it has a row) with count 0 and false. id 0: no list.
    static bool FindListMaterial(int32_t funcType, uint32_t& id, int32_t& count);
    // Shows an item on an icon with a count and an icon state.
    static void ShowOnIcon(KItemPicture* icon, uint32_t itemId, int32_t count, int32_t state);

    KWindowBase* m_pChild0 = nullptr;
    KButtonBase* m_pAgreeButton = nullptr;
    KButtonBase* m_pCloseButton = nullptr;
    KItemPicture* m_pWeaponIcon = nullptr;
    KOrvanWeaponState* m_pBefore = nullptr;
    KOrvanWeaponState* m_pAfter = nullptr;
    SItemOpSlot m_oWeapon;
    uint32_t m_eNpcFunction = kInitialNpcFunction;
    std::unique_ptr<KOrvanTipReferenceData> m_pTip;
    int32_t m_bFirstOpening = 0;

protected:
    // Puts a backpack item in after the checks (byDoubleClick: the backpack
    // entry's order and message).
    bool PutWeapon(uint32_t itemId, int32_t index, bool byDoubleClick);
    virtual bool AcceptLevel(const CCompItemData& item) { return true; }
    virtual const char16_t* Name() const { return u"KOrvanGrowWeaponBase"; }
    virtual uint32_t OwnFunction() const { return 0; }
    // The confirmation of the step about to be sent: false when no box opened.
    virtual bool AskConfirmation() { return false; }
    virtual bool StepConfirmed() const { return false; }
    // After an answer, whether the item's table row must exist before the
    // slot follows the weapon (else only filling the panel needs it).
    virtual bool RowBeforeFollowing() const { return true; }
    // Tells the tip manager that the tip being built belongs to this window.
    void NoteTipOwner();
    int QueryWeaponTip(KFormattedTextData** data);
    int QueryItemTip(const KItemPicture* icon, KFormattedTextData** data);
    bool OpenConfirmation(uint32_t format, uint32_t materialId, int32_t level);
};

class KOrvanGrowWeaponDlg : public KOrvanGrowWeaponBase {
    DECLARE_KRUNTIME_CLASS(KOrvanGrowWeaponDlg)
public:
    static constexpr uint16_t kKind = 807;
    static constexpr uint32_t kNpcFunction = 55;
    static constexpr int32_t kUpgradeList = 84, kFollowUpList = 85;
    static constexpr int32_t kTopLevel = 110;
    static constexpr uint32_t kExpAbove100 = 63340000;
    static constexpr int32_t kRequirementX = 44, kRequirementY = 575;

    void class_PropertiesSetup() override;
    uint16_t GetDialogKind() override { return kKind; }
    void InitWindow() override;
    // The requirement line, into the dialog's cache (over its picture,
    // under its children).
    void RenderCachedContent() override;
    int OnShowWindow(int32_t shown) override;
    int QueryTipData(KWindowBase* hovered, KFormattedTextData** data, int32_t* startMode, int32_t* direction,
                     int32_t index) override;

    void GWUpgradeByItemDlg(uint32_t itemId, int32_t index) { PutWeapon(itemId, index, true); }
    void RefreshUI() override;
    void UpdateRenderString();
    void UpdateMaterialIcon() override;
    void UpdateBtnState() override;
    void ClearData() override;
    int32_t OnGrowWeapon() override;

    // The put-in refusal for a weapon at NPC function 55: 0 to accept, or
    // the message id (13905 level, 13907 experience).
    static uint32_t LevelRefusal(int32_t level, uint32_t exp, int64_t levelExp);

    KItemPicture* m_pFollowUpIcon = nullptr;  // child 7, the list-85 material
    KItemPicture* m_pUpgradeIcon = nullptr;   // child 9, the upgrade material
    uint8_t m_byStepMode = 1;
    int32_t m_bConfirmUpgrade = 1;
    int32_t m_bConfirmFollowUp = 1;
    KBasicString m_strRequirement;

protected:
    bool AcceptLevel(const CCompItemData& item) override;
    const char16_t* Name() const override { return u"KOrvanGrowWeaponDlg"; }
    uint32_t OwnFunction() const override { return kNpcFunction; }
    bool AskConfirmation() override;
    bool StepConfirmed() const override { return m_byStepMode ? m_bConfirmUpgrade != 0 : m_bConfirmFollowUp != 0; }
    // The upgrade row's material of the weapon in place, or 0.
    uint32_t RowMaterial() const;
};

class KOrvanGrowWeaponRestoreDlg : public KOrvanGrowWeaponBase {
    DECLARE_KRUNTIME_CLASS(KOrvanGrowWeaponRestoreDlg)
public:
    static constexpr uint16_t kKind = 812;
    static constexpr uint32_t kNpcFunction = 56;
    static constexpr int32_t kMaterialList = 85;

    void class_PropertiesSetup() override;
    uint16_t GetDialogKind() override { return kKind; }
    void InitWindow() override;
    int OnShowWindow(int32_t shown) override;
    int QueryTipData(KWindowBase* hovered, KFormattedTextData** data, int32_t* startMode, int32_t* direction,
                     int32_t index) override;

    void GWDowngradeByItemDlg(uint32_t itemId, int32_t index) { PutWeapon(itemId, index, true); }
    void RefreshUI() override;
    void UpdateMaterialIcon() override;
    void UpdateBtnState() override;
    int32_t OnGrowWeapon() override;

    KItemPicture* m_pMaterialIcon = nullptr;  // child 5
    int32_t m_bConfirm = 1;

protected:
    const char16_t* Name() const override { return u"KOrvanGrowWeaponRestoreDlg"; }
    bool RowBeforeFollowing() const override { return false; }
    uint32_t OwnFunction() const override { return kNpcFunction; }
    bool AskConfirmation() override;
    bool StepConfirmed() const override { return m_bConfirm != 0; }
};
