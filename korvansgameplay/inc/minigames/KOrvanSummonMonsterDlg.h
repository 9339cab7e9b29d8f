#pragma once
// KOrvanSummonMonsterDlg (dialog 2077): up to three buttons that use the
// monster book's collected monsters: turn into one (33/12), call one (33/13
// mode 0) or call one to fight (mode 1). The buttons shown follow the
// player's book level. Each opens a pop-up menu at the mouse: the turn
// button's first menu lists the last five monsters turned into, and every
// first menu ends with the entry that opens the zone menu (every collected
// monster by zone). While the player is turned into a monster, the turn
// button asks to turn back instead.
//
// The monsters come from the book's zone pages (dialog 2053); the server's
// answers reach the window through the book's handlers (main type 33):
// CommitSummonMonster and AddSummonMonsterData after a turn,
// ClearSummonMonster after the turn back, RefreshButtonState after the key
// and book-level updates.
//
// Menus: a monster of zone z and index m is item z * 100 + m + 101, zone z's
// sub-menu (z + 1) * 100, the zone-menu entry 0. A monster index of 99 or
// more would share its id with the next zone and stays out; a menu that is
// full (256 records) ends with a log line.
//
// Main thread only.
#include <cstdint>
#include <deque>

#include "base/OrvansDialogKinds_Minigames_SummonMonster.h"
#include "core/KBasicString.h"
#include "core/KColor.h"
#include "ui/KDialogBase.h"
#include "ui/KOrvanTipReferenceData.h"

class KButtonBase;
class KMenuItemData;
struct SMenuItem;

class KOrvanSummonMonsterDlg : public KDialogBase {
    DECLARE_KRUNTIME_CLASS(KOrvanSummonMonsterDlg)
public:
    static constexpr uint16_t kKind = eDialog_SummonMonsterDlg;
    static constexpr int32_t kRecentTurns = 5;
    static constexpr int32_t kZoneMenuEntry = 0;
    static constexpr int32_t kMaxMonsterIndex = 98;  // ids stay inside their zone's hundred
    static constexpr int32_t kNameRoom = 130;
    static constexpr int32_t kMenuFontSize = 14;
    static constexpr float kMenuShowParam = 0.66f;

    struct SSummonMonster {
        int32_t nZone = -1;
        int32_t nMonster = -1;
        uint16_t wMonsterID = 0;
        bool operator==(const SSummonMonster& o) const {
            return nZone == o.nZone && nMonster == o.nMonster && wMonsterID == o.wMonsterID;
        }
    };

    static KOrvanSummonMonsterDlg* Find();

    void class_PropertiesSetup() override;
    void Destroy() override;
    void InitWindow() override;
    void RenderWindow(const KPoint& origin, int32_t mode) override;
    int OnShowWindow(int32_t shown) override;
    int OnCommand(uint32_t command, intptr_t param) override;
    int QueryTipData(KWindowBase* hovered, KFormattedTextData** data, int32_t* startMode, int32_t* direction,
                     int32_t index) override;
    uint16_t GetDialogKind() override { return kKind; }
    void OnCancel() override;

    void RefreshButtonState();
    // Builds both menus for the menu mode and opens the first at the mouse.
    // False (nothing opened) without the monster book.
    bool CreateMonsterPopMenu();
    void DestroyMonsterPopMenu();
    void OnTurnMob();
    void OnCallMob();
    void OnCallMobAndFight();
    void AddSummonMonsterData();
    void SetPendingSummonMonster(int32_t zone, int32_t monster, uint16_t monsterId) {
        m_Pending = SSummonMonster{zone, monster, monsterId};
    }
    void CommitSummonMonster() { m_Current = m_Pending; }
    void ClearSummonMonster() { m_Current = SSummonMonster{}; }
    // The monster turned into now (monster id 0: none).
    uint16_t GetCurrentTurnKey() const { return m_Current.wMonsterID; }

    // A menu item's text: the name, spaces up to 130 pixels at font size 14,
    // then the key count and " / 99"; never fewer than no spaces.
    static KBasicString MonsterItemText(const KBasicString& name, int32_t keys);
    // The item id of a monster and the zone of an id.
    static int32_t MonsterItemID(int32_t zone, int32_t monster) { return zone * 100 + monster + 101; }
    static int32_t ZoneOfItemID(int32_t id) { return id / 100 - 1; }

    SSummonMonster m_Current;
    KButtonBase* m_pCloseBtn = nullptr;
    KButtonBase* m_pTurnBtn = nullptr;
    KButtonBase* m_pCallBtn = nullptr;
    KButtonBase* m_pCallFightBtn = nullptr;
    int32_t m_nMenuMode = 0;  // 1 turn, 2 call, 3 call and fight
    SSummonMonster m_Pending;
    std::deque<SSummonMonster> m_dequeRecent;  // oldest first
    KMenuItemData* m_pFirstMenu = nullptr;
    KMenuItemData* m_pZoneMenu = nullptr;
    KOrvanTipReferenceData m_TipData;
    KBasicString m_strBackPic;

private:
    // One monster's item; false when the menu is full (logged).
    bool AddMonsterItem(KMenuItemData* menu, SMenuItem* parent, int32_t zone, int32_t monster, uint16_t monsterId,
                        const KBasicString& name, int32_t keys, const KColor& colour);
    void ClosePopupMenu();
};
