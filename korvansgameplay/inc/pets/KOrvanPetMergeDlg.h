#pragma once
// KOrvanPetMergeDlg: the pet merge window (dialog kind 1055), opened by NPC
// function 71 while ENABLEPETFUSE is on. It lists the player's pets, shows a
// panel about the chosen one (its level, fuse count and the next fuse step,
// whose record names the level it needs and the item it consumes), takes
// the step's required item (class 221) and a lucky stone (class 222, or
// the auto-put widget with ENABLEAUTOPUTIBITEM) from the backpack, and its
// merge button asks in a Yes/No box (13809-13811) and sends 82/26.
//
// The chosen pet is kept by its id; the button needs the required slot to
// hold that pet's next-step item (a slot left from another pet does not
// enable it), and a pet that went sends nothing (a line). Slots keep the
// full backpack index.
//
// KOrvanPetMergeMasterList: the four rows and the scroll bar.
// KOrvanPetMergeState: the panel (a text box and its scroll bar).
//
// Children by position: 0 the lucky stone's item-mall guide tip, 1 and 2
// unused, 3 the merge button, 4 the list, 5 the panel, 6 the lucky-stone
// picture, 7 the required-item picture, 8 the auto-put widget.
//
// Main thread only.
#include <cstdint>
#include <vector>

#include "core/KBasicString.h"
#include "core/KColor.h"
#include "pets/PetItemSlot.h"
#include "ui/KDialogBase.h"

class KButtonBase;
class KItemPicture;
class KOrvanAutoPutItem;
class KOrvanTriggerTipWindow;
class KRichEditorBase;
class KScrollBarBase;
class KTextButton;
struct SPetAttrInfo;
struct SPetFuseData;

class KOrvanPetMergeMasterList : public KWindowBase {
    DECLARE_KRUNTIME_CLASS(KOrvanPetMergeMasterList)
public:
    static constexpr int32_t kRows = 4;
    static constexpr uint16_t kRowCommand = 21;

    void class_PropertiesSetup() override;
    void InitWindow() override;
    int OnMouseWheel(int32_t delta) override;
    void OnScrollBarNotify(int32_t position) override;
    int OnCommand(uint32_t command, intptr_t param) override;
    void UpdateMasterPetMergeList();

    KTextButton* m_apRow[kRows] = {};
    KScrollBarBase* m_pScrollBar = nullptr;
    int32_t m_nFirst = 0;
    int32_t m_nChosen = -1;
};

class KOrvanPetMergeState : public KWindowBase {
    DECLARE_KRUNTIME_CLASS(KOrvanPetMergeState)
public:
    static constexpr int32_t kVisibleRows = 8;

    void class_PropertiesSetup() override;
    void InitWindow() override;
    int OnMouseWheel(int32_t delta) override;
    void OnScrollBarNotify(int32_t position) override;
    void AddPetMergeState(const KBasicString& text, const KColor& colour);
    void ClearPetMergeState();

    KRichEditorBase* m_pText = nullptr;
    KScrollBarBase* m_pScrollBar = nullptr;
    std::vector<KBasicString> m_vecLines;  // the lines shown
};

class KOrvanPetMergeDlg : public KDialogBase {
    DECLARE_KRUNTIME_CLASS(KOrvanPetMergeDlg)
public:
    static constexpr uint16_t kKind = 1055;
    static constexpr uint16_t kRequirementClass = 221;
    static constexpr uint16_t kLuckyStoneClass = 222;
    static constexpr int32_t kMergeLevel = 70;
    static constexpr int32_t kGuideType = 33;
    static constexpr int32_t kMergeParam = 2551;
    static constexpr int32_t kLuckySubId = 6;
    static constexpr int32_t kRequirementSubId = 7;

    void class_PropertiesSetup() override;
    uint16_t GetDialogKind() override { return kKind; }
    void InitWindow() override;
    int OnShowWindow(int32_t shown) override;
    int OnCommand(uint32_t command, intptr_t param) override;
    int AskDragData(int32_t element, SDragData* data) override;
    int AskDragDock(SDragData* data, KPoint* dock) override;
    int OnDrop(SDragData* data) override;
    void OnDropped(SDragData* data, const KPoint& point, int32_t result, int32_t cancelled) override;
    void OnCancel() override;

    static KOrvanPetMergeDlg* Find();
    void RefreshUI();
    void UpdateRenderString();
    void UpdateBtnState();
    void UpdateRequirementIcon();
    void UpdateLuckyStoneIcon();
    void UpdateAutoPutItem();
    void ClearData();
    void SelectPet(int32_t index);
    void OnAgreeMerge();
    void OnPetMerge();
    static void UpdateMessage(void* owner, int32_t answer, uint16_t tag, void* data, int32_t dataSize);
    // Puts a backpack item into its slot (the drop's steps): false when
    // refused.
    bool PutItem(uint32_t itemId, int32_t index);

    // The chosen pet, found by its id (the index follows it); null without.
    SPetAttrInfo* ChosenPet();
    // The fuse record of a pet's next step (its fuse count + 1), or null.
    static const SPetFuseData* NextStep(const SPetAttrInfo& pet);
    static int32_t FuseCount(const SPetAttrInfo& pet);
    // The button rule for a pet and the required item in the slot.
    static bool CanMerge(const SPetAttrInfo& pet, uint32_t requiredItem);

    KOrvanTriggerTipWindow* m_pGuideTip = nullptr;
    KWindowBase* m_apUnused[2] = {};
    KButtonBase* m_pMergeBtn = nullptr;
    KOrvanPetMergeMasterList* m_pList = nullptr;
    KOrvanPetMergeState* m_pState = nullptr;
    KItemPicture* m_pLuckyPic = nullptr;
    SPetItemSlot m_oLuckyStone;
    KItemPicture* m_pRequirementPic = nullptr;
    SPetItemSlot m_oRequirement;
    int32_t m_nSelPetIndex = -1;
    uint64_t m_qwSelPetID = 0;
    KOrvanAutoPutItem* m_pAutoPut = nullptr;
};
