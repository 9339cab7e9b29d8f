#pragma once
// KOrvanCreateBattleGroundDlg: the create-battleground window (dialog 1548),
// which the lobby page opens as the lock dialog. The player picks a
// battleground type, one battleground of that type by its member count,
// with ENABLECREATEBATTLELIMIT a level-limit mode, and the team name; the
// window checks the levels and the name and sends 29/28 (48 bytes).
//
// Children by position: 0 close, 1 kept, 2 create, 3 type box, 4
// member-count box, 5 limit box, 6 name input, 7 limit label, 8 kept.
//
// Main thread only.
#include <cstdint>
#include <string>
#include <vector>

#include "base/OrvansDialogKinds_Team.h"
#include "ui/KDialogBase.h"

class KButtonBase;
class KComboBox;
class KEdit;
struct SBattleGroundData;

// What a player's levels allow for one battleground: the character level
// reaches its minimum; the job level does; both lie in one ten-level band
// and the battleground is not for all levels.
struct SBattleLimitFlag {
    int32_t bLevel = 0;
    int32_t bJobLevel = 0;
    int32_t bBoth = 0;
    bool operator==(const SBattleLimitFlag&) const = default;
};

class KOrvanCreateBattleGroundDlg : public KDialogBase {
    DECLARE_KRUNTIME_CLASS(KOrvanCreateBattleGroundDlg)
public:
    static constexpr uint16_t kKind = eDialog_CreateBattleGroundDlg;
    static constexpr int32_t kMaxNameUnits = 16;

    void class_PropertiesSetup() override;
    void InitWindow() override;
    // Drawn again when the level text's colour no longer matches the
    // player's level.
    void RenderWindow(const KPoint& origin, int32_t mode) override;
    // The cache: over the back picture the level text at (220, 254), then
    // the children.
    void RenderCachedContent() override;
    int OnShowWindow(int32_t shown) override;
    void OnEditNotify(int32_t code, KWindowBase* sender) override;
    int OnCommand(uint32_t command, intptr_t param) override;
    uint16_t GetDialogKind() override { return kKind; }
    void OnCancel() override;

    static KOrvanCreateBattleGroundDlg* Find();
    static SBattleLimitFlag LimitFlagOf(const SBattleGroundData& record, int32_t level, int32_t jobLevel);
    // The create request (29/28, 48 bytes); -1 for a name of no or more
    // than 16 UTF-16 units (nothing sent).
    static int C2CSCreate(uint8_t limitMode, uint32_t battleGroundId, const std::u16string& name);

    void SetBattleList();
    void UpdatePlayerNumCombobox();
    void UpdateLimitCombobox();
    void UpdateLimitClass();
    void OnPlayerNumChosen(int32_t entry);
    void OnBtnCreateBG();

    KButtonBase* m_pBtnClose = nullptr;
    KWindowBase* m_pKept1 = nullptr;
    KButtonBase* m_pBtnCreate = nullptr;
    KComboBox* m_pTypeBox = nullptr;
    KComboBox* m_pPlayerNumBox = nullptr;
    KComboBox* m_pLimitBox = nullptr;
    KEdit* m_pNameInput = nullptr;
    KWindowBase* m_pLimitLabel = nullptr;
    KWindowBase* m_pKept8 = nullptr;

    KBasicString m_strNeedLevel;
    std::vector<uint32_t> m_vecPlayerNumBGID;
    std::vector<uint8_t> m_vecBGType;
    std::vector<SBattleLimitFlag> m_vecLimitFlag;
    std::vector<int32_t> m_vecLimitMode;
    int32_t m_nLimitMode = 0;
    // Whether the level text in the cache is drawn red (-1: not drawn).
    int32_t m_nNeedLevelRed = -1;

private:
    // The player's character and job levels.
    static void PlayerLevels(int32_t& level, int32_t& jobLevel);
    bool LevelEnough(const SBattleGroundData& record) const;
    // Whether the player's character level is below the level the level
    // text names.
    bool NeedLevelShort() const;
};
