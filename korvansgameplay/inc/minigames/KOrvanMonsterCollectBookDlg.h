#pragma once
// The monster book (dialog 2053). Thirty zone pages; each page holds its
// monsters (a node per monster, in tree order: the groups in the order their
// type first occurs in the zone's table, the monsters of a group in file
// order) with the collection state and key count the server sends (main
// type 33). The book holds the detail panel's state and the window state the
// book's messages change (shown, zone, buttons, effects); its drawing and
// layout come with the book's window. The book registers itself in s_pBook
// while it exists.
//
// The mission conditions read the legacy completion members of a page
// (m_bZoneCollected, m_vecCollectedTypes, m_vecCollected) through the book's
// CheckMonsterCollectFlag* operations; the book's messages use the page's
// own walks over the nodes (CheckTreeNodeByZone, CheckTreeNodeByType).
#include <array>
#include <cstdint>
#include <vector>

#include "core/KBasicString.h"
#include "minigames/KOrvanMCollectBookMonsterInfo.h"

class CU16TableReader;

// One row of a zone's table.
struct SMonsterCollectData {
    int32_t nSerial = 0;
    int32_t nType = 0;
    KBasicString strLabel;
    uint16_t wNpcID = 0;
    int32_t nItemID = 0;
    uint16_t wTurnValue = 0;
};

// One group of a zone: its type and its rows in file order.
struct SMonsterCollectType {
    int32_t nType = 0;
    std::vector<SMonsterCollectData> vecRows;
};

class KOrvanMCollectBookZonePage {
public:
    static constexpr int32_t kFlagEntries = 64;  // monsters per zone in 33/9
    struct SNode {
        int32_t nMonster = 0;     // serial - 1
        int32_t nRegistered = 0;  // key count
        int32_t nNpcID = 0;       // the NPC the monster is
        int32_t nType = 0;        // group type 1-5
        int32_t nState = 0;       // 0-3; 3 collected (any value is stored)
        int32_t nItemID = 0;
        uint16_t wTurnValue = 0;
        int32_t bCollectedMark = 0;  // state 3 shown
        // The row's captions: state 0, states 1 and 2, state 3 (collected).
        KBasicString strCaption0{}, strCaption12{}, strCaption3{};
        KBasicString strCaption{};  // the caption of the state last set
        uint32_t dwNormalColour = 0xFF000000u, dwHoverColour = 0xFF606720u;  // ARGB
    };
    // Row colours (ARGB, alpha from the tree's alpha level).
    static constexpr uint32_t kHoverRgb = 0x606720u;
    static uint32_t StateColour(int32_t state, uint8_t alpha);
    // Builds the nodes from the zone's groups: a group type outside 1-5 ends
    // the zone's tree at that group; a monster whose NPC record is missing
    // gets no node. Returns the node count.
    int32_t AddMonsterInfoFromTable(const std::vector<SMonsterCollectType>& groups);

    // The found node becomes the monster's node (or none): true when found.
    bool FindTreeNode(int32_t monster);
    const SNode* GetFoundNode() const { return m_pFound; }
    // The node last clicked, set by the server or selected first.
    SNode* GetCurrentNode() const { return m_pCurrent; }
    void SetCurrentNode(SNode* node) { m_pCurrent = node; }
    // The first monster of the first group becomes the current node.
    SNode* SetFirstNodeSelected();

    // 33/2: two bits per monster index, least significant bit first; a node
    // whose bit pair lies beyond the bitmap keeps its state. Returns the
    // number of nodes left as they were.
    int32_t UpdateTreeAll(const uint8_t* bitmap, size_t size);
    // 33/6: one node's state and key count; it becomes the current node.
    // False (nothing changed) when no node has the index.
    bool UpdateTree(int32_t type, int32_t monster, int32_t state, int32_t keys);
    // 33/9: state 3 or 0 and key count per monster index 0-63; nodes of a
    // higher index keep their state.
    void UpdateTreeFlagAndKey(const std::array<uint8_t, kFlagEntries>& flags,
                              const std::array<uint8_t, kFlagEntries>& keys);
    // Completion walks: 1 when every monster node (of the type) is in state 3.
    int32_t CheckTreeNodeByZone() const;
    int32_t CheckTreeNodeByType(int32_t type) const;
    // Sends 33/3 with the page's zone and the monster.
    void C2SViewMonsterInfo(int32_t monster) const;
    // A click on a monster row: it becomes the current node and 33/3 asks for
    // it. False (nothing sent) when no node has the index.
    bool OnClickNode(int32_t monster);
    // The group rows' captions (strings 17406-17410 by type), in order.
    const std::vector<KBasicString>& GetGroupCaptions() const { return m_vecGroupCaptions; }

    // The state a bitmap gives a monster index: 0-3, or -1 beyond the bitmap.
    static int32_t BitmapState(const uint8_t* bitmap, size_t size, int32_t monster);

    int32_t m_nZoneIndex = -1;
    bool m_bShown = false;
    std::vector<int32_t> m_vecGroupTypes;  // the group nodes, in order
    std::vector<KBasicString> m_vecGroupCaptions;
    uint8_t m_byAlpha = 255;  // the tree's alpha level
    std::vector<SNode> m_vecNodes;
    bool m_bZoneCollected = false;
    std::vector<int32_t> m_vecCollectedTypes;                    // 0-based types
    std::vector<std::pair<int32_t, int32_t>> m_vecCollected;     // (type, index), 0-based

private:
    void SetState(SNode& node, int32_t state) const;
    SNode* Node(int32_t monster);
    const SNode* m_pFound = nullptr;
    SNode* m_pCurrent = nullptr;
};

class KOrvanMonsterCollectBookDlg {
public:
    static constexpr int32_t kDialogKind = 2053;
    static constexpr int32_t kZonePages = 30;
    // The open book, or null.
    static KOrvanMonsterCollectBookDlg* s_pBook;

    KOrvanMonsterCollectBookDlg();

    // The page 0-29, or null.
    KOrvanMCollectBookZonePage* GetZonePage(int32_t page);
    // Collection states of a page: the whole zone, a type, one monster.
    int32_t CheckMonsterCollectFlagByZone(int32_t page) const;
    int32_t CheckMonsterCollectFlagByType(int32_t page, int32_t type) const;
    int32_t CheckMonsterCollectFlag(int32_t page, int32_t type, int32_t index) const;

    // Reads the 30 zone tables (the region form first while the region
    // switch is set) and builds the pages. 0, or -1 at the first zone that
    // fails (its log line written); the zones before it keep their nodes.
    int32_t LoadMonsterTable();
    // One zone's table from an open reader into groups: 0, or -1 (a row of
    // the wrong column count, a serial that does not increase: logged).
    static int32_t ReadZoneTable(CU16TableReader& table, int32_t zone, std::vector<SMonsterCollectType>& groups);

    // The zone and monster the state window's book button asks for: with
    // ENABLEMCBZONERECORD on, the open book's zone (below MOBCOLLECTMAXZONE)
    // and its page's current node; otherwise the first node of zone 0 is
    // selected and zone 0, monster 0 asked for.
    static void ButtonRequest(uint8_t& zone, uint8_t& monster);
    // Mode 0 shows the zone's page (a zone above 29 hides every page).
    void RefreshShowPage(int32_t mode, int32_t zone);
    // Previous and next buttons by the zone: state 0 or 2 (disabled).
    void RefreshButtonState();
    void SpawnEffect(int32_t kind) { m_vecEffects.push_back(kind); }
    // Paging: the neighbouring zone is asked for (33/1, then 33/3 for its
    // first monster); its button stays disabled until the page arrives. The
    // next zone must lie below MOBCOLLECTMAXZONE and the opened zone count.
    void OnPrevPage();
    void OnNextPage();
    // The monster tab: with no zone opened every page is hidden; otherwise,
    // at most once per half second (TickWindow), zone 0 and the panel's
    // monster are asked for.
    void OnSwitchMonsterPage();
    // The tab pacing clock: elapsed seconds since the last tick.
    void TickWindow(double elapsed);
    // Hidden with ENABLEMCBZONERECORD off: the book returns to zone 0.
    void OnShowWindow(bool shown);
    void OnCancel() { OnShowWindow(m_bShown = false); }
    // UI string 6559, a space and the zone number (zone index + 1).
    void RebuildTitle();
    void ShowWindow(uint32_t flags) { m_bShown = true, m_dwShowFlags = flags; }
    bool IsHidden() const { return !m_bShown; }
    void OnDirtyNotify() { ++m_nRedraws; }
    // The monster panel (the book's layout child), or null.
    KOrvanMCollectBookMonsterInfo* GetMonsterInfo() { return m_pPanel; }
    // The calculator's OK of the panel's key withdrawal: 33/5 with the
    // panel's zone and monster and the count (8 bits), nothing for 0.
    static void OnCalcOKCallBack(void* owner, const void* data, int32_t size);

    std::array<KOrvanMCollectBookZonePage, kZonePages> m_aPages;
    std::array<std::vector<SMonsterCollectType>, kZonePages> m_aGroups;
    KOrvanMCollectBookMonsterInfo* m_pPanel = nullptr;  // not owned
    // The title page and its information panel (the book's layout
    // children), or null; the page is shown while m_bEntitlePageShown.
    class KOrvanMCollectBookEntitlePage* m_pEntitlePage = nullptr;
    class KOrvanMCollectBookEntitleInfo* m_pEntitleInfo = nullptr;
    bool m_bEntitlePageShown = false;
    // The boss titles changed: the shown book's shown title page updates (18).
    static void RefreshEntitlePage();
    int32_t m_nZone = 0;
    bool m_bShown = false;
    uint32_t m_dwShowFlags = 0;
    int32_t m_nPrevState = 0, m_nNextState = 0;
    int32_t m_nRedraws = 0;
    std::vector<int32_t> m_vecEffects;  // book effects played, in order
    KBasicString m_strTitle;
    double m_dSwitchTime = 0.0;
    bool m_bSwitchAllowed = true;
};
