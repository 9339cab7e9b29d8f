#pragma once
// KOrvanTeamMemberDlg: the team member window (dialog kind 1541), one line
// per other member of the main player's team (four at most): level,
// career, the line text, name, HP and MP bars with optional numbers, the
// leader mark, a two-digit deity-key sign and up to ten state icons.
//
// The window holds no team logic: CTeamManager fills it (AddMember,
// ResetData, UpdateMemberUIState, MemberLeave, SetState) from the team
// messages; a left click on a line targets the member as a click on him in
// the world would, a right click opens the common player menu for him.
//
// Children by position: 0 unused, 1-4 the member lines (KSubTeamMember),
// 5-8 their side windows, 9 the bar picture, 10 the leader mark, 11
// the digit picture (glyphs 19 pixels apart), 12 the no-key picture.
//
// Main thread only.
#include <array>
#include <cstdint>

#include "core/KBasicString.h"
#include "ui/KDialogBase.h"
#include "ui/KOrvanTipReferenceData.h"

// One member line's record, built by CTeamManager (the window keeps
// copies).
struct STEAMMEMBERINFO_FORDLG {
    KBasicString strLevel;   // UI text 6553 and the level, or empty
    KBasicString strCareer;  // the career's name, or empty
    KBasicString strName;
    KBasicString strLine;    // UI text 8063 with the map line; empty while absent
    uint16_t wHP = 0;
    uint16_t wMaxHP = 0;
    uint16_t wMP = 0;
    uint16_t wMaxMP = 0;
    uint64_t qwUID = 0;
    uint8_t byState = 0;      // 0x82 absent: no bars, numbers or state icons
    int32_t nLeader = 0;
    int32_t nDNAKey = 0;      // 1-49 drawn as two digits; 0 or less none

    static constexpr uint8_t kAbsent = 0x82;
    bool IsAbsent() const { return byState == kAbsent; }
    // The state table of the team member window, row = the member's index
    // in the team's records (0-4), slot 0-9; nothing without the window.
    static void SetState(int32_t row, int32_t slot, uint16_t key);
};

class KSubTeamMember : public KWindowBase {
    DECLARE_KRUNTIME_CLASS(KSubTeamMember)
public:
    void class_PropertiesSetup() override {}
    void RenderWindow(const KPoint& origin, int32_t mode) override;
    int XMLSetProperties(TiXmlElement* element) override;
    int OnLButtonUp(const KPoint& origin, const KPoint& cursor) override;
    int OnRButtonClick(const KPoint& origin, const KPoint& cursor) override;
    // The line's children's commands go no further.
    int OnCommand(uint32_t, intptr_t) override { return 0; }
    void GetDrawnTexts(KVector<KBasicString>& out) override;

    void SetUID(uint32_t low, uint32_t high) { m_qwUID = (uint64_t(high) << 32) | low; }
    void SetSubID(uint16_t id) { m_wSubID = id; }
    uint64_t m_qwUID = 0;
    uint16_t m_wSubID = 0;  // "SubID": the line's deity-key sign (0-3)
    int32_t m_bShowHPMP = 0;
};

class KOrvanTeamMemberDlg : public KDialogBase {
    DECLARE_KRUNTIME_CLASS(KOrvanTeamMemberDlg)
public:
    static constexpr uint16_t kKind = 1541;
    static constexpr int32_t kLines = 4;
    static constexpr int32_t kStateRows = 5;
    static constexpr int32_t kStateSlots = 10;
    static constexpr int32_t kDigitStep = 19;
    static constexpr int32_t kBarWidth = 82;
    // A member line's back tile: 140 x 43 at the line's place.
    static constexpr int32_t kLineBackWidth = 140;
    static constexpr int32_t kLineBackHeight = 43;

    void class_PropertiesSetup() override {}
    uint16_t GetDialogKind() override { return kKind; }
    void Destroy() override;
    void InitWindow() override;
    void RenderWindow(const KPoint& origin, int32_t mode) override;
    int OnLButtonDown(const KPoint& origin, const KPoint& cursor) override;
    int OnCommand(uint32_t command, intptr_t param) override;
    int MouseCursorInWindow(int32_t ox, int32_t oy, int32_t px, int32_t py) override;
    int QueryTipData(KWindowBase* hovered, KFormattedTextData** data, int32_t* startMode, int32_t* direction,
                     int32_t index) override;

    // ---- what CTeamManager calls ----
    void AddMember(const STEAMMEMBERINFO_FORDLG& record, int32_t index);
    void ResetData(int32_t count);
    void UpdateMemberUIState();
    void UpdateMemberUIState(const STEAMMEMBERINFO_FORDLG& record, int32_t index);
    void MemberLeave(const KBasicString& name);
    void SetState(int32_t row, int32_t slot, uint16_t key);
    STEAMMEMBERINFO_FORDLG* GetMemberInfo(int32_t index);
    STEAMMEMBERINFO_FORDLG* GetMemberInfoByUID(uint32_t low, uint32_t high);
    int32_t GetMemberCount() const { return m_nMemberCount; }
    void TransDNAKeyToSign();
    void SetShowHPMP(int32_t on);

    // The width of a bar of value over maximum (0 when either is 0,
    // full past the maximum).
    static int32_t BarWidth(uint16_t value, uint16_t maximum);
    // The digit offsets of a deity-key number: (tens x 19, ones x 19), or
    // (0, 0) for none or numbers of 50 and above.
    static std::array<int32_t, 2> DigitOffsets(int32_t number);
    // Whether a state key gets an icon: not 5136-5716, not 0x7000-0x7FFF.
    static bool StateKeyDrawable(uint16_t key);

    std::array<STEAMMEMBERINFO_FORDLG, kLines> m_aMember;
    int32_t m_nMemberCount = 0;
    std::array<KSubTeamMember*, kLines> m_apLine{};
    std::array<KWindowBase*, kLines> m_apSideWindow{};
    uint16_t m_awState[kStateRows][kStateSlots] = {};
    void* m_pMenuData = nullptr;
    int32_t m_aDigitSign[kLines][2] = {};
    KOrvanTipReferenceData m_TipData;
    KWindowBase* m_pBarPic = nullptr;
    KWindowBase* m_pLeaderPic = nullptr;
    KWindowBase* m_pDigitPic = nullptr;
    KWindowBase* m_pNoKeyPic = nullptr;
};
