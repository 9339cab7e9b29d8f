#pragma once
// KOrvanGuildChampionshipDlg_Elimination: the championship's pairing list
// (dialog kind 0x060E): up to sixteen guilds in eight numbered pairings
// "I." to "VIII." with "V.S" between the two of a row. Filled by the
// guild-contest manager from the standings (69/1); it only shows. Three
// labels are stamps for the numbers, the "V.S" and the names.
//
// Main thread only.
#include <cstdint>
#include <vector>

#include "pvp/KOrvanGuildChampionshipDlg_EighthFinals.h"
#include "base/OrvansDialogKinds_Pvp.h"

class KLabel;

class KOrvanGuildChampionshipDlg_Elimination : public KOrvanGuildChampionshipPlacesDlg {
    DECLARE_KRUNTIME_CLASS(KOrvanGuildChampionshipDlg_Elimination)
public:
    static constexpr uint16_t kKind = eDialog_GuildChampionshipDlg_Elimination;
    static constexpr int32_t kPlaces = 16;
    static constexpr int32_t kRowHeight = 54;

    static KOrvanGuildChampionshipDlg_Elimination* Find();

    void class_PropertiesSetup() override;
    uint16_t GetDialogKind() override { return kKind; }
    void InitWindow() override;
    void DrawIntoCache() override;
    void Destroy() override;

    void ClearAllJionGuildInfo();
    void UpdateBatlleInfo(const std::vector<SGuildContestPlaceRecord>& places);
    void SetJoinGuildTeam(int32_t place, const KBasicString& name, uint64_t guildID, int32_t state, int32_t battle,
                          int32_t badgeID, int32_t level);
    // The pairing rows a guild count shows (the count held to 0-16).
    static int32_t PairingRows(int32_t count);
    static const char16_t* PairingNumber(int32_t row);
    static KColor NameColor(int32_t state);
    void SetNumberTeam(int32_t count);
    void DrawJoinGuildInfo();

    int32_t m_nGuildCount = 0;
    KLabel* m_pNumberLabel = nullptr;
    KLabel* m_pVersusLabel = nullptr;
    KLabel* m_pNameLabel = nullptr;
    KWindowBase* m_pUnused = nullptr;
};
