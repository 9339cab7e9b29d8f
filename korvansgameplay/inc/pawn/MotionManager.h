#pragma once
// CMotionManager: the emotion table (body motions, emotion symbols and
// battle messages) of the player.
//
// The least form: a manager of the game's start order whose Init loads
// nothing yet (0). It keeps the rows of the table (LoadMotionData reads
// "..\RiriData\Common1\MotionWord.KDat": 11 tab-separated columns, ids
// strictly increasing; file order) and answers the look-ups the chat's
// battle-message links need; Init loading the table, the play requests and
// the emotion window come with its feature.
#include <cstdint>

#include "core/KBasicString.h"
#include "core/KSingleton.h"
#include "core/KVector.h"
#include "core/ManagerBase.h"

class KPawnBase;

// Emotion kinds.
constexpr uint8_t eMotionKind_Body = 0;
constexpr uint8_t eMotionKind_Symbol = 1;
constexpr uint8_t eMotionKind_BattleMessage = 2;

// One row of the emotion table.
struct SMotionData {
    uint32_t m_unMotionID = 0;
    KBasicString m_strName;       // display name (string table)
    KBasicString m_strCode;       // command code typed after "/"
    int32_t m_nMessageID = 0;     // string id; for a battle message its text
    uint8_t m_byKind = eMotionKind_Body;
    int16_t m_sAction = 0;
    KBasicString m_strIconName;
    KBasicString m_strSymbolAnimName;
    KBasicString m_strSound;      // "PACKAGE.OBJECT" or "NONE"
};

class CMotionManager : public CManagerBase, public KSingleton<CMotionManager> {
    friend class KSingleton<CMotionManager>;

public:
    int Init() override { return 0; }
    void Tick(double, int32_t) override {}
    // Frees every row and deletes the manager.
    void Destroy() override {
        ClearMotionData();
        DeleteSelf();
    }

    // Appends a row (the table's reader and tests); rows keep file order.
    void AddMotionData(const SMotionData& row) { m_vecMotionData.PushBack(new SMotionData(row)); }
    void ClearMotionData();
    // 0 and the row of an id, or -1.
    int GetMotionDatabyMotionID(uint32_t id, SMotionData*& out) const;
    // Whether the id names a row (an emotion the player can use).
    bool IsMotionAvailable(uint32_t id) const {
        SMotionData* row = nullptr;
        return GetMotionDatabyMotionID(id, row) == 0 && row;
    }
    // Whether the id names a row of the emotion table (50/9 sets the learned
    // flag of such ids only).
    bool IsEmotionNameExist(uint32_t id) const { return IsMotionAvailable(id); }
    // The motion of a pawn is shown: its row's sound ("PACKAGE.OBJECT",
    // with the region's package suffix) at the pawn and its game message
    // with the pawn's name. Nothing for an id without a row or a null pawn.
    void ShowMotion(KPawnBase* pawn, uint32_t id);
    // The icon picture of an emotion's row (empty without one).
    KBasicString GetEmotionIconName(uint32_t id) const {
        SMotionData* row = nullptr;
        return GetMotionDatabyMotionID(id, row) == 0 && row ? row->m_strIconName : KBasicString();
    }
    // Reads the table (rows appended): 0, or -1 when it does not open or a
    // line is not 11 columns, its id does not rise or its name has no text.
    int LoadMotionData();
    static constexpr const char16_t* kMotionWordPath = u"..\\RiriData\\Common1\\MotionWord.KDat";
    static constexpr int kMotionColumns = 11;
    int32_t GetMotionCount() const { return m_vecMotionData.Count(); }
    const SMotionData* GetMotionDataByIndex(int32_t index) const {
        return index >= 0 && index < m_vecMotionData.Count() ? m_vecMotionData[index] : nullptr;
    }

    int32_t m_bPlayingMotion = 0;

private:
    CMotionManager() = default;
    ~CMotionManager() override { ClearMotionData(); }

    KVector<SMotionData*> m_vecMotionData;  // owned
};
