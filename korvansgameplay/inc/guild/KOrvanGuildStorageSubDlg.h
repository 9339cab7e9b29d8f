#pragma once
// KOrvanGuildStorageSubDlgBase: a guild storage floor window. The guild
// storage window (KOrvanGuildStorageMainDlg, 0x80B) shows one floor inside
// itself; every floor 0-3 also has a window of its own, which the player
// pulls out by the floor's tab (KGuildStorageSwitchButton2) and leaves
// floating beside it. Closing it (or moving the storage window over it)
// puts the floor back inside.
//
// A floor window keeps no item data: it reads the guild manager's storage
// area (320 slots, floors of 80) and hands every change to the server
// through the guild manager or the storage window, which it looks up on
// every call (none: the call does nothing). Its children come from the
// layout by position:
//   0 close, 1 decoration, 2 discard (hidden), 3 sort (hidden), 4-83 the
//   icons (slot n at 49 + 39 (n mod 10), 84 + 39 (n div 10)), 84 the
//   overdue board, 85-87 the windows drawn over it.
// A layout with fewer children leaves the missing members null. What it
// shares with the storage's page windows is items/KOrvanStoragePageBase.h.
//
// While the floor's rent is overdue the window shows its items, its red
// rent line and the board, and refuses clicks, drags, drops, sort and
// discard.
//
// The four floor classes KOrvanGuildStorageSubDlg1 ... 4 differ only in
// their dialog kind (0x80C + floor); the layout gives each its floor by
// "SubID".
//
// Main thread only.
#include <array>
#include <cstdint>

#include "core/KBasicString.h"
#include "items/KOrvanStoragePageBase.h"
#include "ui/KTabButton.h"

class CItemAreaMain;
class KButtonBase;
class KItemPicture;
class KOrvanGuildStorageMainDlg;
struct SDragData;

class KOrvanGuildStorageSubDlgBase : public KOrvanStoragePageBase {
    DECLARE_KRUNTIME_CLASS(KOrvanGuildStorageSubDlgBase)
public:
    static constexpr int32_t kIconCount = 80;
    static constexpr int32_t kChildClose = 0, kChildDecoration = 1, kChildDiscard = 2, kChildSort = 3,
                             kChildFirstIcon = 4, kChildBoard = 84, kChildCount = 88;
    static constexpr uint16_t kFirstKind = 0x80C;
    // What an OnDrop does with a drag.
    enum EDropAction : int32_t {
        eDrop_Deposit = 0,  // a backpack item, drag mark clear
        eDrop_Move = 1,     // a guild storage item, drag mark clear
        eDrop_Refused = 2,  // result 0
        eDrop_Ignored = 3,  // taken, nothing done
        eDrop_Unknown = 4,  // taken, with a debug line
    };
    static EDropAction DropActionOf(uint16_t dragKind, uint8_t mark);

    // The rent line of a floor (page 0-3, shown as page + 1): not rented
    // T(2222) page T(2223); rented T(2225), the whole days left and T(2226)
    // when there are any, the hours beyond them and T(2227) when there are
    // any, T(2228) in place of both under one hour; overdue T(2224) page
    // T(2223). False for any other state (the text stays).
    static bool RentLine(int32_t page, int32_t rentState, uint32_t hoursLeft, KBasicString& text);

    void class_PropertiesSetup() override;
    uint16_t GetDialogKind() override { return 0xFF00; }
    void Init() override;
    void InitWindow() override;
    void RenderWindow(const KPoint& origin, int32_t mode) override;
    int AskDragDock(SDragData* data, KPoint* dock) override;
    int OnDrop(SDragData* data) override;
    void OnDropped(SDragData* data, const KPoint& point, int32_t result, int32_t cancelled) override;
    // The window-tree dump's texts: the rent line and the count.
    void GetDrawnTexts(KVector<KBasicString>& out) override;

    // ---- what the storage window asks ----
    void UpdateRentState() override;

    // 1 while the floor's items are on screen: the storage window exists and
    // is shown, and the floor stands alone or is the one it shows inside
    // (the rule the storage page windows share, IsPageOnScreen).
    int32_t IsPageInView() const { return IsPageOnScreen(); }
    bool IsOverdue() const;
    // "Rent Overdue" while the floor's rent is overdue (null: usable).
    const char16_t* Refusal() const override;
    static KOrvanGuildStorageMainDlg* MainDlg();
    static CItemAreaMain* Area();

    // ---- members ----
    std::array<KItemPicture*, kIconCount> m_pItemIcon{};
    KWindowBase* m_pDecoration = nullptr;
    KWindowBase* m_pForbidBoardChild[3] = {};

protected:
    const SRules& Rules() const override;
    KOrvanStorageWindowBase* Host() const override;
    CItemAreaMain* PageArea() const override { return Area(); }
    KItemPicture** Icons() override { return m_pItemIcon.data(); }
    bool SendSort() override;
    // The guild manager asks the player to confirm before anything is sent.
    void SendDrop(const CCompItemData& item, int32_t slot) override;
    void DrawIntoCache() override { DrawTexts(KPoint{0, 0}); }

private:
    // The icon under the cursor, or -1; a missing icon pointer ends the
    // search (-1, with *missing set when given).
    int32_t IconUnderCursor(bool* missing = nullptr) const;
    void DrawTexts(const KPoint& abs);
    void DrawBoard(const KPoint& abs);
};

#define KORVAN_GUILD_STORAGE_FLOOR_CLASS(Name, Kind)        \
    class Name : public KOrvanGuildStorageSubDlgBase {      \
        DECLARE_KRUNTIME_CLASS(Name)                        \
    public:                                                 \
        static constexpr uint16_t kKind = Kind;             \
        void class_PropertiesSetup() override;              \
        uint16_t GetDialogKind() override { return kKind; } \
    };

KORVAN_GUILD_STORAGE_FLOOR_CLASS(KOrvanGuildStorageSubDlg1, 0x80C)
KORVAN_GUILD_STORAGE_FLOOR_CLASS(KOrvanGuildStorageSubDlg2, 0x80D)
KORVAN_GUILD_STORAGE_FLOOR_CLASS(KOrvanGuildStorageSubDlg3, 0x80E)
KORVAN_GUILD_STORAGE_FLOOR_CLASS(KOrvanGuildStorageSubDlg4, 0x80F)

#undef KORVAN_GUILD_STORAGE_FLOOR_CLASS

// KGuildStorageSwitchButton2: a floor tab of the guild storage window
// (window kind 9). Its "Param" is the floor and "SubCmd" its sub-command
// ("StoragePageBtn", 19). Dragging the tab with the left button held pulls
// the floor out into its floor window, which follows the cursor until the
// button is let go (the floor window's OnLButtonUp ends the move). The
// last inside floor that can hold items stays inside.
class KGuildStorageSwitchButton2 : public KTabButton {
    DECLARE_KRUNTIME_CLASS(KGuildStorageSwitchButton2)
public:
    // The floor window's top-left corner relative to the cursor.
    static constexpr int32_t kPullDX = -28;
    static constexpr int32_t kPullDY = -27;

    void class_PropertiesSetup() override;
    int32_t GetWindowKind() override { return eWindowKind_PageSwitchButton; }
    int XMLSetProperties(TiXmlElement* element) override;
    int OnMouseMove(const KPoint& origin, const KPoint& cursor, int32_t dx, int32_t dy) override;
    int32_t GetPage() const { return m_nParam; }
};
