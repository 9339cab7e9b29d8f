#pragma once
// CMotionManager: the emotion table (body motions, emotion symbols and
// battle messages) of the player.
//
// Init loads the table ("..\RiriData\Common1\MotionWord.KDat": 11
// tab-separated columns, ids strictly increasing, kinds 0 to 2; file order;
// a table that does not load stops the start-up). The player unlocks an
// emotion by its id (game-function group 3); the chat input plays one from
// its typed "/" command (ProcessChannelCmd), the emotion window and the
// shortcut bar through PlayMotion and PlayMotioSymbol, which check that it
// may be played now and ask the server (53/1, 53/2); the server's answer
// comes back to ShowMotion. An id the server names that has no row is a
// log line and -1, never fatal.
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
    int Init() override { return LoadMotionData(); }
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
    // Whether the id names a row and the main player unlocked it (its
    // game-function flag of group 3).
    bool IsMotionAvailable(uint32_t id) const;
    // Whether the id names a row of the emotion table (50/9 sets the learned
    // flag of such ids only).
    bool IsEmotionNameExist(uint32_t id) const {
        SMotionData* row = nullptr;
        return GetMotionDatabyMotionID(id, row) == 0 && row;
    }
    // 0 and the icon name, or -1 without a row.
    int GetEmotionIconName(uint32_t id, KBasicString& out) const;
    // 0 and the head animation of an emotion symbol; -1 (logged) without a
    // row or for a row that is no symbol.
    int GetEmotSymbolAniName(uint32_t id, KBasicString& out) const;
    // The (n + 1)-th unlocked body motion of ids 0-19 (symbol of ids
    // 24-255): 0 and its id, 1 when there are not that many.
    int QueryAvailableMotion(int32_t n, uint32_t& out) const { return QueryAvailable(0, 19, n, out); }
    int QueryAvailableEmotionSymbol(int32_t n, uint32_t& out) const { return QueryAvailable(24, 255, n, out); }
    // The row of a typed command word: "/" + the name exactly, or "/" + the
    // code in any case of a-z. 0 and the row's index, or -1.
    int CheckMotionCmd(const KBasicString& word, int32_t& index) const;
    // Plays the emotion of the text's first word: 1 when it was an emotion
    // command (played or not), 0 otherwise.
    int ProcessChannelCmd(const KBasicString& text);
    // 0 when the body motion (the symbol) may be played now, -1 otherwise
    // (4700 not unlocked, 4702 a motion still playing, 4703 a symbol still
    // showing; sit-down actions 0 and 30 make the player sit instead).
    int CheckMotionPlayable(uint32_t id);
    int CheckMotionSymbolPlayable(uint32_t id);
    // Asks the server to play it (53/1, 53/2) when it may be played: the
    // request's result, or -1.
    int PlayMotion(uint32_t id);
    int PlayMotioSymbol(uint32_t id);
    static constexpr uint32_t kNotUnlockedMessage = 4700;
    static constexpr uint32_t kMotionPlayingMessage = 4702;
    static constexpr uint32_t kSymbolShowingMessage = 4703;
    static constexpr int32_t kMotionCommand = 15;
    static constexpr int32_t kSymbolCommand = 25;
    // The motion of a pawn is shown: its game message with the pawn's name,
    // then its row's sound ("PACKAGE.OBJECT", the package as written; only
    // a battle message in a chat line takes the region's package suffix).
    // Nothing for an id without a row or a null pawn.
    void ShowMotion(KPawnBase* pawn, uint32_t id);
    // The icon picture of an emotion's row (empty without one).
    KBasicString GetEmotionIconName(uint32_t id) const {
        KBasicString name;
        GetEmotionIconName(id, name);
        return name;
    }
    // Reads the table (rows appended): 0, or -1 when it does not open or a
    // line is not 11 columns, its id does not rise, its kind is not 0-2 or
    // its name has no text.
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
    int QueryAvailable(uint32_t first, uint32_t last, int32_t n, uint32_t& out) const;
    ~CMotionManager() override { ClearMotionData(); }

    KVector<SMotionData*> m_vecMotionData;  // owned
};
