#pragma once
// The monster book (dialog 2053, KOrvanMonsterCollectBookDlg). Thirty zone
// pages (KOrvanMCollectBookZonePage, children 1-30 of the book's layout);
// each page holds its monsters (a node per monster, in tree order: the
// groups in the order their type first occurs in the zone's table, the
// monsters of a group in file order) with the collection state and key
// count the server sends (main type 33), and shows them as the rows of its
// tree (KMobCollectTreeCtrl, the page's first child), one CMobCollectTreeNode
// a row. The page's nodes are the book's state; the rows take their caption,
// colours and mark from them whenever a state is set. The book registers
// itself in s_pBook while it exists.
//
// Children of the book, by position: 0 the back (not taken); 1-30 the zone
// pages; 31 the monster panel; with the title tab (ENABLEDELMCBENTITLETAB
// off) 32 the title page and 33 its second window; then the monster tab,
// the title tab (title tab only), the previous and next zone buttons and
// the two caption labels. A shorter layout leaves the rest empty.
//
// The mission conditions read the legacy completion members of a page
// (m_bZoneCollected, m_vecCollectedTypes, m_vecCollected) through the book's
// CheckMonsterCollectFlag* operations; the book's messages use the page's
// own walks over the nodes (CheckTreeNodeByZone, CheckTreeNodeByType).
//
// Main thread only.
#include <array>
#include <cstdint>
#include <vector>

#include "core/KBasicString.h"
#include "minigames/KOrvanMCollectBookMonsterInfo.h"
#include "ui/KDialogBase.h"
#include "ui/KTreeCtrl.h"

class CU16TableReader;
class KButtonBase;
class KLabel;
class KOrvanMCollectBookZonePage;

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

// One row of a zone page's tree: a group row (group type 0, monster -1) or
// a monster row with the three captions of its states.
class CMobCollectTreeNode : public CTreeNode {
public:
    // The caption at (x + 16, y + 2); the collected mark; the caption again
    // in red while the player is turned into this row's monster.
    void RenderNormal(int32_t xOffset) override;
    // The same in the hover colour; the turned row's tip (UI string 6170).
    void RenderHover(int32_t xOffset) override;
    // "BOOK.BOOK015" over the row (8 wider without the collected mark).
    void RenderSelected(int32_t xOffset) override;

    int32_t m_nGroupType = 0;      // 1-5 monster rows, 0 group rows
    int32_t m_nMonsterIndex = -1;  // serial - 1; -1 group rows
    uint16_t m_wNpcID = 0;
    int32_t m_nState = 0;
    int32_t m_nKeys = 0;
    KBasicString m_strCaption0, m_strCaption12, m_strCaption3;
    int32_t m_bCollectedMark = 0;
    int32_t m_nItemID = 0;
    uint16_t m_wTurnValue = 0;

private:
    void RenderRow(int32_t indent, const KColor& colour, bool hover);
};

// The tree of a zone page (layout class "KMobCollectTreeCtrl").
class KMobCollectTreeCtrl : public KTreeCtrl {
    DECLARE_KRUNTIME_CLASS(KMobCollectTreeCtrl)
public:
    void class_PropertiesSetup() override;
    // The base click (a group opens or closes, a monster row is selected),
    // then a monster row becomes its page's current node and 33/3 asks for
    // it; a group row sends nothing.
    int OnClickNode(CTreeNode* node, const KPoint& point) override;
    // The first monster row of the first group, or null.
    CMobCollectTreeNode* GetFirstNode() const;
    // The monster row of that index, or null.
    CMobCollectTreeNode* FindRow(int32_t monster) const;
    // The frame flag the page's UI events set and clear.
    void SetFrame(int32_t on) { m_bShowFrame = on; }
    // The rows and the frame take the tree's alpha level, then the tree's
    // drawing; then, while the frame flag is set, a one-pixel outline of the
    // tree's rectangle in the frame colour.
    void RenderWindow(const KPoint& origin, int32_t mode) override;
    // Every row's normal and hover colours and the frame colour take this
    // alpha (their red, green and blue stay).
    void ApplyRowAlpha(uint8_t alpha);

    int32_t m_bTypeComplete = 1;
    int32_t m_bZoneComplete = 1;
    int32_t m_bShowFrame = 0;
    KColor m_FrameColor{255, 0x60, 0x67, 0x20};
    // Escape (and key 20) reach the book from the focused tree.
    int OnKey(uint8_t key) override;
    KBasicString m_strGroupOpenPic, m_strGroupClosedPic;

private:
    KVector<KVector3> m_vecFramePoints;
};

class KOrvanMCollectBookZonePage : public KWindowBase {
    DECLARE_KRUNTIME_CLASS(KOrvanMCollectBookZonePage)
public:
    void class_PropertiesSetup() override;
    // The window's attributes, then "ZoneIndex".
    int XMLSetProperties(TiXmlElement* element) override;
    // The first child becomes the tree.
    void InitWindow() override;
    void RenderWindow(const KPoint& origin, int32_t mode) override;
    // Event 2 clears and event 3 sets the tree's frame.
    void OnGameUIEvent(int32_t event) override;
    KMobCollectTreeCtrl* GetTree() const { return m_pTree; }
    // The tree row of a monster (null without a tree or row).
    CMobCollectTreeNode* Row(int32_t monster) const;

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
    // The tree window's alpha level (the page's, the book's and the
    // interface's fade with its own); 255 without a tree.
    uint8_t TreeAlpha() const;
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
    // The tree's first node (KMobCollectTreeCtrl::GetFirstNode, the first
    // monster of the first group) becomes the current node and, when there
    // is one, the tree's selected node; none without a tree or with an
    // empty first group.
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
    std::vector<int32_t> m_vecGroupTypes;  // the group nodes, in order
    std::vector<KBasicString> m_vecGroupCaptions;
    std::vector<SNode> m_vecNodes;
    bool m_bZoneCollected = false;
    std::vector<int32_t> m_vecCollectedTypes;                    // 0-based types
    std::vector<std::pair<int32_t, int32_t>> m_vecCollected;     // (type, index), 0-based

private:
    // The walks behind UpdateTreeAll, UpdateTree and UpdateTreeFlagAndKey:
    // every node from the bitmap; the first node of the index; every node's
    // flag and key.
    int32_t UpdateTreeRecursive(const uint8_t* bitmap, size_t size);
    bool UpdateTreeNode(int32_t monster, int32_t state, int32_t keys);
    void UpdateTreeNodeFlagAndKey(const std::array<uint8_t, kFlagEntries>& flags,
                                  const std::array<uint8_t, kFlagEntries>& keys);
    void SetState(SNode& node, int32_t state) const;
    // The node's row takes the node's state, caption, colours and mark.
    void SyncRow(const SNode& node) const;
    void SelectRow(const SNode* node) const;
    void BuildTreeRows();
    SNode* Node(int32_t monster);
    const SNode* m_pFound = nullptr;
    SNode* m_pCurrent = nullptr;
    KMobCollectTreeCtrl* m_pTree = nullptr;
};

class KOrvanMonsterCollectBookDlg : public KDialogBase {
    DECLARE_KRUNTIME_CLASS(KOrvanMonsterCollectBookDlg)
public:
    static const uint16_t kKind;  // eDialog_MonsterCollectBookDlg, defined in its source
    static constexpr int32_t kDialogKind = 2053;
    static constexpr int32_t kZonePages = 30;
    // The open book, or null.
    static KOrvanMonsterCollectBookDlg* s_pBook;

    KOrvanMonsterCollectBookDlg() = default;

    void class_PropertiesSetup() override;
    // The dialog's own set-up, then no zone page yet.
    void Init() override;
    uint16_t GetDialogKind() override { return kKind; }
    // Takes the children by position, loads the zone tables and selects the
    // first monster of zone 0; the book becomes s_pBook.
    void InitWindow() override;
    void Destroy() override;
    // The back picture, "BOOK.BOOK020" above book level 0 and the children
    // (cached), then the title at (70, 465).
    void RenderWindow(const KPoint& origin, int32_t mode) override;
    using KDialogBase::TickWindow;
    void TickWindow(KViewport* viewport, double elapsed) override;
    int OnShowWindow(int32_t shown) override;
    void OnCancel() override;
    int OnDirtyNotify() override;
    void OnGameUIEvent(int32_t event) override;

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
    // Mode 0 shows the zone's page (a zone above 29 hides every page); mode
    // 1 the title page (title tab only).
    void RefreshShowPage(int32_t mode, int32_t zone);
    // Previous and next buttons by the zone: state 0 or 2 (disabled).
    void RefreshButtonState();
    // Kind 0 "UIEM02.D004" at (550, 242), kind 1 "UIEM02.D006" at (550, 360)
    // of the book; other kinds nothing.
    void SpawnEffect(int32_t kind);
    // Paging: the neighbouring zone is asked for (33/1, then 33/3 for its
    // first monster); its button stays disabled until the page arrives. The
    // next zone must lie below MOBCOLLECTMAXZONE and the opened zone count.
    void OnPrevPage();
    void OnNextPage();
    // The monster tab: with no zone opened every page is hidden; otherwise,
    // at most once per half second (TickWindow), zone 0 and the panel's
    // monster are asked for.
    void OnSwitchMonsterPage();
    void OnSwitchEnTitlePage();
    // The tabs by the player's game-function flags and ENABLEENTITLE.
    void UpdateFunFlagUI();
    // The tab pacing clock: elapsed seconds since the last tick.
    void TickPacing(double elapsed);
    // Shown: the opening sound, the tabs, the panel's turn buttons, and
    // with ENABLECHINAMOBCOLLECT on the first showing since the main screen
    // was built opens the summon window (2077) at the book's right edge.
    // Hidden with ENABLEMCBZONERECORD off: the book returns to zone 0.
    void OnShowBook(bool shown);
    // The calculator's OK of the panel's key withdrawal (owner the book):
    // 33/5 with the panel's zone and monster and the count's low byte; a
    // count of 0, a short answer or a panel without a monster send nothing.
    static void OnCalcOKCallBack(void* owner, const void* data, int32_t size);
    // UI string 6559, a space and the zone number (zone index + 1).
    void RebuildTitle();
    // The title tab (ENABLEDELMCBENTITLETAB off).
    static bool TitleTabEnabled();
    // The player is turned into the monster of that turn-into value (not 0).
    bool IsTurnedInto(uint16_t turnValue) const;
    // The monster panel (the book's layout child), or null.
    KOrvanMCollectBookMonsterInfo* GetMonsterInfo() { return m_pPanel; }

    std::array<KOrvanMCollectBookZonePage*, kZonePages> m_aPages{};
    std::array<std::vector<SMonsterCollectType>, kZonePages> m_aGroups;
    KOrvanMCollectBookMonsterInfo* m_pPanel = nullptr;  // a child, not owned
    // The title page and its information panel (the book's layout
    // children), or null; the page is shown while m_bEntitlePageShown.
    class KOrvanMCollectBookEntitlePage* m_pEntitlePage = nullptr;
    class KOrvanMCollectBookEntitleInfo* m_pEntitleInfo = nullptr;
    bool m_bEntitlePageShown = false;
    // The boss titles changed: the shown book's shown title page updates (18).
    static void RefreshEntitlePage();
    KButtonBase* m_pMonsterTab = nullptr;
    KButtonBase* m_pTitleTab = nullptr;
    KButtonBase* m_pPrevButton = nullptr;
    KButtonBase* m_pNextButton = nullptr;
    KLabel* m_apLabel[2] = {};
    KBasicString m_astrLabel[2];
    int32_t m_nZone = 0;
    int32_t m_nPrevState = 0, m_nNextState = 0;
    int32_t m_nRedraws = 0;
    std::vector<int32_t> m_vecEffects;  // book effects played, in order
    void* m_pEffect = nullptr;          // the last spawned effect
    KBasicString m_strTitle;
    double m_dSwitchTime = 0.0;
    bool m_bSwitchAllowed = true;
    int32_t m_bFirstShow = 0;  // set as the main screen builds the book

private:
    void ApplyButtonStates();
};
