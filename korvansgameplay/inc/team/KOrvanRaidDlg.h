#pragma once
// KOrvanRaidDlg: the raid window (dialog kind 1542): the raid's ten teams
// side by side, each a check box (which follows the team in the raid team
// panels, 1543) and a member list of five entries; two check boxes for the
// raid's member authorities. The raid lives in CRAIDManager; the window
// rebuilds its lists from it on its next drawing after a reload mark.
//
// A member entry dragged onto another team's list moves the member into an
// empty slot (23/5) or exchanges him with the slot's member (23/6); a right
// click on an entry opens the common player menu for him.
//
// Children: 0 the first child, 1-10 the team check boxes (command words
// (team << 8) | 23), 11-20 the member lists (KMemberList, "TeamIndex"),
// 21 and 22 the authority check boxes (command words 24 and 25).
//
// Main thread only.
#include <array>
#include <cstdint>

#include "core/KBasicString.h"
#include "ui/KDialogBase.h"

class KCheckBox;
class KMemberEntry;

// The member data an entry shows.
struct SRaidEntryData {
    uint64_t qwUID = 0;
    KBasicString strName;
    uint8_t byLevel = 0;
    uint8_t byCareer = 0;
    uint8_t byRace = 0;     // character type / 2
    uint8_t byStateA = 0;   // flag bit 3: grey texts and mark A
    uint8_t byStateB = 0;   // flag bit 2: mark B
};

class KMemberEntry : public KWindowBase {
    DECLARE_KRUNTIME_CLASS(KMemberEntry)
public:
    static constexpr int32_t kWindowKind = 14;
    void class_PropertiesSetup() override {}
    int32_t GetWindowKind() override { return kWindowKind; }
    void InitWindow() override;
    void RenderWindow(const KPoint& origin, int32_t mode) override;
    int OnLButtonDown(const KPoint&, const KPoint&) override { return 1; }
    int OnRButtonClick(const KPoint& origin, const KPoint& cursor) override;
    int OnMouseMove(const KPoint& origin, const KPoint& cursor, int32_t dx, int32_t dy) override;
    void OnLeaveWindow() override { m_bHover = 0; }
    void OnIntoWindow() override { m_bHover = 1; }
    int AskDragData(int32_t element, SDragData* data) override;
    void GetDrawnTexts(KVector<KBasicString>& out) override;

    void SetData(const SRaidEntryData& data);
    void Clear();
    int32_t TeamIndex() const { return (m_nEntryId >> 8) & 0xFF; }

    int32_t m_nLeader = 0;   // 0 none, 1 leader of its team, 2 raid leader
    int32_t m_nEntryId = 0;  // team << 8 | position
    SRaidEntryData m_Data;
    KBasicString m_strShownName;
    KColor m_NameColour{255, 255, 255, 255};
    KBasicString m_strCareer;
    int32_t m_bHover = 0;
    KBasicString m_strLevelPrefix;
    // Shared by every entry: the entry initialised last gives them.
    static KWindowBase* s_pPicA;
    static KWindowBase* s_pPicB;
    static KWindowBase* s_pRaidLeaderPic;
    static KWindowBase* s_pTeamLeaderPic;
    static KWindowBase* s_pHoverPic;
};

class KMemberList : public KWindowBase {
    DECLARE_KRUNTIME_CLASS(KMemberList)
public:
    static constexpr int32_t kEntries = 5;
    static constexpr int32_t kDockX = 16;
    static constexpr int32_t kDockY = 8;
    void class_PropertiesSetup() override {}
    // The window base's set-up, then no entry places until InitWindow
    // takes the list's first five children.
    void Init() override;
    void InitWindow() override;
    int XMLSetProperties(TiXmlElement* element) override;
    int AskDragDock(SDragData* data, KPoint* dock) override;
    int OnDrop(SDragData* data) override;

    int SetMemberData(int32_t position, const SRaidEntryData& data);
    int SetLeader(int32_t position, int32_t state);
    int GetMemberData(int32_t position, SRaidEntryData& out) const;
    int GetMemberDataByUID(uint32_t low, uint32_t high, uint8_t& position, SRaidEntryData& out) const;
    void ClearAllMember();
    // The entry a point relative to the list docks onto (16 x 8 pixels
    // about its place), or -1.
    int32_t DockSlotAt(const KPoint& local) const;

    uint8_t m_byTeamIndex = 0;
    std::array<KMemberEntry*, kEntries> m_apEntry{};
    int8_t m_chDockSlot = -1;
    // The mouse point drops fall back to (tests set it; else the input's).
    static KPoint s_MousePoint;
    static bool s_bMousePointSet;
};

class KOrvanRaidDlg : public KDialogBase {
    DECLARE_KRUNTIME_CLASS(KOrvanRaidDlg)
public:
    static constexpr uint16_t kKind = 1542;
    void class_PropertiesSetup() override {}
    uint16_t GetDialogKind() override { return kKind; }
    void Destroy() override;
    void InitWindow() override;
    void RenderWindow(const KPoint& origin, int32_t mode) override;
    // The ten team captions and, in a raid, the authority texts 16261 and
    // 16262: drawn into the cache.
    void RenderCachedContent() override;
    // The back picture goes into the cache in white, fully opaque like the
    // captions over it, whatever the interface's alpha.
    uint8_t CacheBackPicAlpha() override { return 255; }
    int OnShowWindow(int32_t shown) override;
    int OnCommand(uint32_t command, intptr_t param) override;
    void OnCancel() override;
    void GetDrawnTexts(KVector<KBasicString>& out) override;

    void SetNeedRefresh() { m_bNeedRefresh = 1; }
    void NotifyNeedGetTeamInfo();
    int CancelGetTeamInfo(int32_t team);
    void EnableRaid(int32_t on);
    void ClearData();
    void GetAllRaidData();
    void NotifyNeedGetMemberState(int32_t team, uint64_t uid);
    // Leader mark of a flag byte: 2 for bit 0, else bit 1.
    static int32_t LeaderMark(uint8_t flags) { return (flags & 1) ? 2 : ((flags >> 1) & 1); }
    // The team caption's place (team 1-10).
    static KPoint CaptionPos(int32_t number) {
        return KPoint{62 + 152 * ((number - 1) % 5), number <= 5 ? 60 : 256};
    }

    KWindowBase* m_pFirstChild = nullptr;
    std::array<KCheckBox*, 10> m_apTeamCheck{};
    std::array<KMemberList*, 10> m_apList{};
    std::array<KCheckBox*, 2> m_apAuthority{};
    int32_t m_bNeedRefresh = 1;
    void* m_pMenuData = nullptr;
    uint8_t m_byLeaderTeam = 0;
    uint8_t m_byOwnTeam = 0;
    KBasicString m_strTeamCaption;
};
