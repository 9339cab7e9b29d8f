#pragma once
// KOrvanSurviveTicketSelectDlg: the ticket an activity asks for before the
// player joins it (dialog kind 2076). The activity board lists the ticket
// items the chosen activity accepts (AddAcceptableItem) and shows the
// window; the player puts one of them from the backpack into the single
// slot and confirms; OK keeps the chosen ticket (m_byTicketIndex,
// m_dwTicketItemID) and hands over to CActivityManager::ConfirmJoinActivity
// (ConfirmJoinGuildActivity for a join of the guild-battle page), whose join
// request carries it.
//
// The accepted ids belong to one join: hiding the window empties them, so a
// ticket of an earlier activity is never taken for a later one.
//
// Layout children by position: 0 first child, 1 the OK button, 2 third
// child, 3 the slot anchor (as the put-an-item-in base takes them), 4 the
// description view, 5 a window kept without behaviour, 6 the description's
// scroll bar.
//
// Main thread only.
#include <cstdint>
#include <vector>

#include "items/KOrvanInputItemBaseDlg.h"

class KRichEditorBase;
class KScrollBarBase;

class KOrvanSurviveTicketSelectDlg : public KOrvanInputItemBaseDlg {
    DECLARE_KRUNTIME_CLASS(KOrvanSurviveTicketSelectDlg)
public:
    static constexpr uint16_t kKind = 2076;
    static constexpr int32_t kHeadingText = 6784;   // UI text above the list
    static constexpr int32_t kVisibleLines = 7;     // lines the description shows
    static constexpr uint32_t kWheelEvent = 13;

    static KOrvanSurviveTicketSelectDlg* Find();

    void class_PropertiesSetup() override;
    void InitWindow() override;
    int OnShowWindow(int32_t shown) override;
    void OnScrollBarNotify(int32_t position, KWindowBase* sender) override;
    using KOrvanInputItemBaseDlg::OnScrollBarNotify;
    int OnCommand(uint32_t command, intptr_t param) override;
    uint16_t GetDialogKind() override { return kKind; }
    void OnOK() override;
    void OnCancel() override;
    // 1 when the dropped item's id is accepted, else 0 (the base refuses it).
    int32_t CheckCorrectItem(SDragData* data) override;
    // One ticket is put in as it lies in the backpack: no count is asked and
    // the item stays in its place until the server takes it.
    int32_t IsCountInput() override { return 0; }
    int32_t IsTakeOutItem() override { return 0; }

    // Appends the id unless it is listed already; id 0 names no item.
    void AddAcceptableItem(uint32_t itemId);
    // The description: heading 6784 in green, then "name X 1" in white for
    // every accepted id the item table knows; the bar back to the top.
    void UpdateItemInfo();
    const std::vector<uint32_t>& GetAcceptItems() const { return m_vecAcceptItem; }

    KRichEditorBase* m_pDescription = nullptr;
    KWindowBase* m_pKeptWindow = nullptr;
    KScrollBarBase* m_pDescScroll = nullptr;
    std::vector<uint32_t> m_vecAcceptItem;
    const SInputItemSlot* m_pTicketSlot = nullptr;  // the base's slot 0
    uint8_t m_byTicketIndex = 0;
    uint32_t m_dwTicketItemID = 0;
    // Set when the activity board's guild-battle page opened the window:
    // OK then goes on with that page's join (ConfirmJoinGuildActivity), else
    // with today's. Hiding the window clears it with the accepted ids.
    int32_t m_bGuildJoin = 0;
};
