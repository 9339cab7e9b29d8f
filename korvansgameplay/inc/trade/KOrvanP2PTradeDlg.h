#pragma once
// KOrvanP2PTradeDlg (dialog 1282): the window of a trade between two
// players: two columns of 16 item slots, a money amount and a pet for each
// side, the confirm, back, commit and cancel buttons and the count-down
// after the partner commits. It opens beside the backpack when the server
// starts a trade, sends every change as a request (KPlayerBase's 41/x
// senders) and shows only what the server sends back (SetMyItemInfo,
// SetOtherItemInfo). The steps live on the local player.
//
// Children in layout order: 0 own name, 1 partner name, 2 confirm, 3
// cancel, 4 money, 5 commit, 6 back, 7-8 pet pictures, 9 own pet name, 10
// partner pet name, 11 pet choose/remove, 12 pet view, 13-44 the slots in
// pairs (own k, partner k), 45 the count-down bar, 46 own lock, 47 partner
// lock, 48-49 gold pictures, 50-51 silver pictures.
//
// Main thread only.
#include <array>
#include <cstdint>
#include <vector>

#include "base/OrvansDialogKinds_Trade.h"
#include "core/KBasicString.h"
#include "items/CompItemData.h"
#include "trade/TradeMessages.h"
#include "ui/KDialogBase.h"
#include "ui/KOrvanTipReferenceData.h"

class KButtonBase;

class KOrvanP2PTradeDlg : public KDialogBase {
    DECLARE_KRUNTIME_CLASS(KOrvanP2PTradeDlg)
public:
    static constexpr uint16_t kKind = eDialog_P2PTradeDlg;
    static constexpr int32_t kSlots = 16;
    static constexpr int32_t kMoneyLimit = 2147483647;

    void class_PropertiesSetup() override;
    uint16_t GetDialogKind() override { return kKind; }
    // The dialog's set-up, then no slot windows (both sides' 16) until
    // InitWindow takes them from the layout.
    void Init() override;
    void InitWindow() override;
    void RenderWindow(const KPoint& origin, int32_t mode) override;
    int OnShowWindow(int32_t shown) override;
    int OnCommand(uint32_t command, intptr_t param) override;
    int AskDragData(int32_t element, SDragData* data) override;
    int AskDragDock(SDragData* data, KPoint* dock) override;
    int OnDrop(SDragData* data) override;
    void OnDropped(SDragData* data, const KPoint& point, int32_t result, int32_t cancelled) override;
    // Own slots (sub ids 0-15) describe the backpack item offered, partner
    // slots (16-31) the partner's item record with its maker name; the
    // second tip compares equipment with what the player wears.
    int QueryTipData(KWindowBase* hovered, KFormattedTextData** data, int32_t* startMode, int32_t* direction,
                     int32_t index) override;

    static KOrvanP2PTradeDlg* Find();
    // Result 0 of the trade: the left-column flag, partner name and id.
    void StartTrade(int32_t ownOnLeft, const KBasicString& partnerName, uint64_t partnerId);
    void SetMyItemInfo(const SPCTOPCTRADESELECT& record);
    void SetOtherItemInfo(const SPCTOPCTRADESELECT& record);
    void RefreshButtonState();
    void UpdateBackPackBtn();
    void CountDown(int32_t seconds);
    int32_t FindMyItemData(uint32_t itemId, int32_t slot) const;
    int GetP2PTradeOtherItem(int32_t link, CCompItemData** out);
    int32_t GetGoldType() const;
    void SetGoldType(int32_t kind);
    // Places the controls by the left-column flag.
    void PlaceControls();

    void OnItemConfirm();
    void OnCancelTrade();
    void OnCommit();
    void OnPrevPage();
    void OnBtn_TakeMoney();
    void OnPetSelect();
    void OnPetView();
    // The calculator's answers: the money offered, the count of a stack.
    static void OnTakeMoney(void* owner, const void* data, int32_t size);
    static void OnTakeCount(void* owner, const void* data, int32_t size);
    void TakeMoney(int32_t amount);
    void TakeCount(int32_t count);
    // A backpack slot offered: 1 (the calculator asked, or the one item sent).
    int32_t UsingCalcCount2Give(int32_t slot, uint32_t itemId);

    KWindowBase* m_pOwnName = nullptr;
    KWindowBase* m_pOtherName = nullptr;
    KButtonBase* m_pConfirmButton = nullptr;
    KButtonBase* m_pCancelButton = nullptr;
    KButtonBase* m_pMoneyButton = nullptr;
    KButtonBase* m_pCommitButton = nullptr;
    KButtonBase* m_pBackButton = nullptr;
    std::array<KWindowBase*, 2> m_apPetPictures{};
    KWindowBase* m_pOwnPetName = nullptr;
    KWindowBase* m_pOtherPetName = nullptr;
    KButtonBase* m_pPetButton = nullptr;
    KButtonBase* m_pPetViewButton = nullptr;
    std::array<KWindowBase*, kSlots> m_apOwnSlots{};
    std::array<KWindowBase*, kSlots> m_apOtherSlots{};
    KWindowBase* m_pTimeBar = nullptr;
    KWindowBase* m_pOwnLock = nullptr;
    KWindowBase* m_pOtherLock = nullptr;
    std::array<KWindowBase*, 4> m_apMoneyPictures{};

    KBasicString m_strOwnName, m_strOtherName;
    uint32_t m_unOwnMoney = 0, m_unOtherMoney = 0;
    KBasicString m_strOwnMoney = KBasicString(u"0"), m_strOtherMoney = KBasicString(u"0");
    std::vector<SPCTOPCTRADEITEM> m_vecOwnItems;
    std::vector<SPCTOPCTRADEITEM> m_vecOtherItems;
    std::vector<CCompItemData> m_vecOtherRecords;
    uint64_t m_qwOwnPetID = 0, m_qwOtherPetID = 0;
    KBasicString m_strOwnPetName, m_strOtherPetName;
    int32_t m_bOwnPetOffered = 0;
    uint64_t m_qwOtherID = 0;
    int32_t m_nGoldType = 2;
    int32_t m_bOwnOnLeft = 1;
    int32_t m_nCalcSlot = -1;
    uint32_t m_unCalcItemID = 0;
    int32_t m_nCountDown = 0;
    KOrvanTipReferenceData m_TipData, m_CompareTipData;
};
