#pragma once
// KOrvanGMBroadcastDlg: the strip in which server broadcasts and
// game-master announcements scroll past one after another (dialog kind
// 0x0208). It queues the messages it is given and hands them, one at a
// time, to its one child, the scrolling line KOrvanBulletin: the next one
// starts on the first tick in which the line is idle. A real broadcast
// (preview flag 0) is also written to the chat window's bulletin channel
// when it starts to scroll; a preview from the bulletin writing window is
// not. Ordinary messages scroll 1.15 times as fast as the line's own speed;
// kind 32 keeps the line's speed.
//
// Kind 32 may take the waiting head's place: with an empty queue it is
// queued; with a head of kind 32 or above it is dropped; with a head below
// 32 it overwrites that head. The queue holds at most kMaxMessages (a
// quarter of an hour of scrolling); further messages are dropped, with one
// log line for each run of drops. Counts are clamped to 0-512 characters.
//
// Time comes only from TickWindow's elapsed seconds. Main thread only.
#include <cstdint>
#include <deque>
#include <vector>

#include "core/KVector.h"
#include "pawn/GMTextCell.h"
#include "base/OrvansDialogKinds_Npc_GMBroadcast.h"
#include "ui/KDialogBase.h"

class KOrvanBulletin;

// One queued broadcast: its preview flag (0 a real broadcast, written to
// the chat's bulletin channel when it starts), its kind (32 may replace the
// waiting head) and its count of character cells (0-512).
struct SGMBroadcastMessage {
    int32_t preview = 0;
    int32_t kind = 0;
    int32_t count = 0;
    std::vector<SGMTextCell> cells;  // the count cells
};

class KOrvanGMBroadcastDlg : public KDialogBase {
    DECLARE_KRUNTIME_CLASS(KOrvanGMBroadcastDlg)
public:
    static constexpr uint16_t kKind = eDialog_GMBroadcastDlg;
    static constexpr size_t kMaxMessages = 64;
    static constexpr int32_t kMaxCharacters = 512;
    static constexpr int32_t kReplacingKind = 32;
    static constexpr double kOrdinarySpeedFactor = 1.15;
    static constexpr int32_t kLayoutMargin = 514;  // the screen width the bulletin leaves to the other windows

    ~KOrvanGMBroadcastDlg() noexcept(false) override;
    void class_PropertiesSetup() override {}
    uint16_t GetDialogKind() override { return kKind; }
    void Destroy() override;
    void InitWindow() override;
    // The plain window drawing of the strip and its line: no cached picture
    // (the line moves every frame).
    void RenderWindow(const KPoint& origin, int32_t mode) override;
    void TickWindow(KViewport* viewport, double elapsed) override;
    int OnShowWindow(int32_t shown) override;
    void OnAdjustLayout(int32_t screenWidth, int32_t screenHeight) override;

    // Queues the first count cells (clamped to 0-512 and to the list) as
    // one message by the rules above.
    void AddMessage(const KVector<SGMTextCell>& cells, int32_t count, int32_t preview, int32_t kind);
    const std::deque<SGMBroadcastMessage>& Messages() const { return m_Queue; }
    // Forgets every waiting message (the line's current one scrolls on).
    void ClearMessages();
    KOrvanBulletin* GetBulletin() const { return m_pBulletin; }

    static int32_t ClampCount(int32_t count, const char16_t* debugLine);

private:
    KOrvanBulletin* m_pBulletin = nullptr;
    std::deque<SGMBroadcastMessage> m_Queue;
    int32_t m_nDropped = 0;  // messages dropped since a message last started
};
