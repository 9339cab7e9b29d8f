#pragma once
// KOrvanAuctionHouseDlg: the auction house window (dialog 1284), a tabbed
// container of the browse page, the own-bids page and the own-auctions
// page. Only the server opens it (58/2) and closes it (the session end);
// Escape and cancel send the close request (58/3) and wait.
//
// Children by position: 0 the first browse page (every region but the
// English one), 1 the own-bids page, 2 the own-auctions page, 3 the second
// browse page (English region), 4 a spare window, 5-7 the browse, own-bids
// and own-auctions switch buttons.
//
// Main thread only.
#include <cstdint>

#include "ui/KDialogBase.h"
#include "base/OrvansDialogKinds_Trade_AuctionHouse.h"
#include "ui/KPropertyPage.h"

class KButtonBase;
class KManageAuctionsPage;
class KManageBidsPage;
class KViewAuctionsVirClass;

class KOrvanAuctionHouseDlg : public KDialogBase {
    DECLARE_KRUNTIME_CLASS(KOrvanAuctionHouseDlg)
public:
    static constexpr uint16_t kKind = eDialog_AuctionHouseDlg;
    static constexpr uint16_t kBackpackKind = 775;
    static constexpr uint16_t kGuardKeyKind = 267;

    void class_PropertiesSetup() override;
    uint16_t GetDialogKind() override { return kKind; }
    void InitWindow() override;
    void RenderWindow(const KPoint& origin, int32_t mode) override;
    int OnKey(uint8_t key) override;
    int OnShowWindow(int32_t shown) override;
    // The toolkit's cancel has no result: SendClose gives the send's.
    void OnCancel() override { SendClose(); }
    static KOrvanAuctionHouseDlg* Find();

    // The close request (58/3); the send's result.
    int SendClose();
    // The page whose data arrived redraws (the current one only).
    void Update();
    void SwitchToFirstPage();
    void SwitchToManageBidsPage();
    void ClearData();
    void RefreshSwitchBtnState();
    void OnSwitchViewAuctionsPage();
    void OnSwitchManageBidsPage();
    void OnSwitchManageAuctionsPage();
    // The browse page this region uses (the second one in the English
    // region), or null.
    KViewAuctionsVirClass* GetViewPage() const;

    KWindowBase* m_pSpare = nullptr;
    KButtonBase* m_pBtnView = nullptr;
    KButtonBase* m_pBtnBids = nullptr;
    KButtonBase* m_pBtnAuctions = nullptr;
    KPropertyPageManager m_PageManager;
    KViewAuctionsVirClass* m_pViewAuctionsPage = nullptr;
    KManageBidsPage* m_pManageBidsPage = nullptr;
    KManageAuctionsPage* m_pManageAuctionsPage = nullptr;
    KViewAuctionsVirClass* m_pViewAuctionsPage2 = nullptr;

private:
    void ShowPage(KPropertyPageBase* page, int32_t begin);
};
