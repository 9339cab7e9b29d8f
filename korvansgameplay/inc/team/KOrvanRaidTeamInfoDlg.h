#pragma once
// KOrvanRaidTeamInfoDlg: the raid team panels (dialog kind 1543): for each
// team ticked in the raid window, a movable panel (KTeamInfo) titled with
// the team's number and one line (KTeamMember) per member with the name
// and HP and MP bars in percent, as CRAIDManager holds them. A click on a
// line targets the member (43/0 mode 2 when he is in sight).
//
// Child 0 of the window is the bar template the lines paint their bars
// with. The window itself catches no mouse: only its panels do.
//
// Main thread only.
#include <array>
#include <cstdint>
#include <vector>

#include "core/KBasicString.h"
#include "ui/KDialogBase.h"

class KTeamMember : public KWindowBase {
    DECLARE_KRUNTIME_CLASS(KTeamMember)
public:
    static constexpr int32_t kBarWidth = 123;
    void class_PropertiesSetup() override {}
    void InitWindow() override;
    void RenderWindow(const KPoint& origin, int32_t mode) override;
    int OnLButtonClick(const KPoint& origin, const KPoint& cursor) override;
    void GetDrawnTexts(KVector<KBasicString>& out) override;

    void Clear();
    void SetData(uint64_t id, const KBasicString& name, uint8_t hp, uint8_t mp);
    static int32_t BarWidth(uint8_t percent) { return int32_t(percent * 0.01 * kBarWidth); }

    uint64_t m_qwId = 0;
    KBasicString m_strName;
    uint8_t m_byHP = 0;
    uint8_t m_byMP = 0;
    KBasicString m_strShownName;
    KWindowBase* m_pBarTemplate = nullptr;
    // The bar widths of the last drawing (HP, MP).
    int32_t m_nDrawnBar[2] = {};
};

class KTeamInfo : public KDialogBase {
    DECLARE_KRUNTIME_CLASS(KTeamInfo)
public:
    static constexpr int32_t kLines = 5;
    static constexpr int32_t kTitleHeight = 22;
    static constexpr int32_t kLineHeight = 35;
    void class_PropertiesSetup() override {}
    void InitWindow() override;
    void RenderWindow(const KPoint& origin, int32_t mode) override;
    int XMLSetProperties(TiXmlElement* element) override;
    int OnDirtyNotify() override;
    void GetDrawnTexts(KVector<KBasicString>& out) override;
    // Refills the lines from the raid manager's team.
    void GetInfo();
    KBasicString Title() const;

    uint8_t m_byTeamIndex = 0;
    std::array<KTeamMember*, kLines> m_apLine{};
    KBasicString m_strTitle;
};

class KOrvanRaidTeamInfoDlg : public KDialogBase {
    DECLARE_KRUNTIME_CLASS(KOrvanRaidTeamInfoDlg)
public:
    static constexpr uint16_t kKind = 1543;
    void class_PropertiesSetup() override {}
    uint16_t GetDialogKind() override { return kKind; }
    void InitWindow() override;
    int OnShowWindow(int32_t shown) override;
    int MouseCursorInWindow(int32_t ox, int32_t oy, int32_t px, int32_t py) override;

    void AddTeam(int32_t team);
    void RemoveTeam(int32_t team);
    void RemoveAllTeam();
    void NotifyNeedGetTeamInfo();
    KTeamInfo* FindTeam(int32_t team) const;
    // A team's panel place relative to the window.
    static KPoint PanelPos(int32_t team) { return KPoint{(team % 5) * 151 + 300, (team / 5) * 217 + 100}; }

    std::vector<KTeamInfo*> m_vecPanels;
    KWindowBase* m_pBarTemplate = nullptr;
};
