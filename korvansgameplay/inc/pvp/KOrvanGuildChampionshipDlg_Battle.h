#pragma once
// KOrvanGuildChampionshipDlg_Battle: the full-screen banner of a beginning
// championship match (dialog kind 0x0611). After a 2.3-second wait the two
// guild bars slide in from both sides, 35 px a step and at most one step a
// frame; when the left bar arrives the versus effect "UIEM04.004VS" is
// spawned once; after 5 seconds of sliding the banner hides itself. The
// Escape key does nothing here. Its content is laid out for 1024 x 768 and
// drawn scaled to the screen.
//
// Main thread only.
#include <cstdint>
#include <memory>

#include "base/OrvansDialogKinds_Pvp.h"
#include "core/KBasicString.h"
#include "particles/KEmitterActor.h"
#include "ui/KDialogBase.h"

class KLabel;

struct SChampionshipBattleGuild {
    int32_t m_nValue1 = 0;  // the figure before the slash
    int32_t m_nValue2 = 0;  // the figure after it
    int32_t m_nLevel = 0;
    uint64_t m_qwGuildID = 0;
    KBasicString m_strName;
};

class KOrvanGuildChampionshipDlg_Battle : public KDialogBase {
    DECLARE_KRUNTIME_CLASS(KOrvanGuildChampionshipDlg_Battle)
public:
    static constexpr uint16_t kKind = eDialog_GuildChampionshipDlg_Battle;
    static constexpr uint16_t kGuardKeyDialog = 267;
    static constexpr double kStartDelay = 2.3;
    static constexpr double kStepSeconds = 0.005;
    static constexpr double kSlideSeconds = 5.0;
    static constexpr int32_t kStep = 35;
    static constexpr const char16_t* kVersusEffect = u"UIEM04.004VS";

    static KOrvanGuildChampionshipDlg_Battle* Find();

    void class_PropertiesSetup() override;
    uint16_t GetDialogKind() override { return kKind; }
    void InitWindow() override;
    void RenderWindow(const KPoint& origin, int32_t mode) override;
    void TickWindow(KViewport* viewport, double elapsed) override;
    int OnShowWindow(int32_t shown) override;
    void OnOK() override;
    void OnAdjustLayout(int32_t screenWidth, int32_t screenHeight) override;
    void Destroy() override;

    void ResetWindowDefault();
    void SetGuildInfo(int32_t side, const KBasicString& name, uint64_t guildID, int32_t value1, int32_t value2,
                      int32_t level);
    // 0 when it filled the side's name and figure line, else 1.
    int SetBattleGuildInfo(int32_t side, const SChampionshipBattleGuild* guild);
    void DrawGuildIcon();
    // The figure line: UI text 6446, then "%d / %d".
    static KBasicString FigureLine(int32_t value1, int32_t value2);

    KWindowBase* m_apChild[12] = {};
    KPoint m_aLayoutPos[8] = {};
    std::unique_ptr<SChampionshipBattleGuild> m_apGuild[2];
    SEmitterInfo m_Effect;
    int32_t m_bHasEffect = 0;
    int32_t m_nEffectState = 0;  // 0 not started, 1 left bar arrived, 2 spawned
    int32_t m_nEffectSpawns = 0; // read by tests
    double m_dStartDelay = 0.0;
    double m_dStepTimer = 0.0;
    double m_dSlideTime = 0.0;
    int32_t m_bSliding = 0;
    float m_fScaleX = 1.0f, m_fScaleY = 1.0f;
};
