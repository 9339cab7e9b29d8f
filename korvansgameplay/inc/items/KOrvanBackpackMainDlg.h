#pragma once
// KOrvanBackpackMainDlg: the backpack window (dialog kind 0x307).
//
// The least form: what the put-an-item-in dialogs and the context menus ask
// of it. It keeps the amounts of its items that another dialog has taken
// (shown as taken; the items stay in the backpack), whether a dialog is
// attached beside it, and the item actions the context menu asks for. The
// actions' own confirmations and messages come with the backpack's
// feature: until then each asked action is recorded in m_vecActions.
//
// Main thread only.
#include <array>
#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include "base/OrvansDialogKinds_Items.h"
#include "ui/KDialogBase.h"

class KAcceleratePicture;
class KButtonBase;
class KOrvanBackpackSubDlgBase;
class KPlayerBase;

class KOrvanBackpackMainDlg : public KDialogBase {
    DECLARE_KRUNTIME_CLASS(KOrvanBackpackMainDlg)
public:
    static constexpr uint16_t kKind = eDialog_BackpackMainDlg;

    void class_PropertiesSetup() override;
    uint16_t GetDialogKind() override { return kKind; }

    // 1 attaches a dialog beside the backpack, 0 detaches it.
    void SetAttachDialog(int32_t attach) { m_bAttachDialog = attach; }
    int32_t IsAttachDialog() const { return m_bAttachDialog; }
    // Adds a signed delta to the amount of an item (id at a backpack index)
    // shown as taken; an amount that falls to 0 or below is forgotten.
    void SetDragCount(uint32_t itemId, int32_t backpackIndex, int32_t delta);
    int32_t GetDragCount(uint32_t itemId, int32_t backpackIndex) const;
    void ClearDragCount() { m_mapDragCount.clear(); }

    // ---- item actions of the context menu (global backpack index) ----
    enum EAction : int32_t {
        eAction_Use = 1,
        eAction_Drop = 2,
        eAction_CutAsk = 3,      // asks the amount in the calculate window
        eAction_CutRequest = 4,  // the item-function request at once
        eAction_Crystalize = 5,
        eAction_UseEmptyExpKey = 6,
        eAction_Sell2Npc = 7,
    };
    struct SAction {
        int32_t nAction = 0;
        int32_t nIndex = 0;
        bool operator==(const SAction&) const = default;
    };
    void OnUsingItem4Real(int32_t index) { Record(eAction_Use, index); }
    void OnDropItem4Real(int32_t index) { Record(eAction_Drop, index); }
    // form 0 asks the amount, form 1 sends the item-function request.
    void OnCutItem4Real(int32_t index, int32_t form) { Record(form ? eAction_CutRequest : eAction_CutAsk, index); }
    void OnCrystalize4Real(int32_t index) { Record(eAction_Crystalize, index); }
    void OnUseEmptyExpKey4Real(int32_t index) { Record(eAction_UseEmptyExpKey, index); }
    void OnSell2Npc4Real(int32_t index) { Record(eAction_Sell2Npc, index); }

    // ---- the input window's answers (KOrvanBackpackMainDlg_InputCallBacks.cpp) ----
    // Class functions: the pop-up input window calls them with its
    // SPopupCallbackData. 50/4's name of the player to warp to: 34/1 (a
    // name of at most 16 characters); an empty name shows string 4513 and
    // the player's own name the text of warp result 25; nothing is sent then.
    static void WarpToActorCallBack(void* owner, const void* data, int32_t size);
    // 50/16's key-pad code for the remembered item-function item: 50/6 with
    // its backpack slot, item id and the code (17 bytes). An empty code
    // shows string 18938; an empty slot sends nothing.
    static void OnItemKeyPadCallBack(void* owner, const void* data, int32_t size);
    static constexpr int32_t kKeyPadCodeBytes = 17;

    // ---- the item waiting for its confirmation box (a drop: the use part
    // holds slot, count, 0 and the item id) and the page shown ----
    struct SConfirmItemInfo {
        uint8_t byUseSlot = 0;
        uint8_t byUseCount = 0;
        uint8_t byUseExtra = 0;
        uint32_t dwUseItemID = 0;
        bool operator==(const SConfirmItemInfo&) const = default;
    };
    void SetConfirmItemInfo(const SConfirmItemInfo& info) { m_sConfirmItemInfo = info; }
    const SConfirmItemInfo& GetConfirmItemInfo() const { return m_sConfirmItemInfo; }
    int32_t GetCurrentPage() const { return m_nCurrentPage; }
    SConfirmItemInfo m_sConfirmItemInfo;
    int32_t m_nCurrentPage = 0;

    int32_t m_bAttachDialog = 0;
    std::map<std::pair<uint32_t, int32_t>, int32_t> m_mapDragCount;
    std::vector<SAction> m_vecActions;

    // ---- what the page windows ask of it (KOrvanBackpackMainDlg_Pages.cpp) ----
    static constexpr int32_t kTabCount = 8;
    static constexpr int32_t kSeparablePages = 8;
    // The page window of page 0 to 11 (kind 0x308 + page), or null.
    KOrvanBackpackSubDlgBase* GetItemSubDlg(int32_t page);
    // Pages 0 to 7; any other page is never separate (1, with a note for
    // IsInsidePage, ignored by SetInsidePage).
    int32_t IsInsidePage(int32_t page);
    void SetInsidePage(int32_t page, int32_t inside);
    // Docks a page: inside again, then tabs, docked pages and texts.
    void HideItemPage(int32_t page);
    // Docks every shown page window with a corner inside this window.
    void HideItemPage_MoveOverlap();
    // The first inside page, or -1.
    int32_t AutoGenerateSwitchPage();
    int32_t GetSelectRealIndex() const { return m_nSelectRealIndex; }
    void SetSelectRealIndex(int32_t index) { m_nSelectRealIndex = index; }
    // Refreshes the page windows' icons, selection and sort buttons.
    void UpdateBackPackBtn();
    // The sort and drop buttons of this window and of every page window.
    void SetSortBtnState(int32_t state);
    void SetDropBtnState(int32_t state);
    // The global index under the cursor among the icons of a page, 255 for
    // none.
    int32_t DecideDragItemTargetGrid(const KPoint& cursor, uint32_t itemId, int32_t page,
                                     KAcceleratePicture* const* icons, int32_t query);
    // The drag-target page highlighted while a drag hovers (-1 none).
    void SetDragTargetPage(int32_t flag, int32_t page);
    virtual void UpdateRenderString();
    virtual void RefreshSwitchPage(uint8_t page);
    virtual void RefreshDockPage();
    virtual int32_t GetInsideBoardCount();

    // ---- item-mall guide mode (KOrvanBackpackMainDlg_IBGuide.cpp) ----
    static constexpr double kIBGuidePauseSeconds = 5.0;
    virtual void RefreshSwitchPage_CN(uint8_t page);
    virtual void RefreshDockPage_CN();
    int32_t GetInsideBoardCount_CN();
    void ClickPackPageBtn_CN(int32_t page);
    void RenderForbidBoard_IBGuide(const KPoint& position, int32_t flag);
    void RenderForbidBoard_Normal(const KPoint& position);
    void RenderForbidBoard_CN(const KPoint& position, int32_t flag);
    // With ENABLEIBITEMGUIDEINFO on, starts the guide pause (5 seconds).
    void EnableSeparateIBGuideTime();
    // Advances the guide pause by the frame's time while shown.
    void TickWindow(KViewport* viewport, double elapsed) override;
    void OnLinkIBShop(const KPoint& origin, const KPoint& cursor, int32_t flag);
    // The guide function type of the guide button for the current page
    // (k = page, less IB when the page is not open; 2 <= k < 6 - IB gives
    // k + 13, else 21).
    static int32_t IBShopFuncType(int32_t currentPage, int32_t maxPage, int32_t ibPages);
    // The guide lock CItemFunctionManager asks: -1 no backpack window,
    // 1 paused, 0 free (and the pause starts).
    static int BackpackGuideLock();

    std::array<KButtonBase*, kTabCount> m_pSwitchBtn{};
    std::array<int32_t, kSeparablePages> m_bInsidePage{1, 1, 1, 1, 1, 1, 1, 1};
    int32_t m_nSelectRealIndex = -1;
    int32_t m_nDragTargetPage = -1;
    KButtonBase* m_pIBGuideButton = nullptr;
    KWindowBase* m_pForbidBoard = nullptr;
    int32_t m_nSortBtnState = 0;
    int32_t m_nDropBtnState = 2;
    int32_t m_bIBGuidePause = 0;
    double m_dIBGuideTime = 0.0;

private:
    void Record(int32_t action, int32_t index) { m_vecActions.push_back(SAction{action, index}); }
};
