// The bridge's handler of bulletins (main type 30): the answer to a
// bulletin key request that opens the writing windows, results, a received
// bulletin (top panel and history) and speech bubbles with an item link.
#include <string>

#include "base/SocialChatHooks.h"
#include "base/StringInfoManager.h"
#include "base/TopPanelHooks.h"
#include "bridge/GameClientBridge.h"
#include "core/KException.h"
#include "core/LogManager.h"
#include "mail/BulletinManager.h"
#include "mail/KOrvanBulletinDlg.h"
#include "mail/KOrvanSimpleBulletinDlg.h"
#include "pawn/KPawnBase.h"
#include "ui/KWindowManager.h"

namespace {
constexpr int32_t kShowWithFocus = 0x12;
constexpr int32_t kHide = 1;
constexpr size_t kBubbleTextAt = 12;
constexpr size_t kBubbleCellsAt = 320;
constexpr size_t kBubbleTextUnits = (kBubbleCellsAt - kBubbleTextAt) / 2;

uint32_t U32At(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24; }

void BulletinBox(int32_t uiText, const KBasicString* formatted, int32_t align) {
    if (!KWindowManager::Exists()) return;
    KWindowManager* windows = KWindowManager::Instance();
    KBasicString text;
    if (formatted) {
        text = *formatted;
    } else {
        windows->GetUIStringbyID(uiText, &text);
    }
    windows->MessageBox(&text, 2, nullptr, nullptr, align, align, 1, 1, 0, 1, nullptr, 0, 0.0f, 0, 1, 1);
}

template <class T>
T* Dialog(uint16_t kind) {
    return KWindowManager::Find<T>(kind);
}
}  // namespace

int GameClientBridge::ProcessBulletinCommand(uint8_t byCmdType, CMessageReader& message) {
    K_GUARD_BEGIN
    const uint8_t* p = message.Data();
    const size_t size = message.Size();
    auto needs = [&](size_t bytes) {
        if (size >= bytes) return true;
        DropShortPayload(u"GameClientBridge::ProcessBulletinCommand", byCmdType, int32_t(size), int32_t(bytes));
        return false;
    };
    KWindowManager* windows = KWindowManager::Exists() ? KWindowManager::Instance() : nullptr;
    switch (byCmdType) {
    case 1: {
        if (!needs(2)) return -1;
        if (p[0] == 1) {
            BulletinBox(1226, nullptr, 6);
            return 0;
        }
        if (p[0] != 0)
            return ReportUnknownSubCommand(eUnknownSub_FatalReport, u"GetKeyResp error!!", byCmdType, false, 1, 2799);
        if (p[1] < 1 || p[1] > 3) return ReportUnknownSubCommand(eUnknownSub_FatalReport, u"ERROR", byCmdType, false, 1, 2783);
        if (!needs(8)) return -1;
        const uint32_t key = U32At(p + 4);
        if (p[1] == 2) {
            if (windows) windows->ShowDialog(kShowWithFocus, KOrvanSimpleBulletinDlg::kKind, 0);
            if (auto* simple = Dialog<KOrvanSimpleBulletinDlg>(KOrvanSimpleBulletinDlg::kKind)) simple->m_dwBulletinKey = key;
            return 0;
        }
        if (windows) windows->ShowDialog(kShowWithFocus, KOrvanBulletinDlg::kKind, 0);
        if (auto* bulletin = Dialog<KOrvanBulletinDlg>(KOrvanBulletinDlg::kKind)) {
            bulletin->m_dwBulletinKey = key;
            if (p[1] == 3) bulletin->SetKind3Flag(1);
        }
        return 0;
    }
    case 3: {
        if (!needs(4)) return -1;
        const uint32_t value = U32At(p);
        KBasicString format, text;
        if (windows) windows->GetUIStringbyID(1227, &format);
        text.sprintf(format.c_str(), int32_t(value));
        BulletinBox(1227, &text, 4);
        if (CStringInfoManager::Exists()) CStringInfoManager::Instance()->ShowGameMessage(19360, int32_t(value));
        return 0;
    }
    case 4:
        if (!needs(1)) return -1;
        if (p[0] == 1 && CStringInfoManager::Exists()) CStringInfoManager::Instance()->ShowGameMessage(5026);
        if (auto* bulletin = Dialog<KOrvanBulletinDlg>(KOrvanBulletinDlg::kKind)) bulletin->ResetData();
        if (windows) windows->ShowDialog(kHide, KOrvanBulletinDlg::kKind, 0);
        return 0;
    case 5: {
        // The history checks the record whole first; the top panel takes
        // only a bulletin the history took.
        CBulletinManager* bulletins = CBulletinManager::Instance();
        if (bulletins->SaveToHistory(p, size) != 0) return -1;
        if (bulletins->IsPreview()) return 0;
        STopPanelHooks::SetBulletinNum(U32At(p + 4));
        STopPanelHooks::SetBulletinData(p, size, 0);
        return 0;
    }
    case 6: {
        // u16 n, u8 the link's cell (255 none), u64 the pawn, the packed
        // item text from 12, n cells of 12 bytes from 320.
        if (!needs(kBubbleCellsAt)) return -1;
        const int32_t n = p[0] | (p[1] << 8);
        if (size < kBubbleCellsAt + 12 * size_t(n)) {
            DropShortPayload(u"GameClientBridge::ProcessBulletinCommand", byCmdType, int32_t(size),
                             int32_t(kBubbleCellsAt + 12 * size_t(n)));
            return -1;
        }
        uint64_t id = 0;
        for (int i = 0; i < 8; ++i) id |= uint64_t(p[4 + i]) << (8 * i);
        KActor* actor = nullptr;
        if (FindKActor(uint32_t(id), uint32_t(id >> 32), &actor) != 1 || !actor) return 0;
        const uint8_t linkAt = p[2];
        KBasicString linkText;
        if (linkAt != 0xFF) {
            std::u16string packed;
            for (size_t i = 0; i < kBubbleTextUnits; ++i) {
                const char16_t c = char16_t(p[kBubbleTextAt + 2 * i] | (p[kBubbleTextAt + 2 * i + 1] << 8));
                if (!c) break;
                packed += c;
            }
            if (SSocialChatHooks::BubbleLinkText(KBasicString(std::u16string_view(packed)), linkText) != 0) return -1;
        }
        std::u16string text;
        for (int32_t i = 0; i < n; ++i) {
            if (i == linkAt) {
                text += linkText.View();
                continue;
            }
            const size_t cell = kBubbleCellsAt + 12 * size_t(i);
            const char16_t c = char16_t(p[cell + 2] | (p[cell + 3] << 8));
            if (c) text += c;
        }
        auto* pawn = dynamic_cast<KPawnBase*>(actor);
        if (pawn) pawn->SetBubbleMsg(KBasicString(std::u16string_view(text)), 1, KColor(255, 255, 255, 255));
        return 0;
    }
    default:
        CLogManager::Instance()->LogMessage(LOG_ERROR, 13, u"ProcessBulletinCommand() Unknown Command(=%d)\n",
                                            int32_t(byCmdType));
        return ReportUnknownSubCommand(eUnknownSub_FatalReport, u"Fatal error!!", byCmdType, false, 1, 2850);
    }
    K_GUARD_END(u"GameClientBridge::ProcessBulletinCommand")
}
GAME_MESSAGE_HANDLER(eMainFuncType_Bulletin, GameClientBridge, ProcessBulletinCommand);
