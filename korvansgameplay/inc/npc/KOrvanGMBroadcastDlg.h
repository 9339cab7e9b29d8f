#pragma once
// KOrvanGMBroadcastDlg: the game-master broadcast line (dialog kind 0x0208).
//
// So far the least the broadcasts need: it keeps each message it is given
// (its cells, kind and word type), newest last, at most kMaxMessages; the
// scrolling line that shows them comes with its subsystem.
#include <cstdint>
#include <vector>

#include "base/OrvansDialogKinds_Npc.h"
#include "pawn/KPlayerBase.h"
#include "ui/KDialogBase.h"

class KOrvanGMBroadcastDlg : public KDialogBase {
    DECLARE_KRUNTIME_CLASS(KOrvanGMBroadcastDlg)
public:
    static constexpr uint16_t kKind = eDialog_GMBroadcastDlg;
    static constexpr size_t kMaxMessages = 32;
    struct SMessage {
        std::vector<SGMTextCell> cells;
        int32_t kind = 0;
        uint8_t wordType = 0;
    };
    void class_PropertiesSetup() override {}
    uint16_t GetDialogKind() override { return kKind; }
    // Takes the first count cells (at most the list's) as one message.
    void AddMessage(const KVector<SGMTextCell>& cells, int32_t count, int32_t kind, uint8_t wordType);
    const std::vector<SMessage>& Messages() const { return m_vecMessages; }

private:
    std::vector<SMessage> m_vecMessages;
};
