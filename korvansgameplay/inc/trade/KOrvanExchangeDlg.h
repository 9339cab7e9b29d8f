#pragma once
// KOrvanExchangeDlg (dialog 1049): an exchange at an NPC. The player picks
// one of the NPC's exchanges (the item table's exchange rows), puts the
// items it asks for from the backpack into up to ten slots and confirms;
// 55/1 carries the request, and the answer empties the slots
// (DoAfterExchange).
//
// Children in layout order: 3 the group combo box, 5 the exchange combo
// box, 6-15 the ten slots, 16 the exchange button, 19-23 the reward
// pictures, 24 the information text, 26 its scroll bar, 27 and 28 the
// frames of a usable slot and of a slot not in use; the rest are kept.
//
// Main thread only.
#include <array>
#include <cstdint>
#include <vector>

#include "base/OrvansDialogKinds_Trade.h"
#include "core/KBasicString.h"
#include "ui/KDialogBase.h"
#include "ui/KOrvanTipReferenceData.h"

class KButtonBase;
class KComboBox;
struct SEXCHANGEITEMATTR;
struct SExchangeRequest;

// 55/1 sent (92 payload bytes): the exchange, the ten slots' items and
// counts, the NPC and the slots in use.
struct SExchangeSendRecord;

class KRichEditorBase;
class KScrollBarBase;

class KOrvanExchangeDlg : public KDialogBase {
    DECLARE_KRUNTIME_CLASS(KOrvanExchangeDlg)
public:
    static constexpr uint16_t kKind = eDialog_ExchangeDlg;
    static constexpr int32_t kSlots = 10;
    // The information text's shown rows (its scroll range is the rest) and
    // the command that scrolls it (a wheel over it).
    static constexpr int32_t kInfoRows = 9;
    static constexpr uint32_t kScrollTextEvent = 13;

    struct SSlot {
        uint8_t byBackpackSlot = 0;
        uint8_t byCount = 0;
        uint32_t unItemID = 0;
    };
    struct SSource {
        uint8_t byBackpackSlot = 0;
        uint8_t byCount = 0;
        uint32_t unItemID = 0;
    };

    void class_PropertiesSetup() override;
    uint16_t GetDialogKind() override { return kKind; }
    // The dialog's set-up, then empty source lists, no child windows until
    // InitWindow takes them, and empty group and exchange id lists.
    void Init() override;
    // Empties the source lists, then the dialog's own clean-up.
    void Destroy() override;
    void InitWindow() override;
    int OnShowWindow(int32_t shown) override;
    // Sub ids 0-9: the slot's item; 10-14: the shown reward pictures.
    int QueryTipData(KWindowBase* hovered, KFormattedTextData** data, int32_t* startMode, int32_t* direction,
                     int32_t index) override;
    int OnCommand(uint32_t command, intptr_t param) override;
    using KWindowBase::OnScrollBarNotify;
    void OnScrollBarNotify(int32_t position) override;
    void RenderWindow(const KPoint& origin, int32_t mode) override;
    int OnDrop(SDragData* data) override;
    // A slot dropped outside the window goes back to the backpack.
    void OnDropped(SDragData* data, const KPoint& point, int32_t result, int32_t cancelled) override;
    int AskDragData(int32_t element, SDragData* data) override;
    // A backpack drag docks on the slot in use under the cursor.
    int AskDragDock(SDragData* data, KPoint* dock) override;
    void OnCancel() override;

    static KOrvanExchangeDlg* Find();
    void SetLinkExchangeItemData(const std::vector<const SEXCHANGEITEMATTR*>* list);
    void UpdateComboGroup();
    void UpdateCombo();
    // The exchange chosen in the second combo box (or by ChooseExchange).
    const SEXCHANGEITEMATTR* Chosen() const;
    void ChooseGroup(int32_t index);
    void ChooseExchange(int32_t index);
    void ClearItemData();
    void DoAfterExchange();
    // UpdateNeedItem, UpdateExchangeItem, UpdateExchangeInfo, UpdateBtnState.
    void RefreshUI();
    void UpdateNeedItem();
    void UpdateExchangeItem();
    void UpdateExchangeInfo();
    void UpdateBtnState();
    // The slots in use: unCompleteSize + the must-have entries, at most 10.
    int32_t SlotsInUse() const;
    // Puts an item of the backpack in (the drop's body): 1 taken, 0 refused.
    int32_t PutItem(uint32_t itemId, int32_t backpackSlot, int32_t slotUnderCursor);
    void TakeOut(int32_t slot);
    void OnExchange();
    static void OnConfirmExchange(void* owner, int32_t answer, uint16_t tag, void* data, int32_t size);
    // The request of the chosen exchange; false without an exchange or NPC.
    bool BuildRequest(SExchangeRequest& request) const;
    // The talking NPC's number (0 is a number like any other), or -1 while
    // no NPC is talked to.
    static int32_t TalkingNpc();

    KComboBox* m_pGroupCombo = nullptr;
    KComboBox* m_pExchangeCombo = nullptr;
    std::array<KWindowBase*, kSlots> m_apSlotIcons{};
    KButtonBase* m_pExchangeButton = nullptr;
    std::array<KWindowBase*, 5> m_apRewards{};
    KOrvanTipReferenceData m_TipData;
    KRichEditorBase* m_pInfoText = nullptr;
    KScrollBarBase* m_pScrollBar = nullptr;
    KWindowBase* m_pUsableFrame = nullptr;
    KWindowBase* m_pUnusedFrame = nullptr;
    std::array<SSlot, kSlots> m_aSlots{};
    std::array<std::vector<SSource>, kSlots> m_aSources;
    int32_t m_nFillingSlot = -1;
    const std::vector<const SEXCHANGEITEMATTR*>* m_pList = nullptr;
    std::vector<int32_t> m_vecGroupIDs;
    std::vector<uint32_t> m_vecExchangeIndexes;
    int32_t m_nChosenGroup = -1;
    int32_t m_nChosenExchange = -1;  // index into m_vecExchangeIndexes
    std::vector<KBasicString> m_vecInfoLines;
};
