#pragma once
// CBulletinManager: the bulletins of this login.
//
// It keeps the last ten bulletins received (SaveToHistory, oldest first)
// for the bulletin history window, the preview flag of the bulletin
// writing windows (while set, a received bulletin skips the top panel but
// still enters the history), and the two link indices of the bulletin
// windows: the element index of the item link in the bulletin text being
// written (the rich input sets and shifts it, the writing window reads it
// when it sends; -1 none) and the link cell of the last bulletin message
// shown (255 none).
//
// A received bulletin (30/5) is the bulletin content record: [0] u16 n,
// the elements used; [2] u8 p, the element that stands for the inserted
// text; [4] u32 value; [8..41] the sender (17 units); [42..347] the
// inserted text (153 units); from [348] 513 cells of 12 bytes, each with
// its character at +2. 348 + 12n bytes at least, n at most 513.
#include <cstdint>

#include "core/KBasicString.h"
#include "core/KSingleton.h"
#include "core/KVector.h"
#include "core/ManagerBase.h"
#include "MessageReader.h"

struct SBulletinHistory {
    uint32_t m_dwValue = 0;
    KBasicString m_strSenderName;
    KBasicString m_strText;
};

class CBulletinManager : public CManagerBase, public KSingleton<CBulletinManager> {
    friend class KSingleton<CBulletinManager>;

public:
    static constexpr int32_t kMaxHistory = 10;
    static constexpr size_t kCellsAt = 348;
    static constexpr size_t kCellBytes = 12;
    static constexpr int32_t kMaxCells = 513;
    static constexpr size_t kNameAt = 8;
    static constexpr size_t kNameUnits = 17;
    static constexpr size_t kInsertedAt = 42;
    static constexpr size_t kInsertedUnits = 153;

    int Init() override { return 0; }
    // One login's data: the logout deletes the manager and registers a
    // new one.
    void Destroy() override { DeleteSelf(); }
    void Tick(double, int32_t) override {}

    // Builds the entry of a received bulletin and appends it (the oldest
    // goes past ten): 0, or -1 (logged, nothing kept) for a payload that is
    // cut, counts past 513 cells or holds an unterminated sender.
    int SaveToHistory(const uint8_t* payload, size_t size);
    // Appends one display line per entry, oldest first: "\N" + sender +
    // "\: " + text in the English regions, "\" + U+FF1A + text elsewhere.
    void GetHistory(KVector<KBasicString>& out) const;
    int32_t GetHistoryCount() const { return m_vecHistory.Count(); }
    const SBulletinHistory* GetHistoryEntry(int32_t index) const {
        return index >= 0 && index < m_vecHistory.Count() ? m_vecHistory[index] : nullptr;
    }

    void SetPreview(int32_t on) { m_bPreview = on ? 1 : 0; }
    int32_t IsPreview() const { return m_bPreview; }

    void SetHyperLinkIndex(int32_t index) { m_nLinkPos = index; }
    int32_t GetHyperLinkIndex() const { return m_nLinkPos; }
    void SetLinkCellIndex(int32_t index) { m_nLinkCellIndex = index; }
    int32_t GetLinkCellIndex() const { return m_nLinkCellIndex; }

    int32_t m_bPreview = 0;
    int32_t m_nLinkPos = -1;
    int32_t m_nLinkCellIndex = 255;

private:
    CBulletinManager() = default;
    ~CBulletinManager() override;
    KVector<SBulletinHistory*> m_vecHistory;  // owned, oldest first
};
