// KOrvanBackpackMainDlg: the answers of the pop-up input window that the
// player's item-function messages open (50/4 the name of a player to warp
// to, 50/16 the key-pad code of an item).
#include <cstring>

#include "bridge/GameMessage.h"
#include "core/KException.h"
#include "core/LogManager.h"
#include "items/ItemAreaMain.h"
#include "items/ItemManager.h"
#include "items/KOrvanBackpackMainDlg.h"
#include "pawn/KPlayerBase.h"
#include "pawn/PlayerWarp.h"
#include "pawn/WarpMessages.h"
#include "ui/KWindowManager.h"
#include "base/PopupCallbackData.h"
#include "base/StringInfoManager.h"

namespace {

constexpr int kBackpackInputLogCategory = 13;
constexpr uint32_t kEmptyNameText = 4513;
constexpr uint32_t kEmptyKeyPadText = 18938;
constexpr uint8_t kOwnNameWarpCode = 25;
constexpr int32_t kWarpToActorFieldUnits = 17;  // 16 characters and the terminator

const SPopupCallbackData* BackpackInputAnswer(const void* data, int32_t size) {
    if (!data || size < int32_t(sizeof(SPopupCallbackData))) return nullptr;
    const auto* record = static_cast<const SPopupCallbackData*>(data);
    return record->nResult != 0 ? record : nullptr;
}

int32_t BackpackInputUnits(const char16_t* text) {
    int32_t n = 0;
    while (n < SPopupCallbackData::kTextUnits && text[n] != 0) ++n;
    return n;
}

void BackpackInputBox(uint32_t textId) {
    KBasicString text;
    if (CStringInfoManager::Exists()) CStringInfoManager::Instance()->GetStringInfoData(textId, text);
    if (KWindowManager::Exists())
        KWindowManager::Instance()->MessageBox(&text, 2, nullptr, nullptr, 4, 4, 1, 0, 0xFFFF, 0, nullptr, 0, 0.0f, 0, 0,
                                               0);
}

}  // namespace

void KOrvanBackpackMainDlg::WarpToActorCallBack(void*, const void* data, int32_t size) {
    K_GUARD_BEGIN
    const SPopupCallbackData* answer = BackpackInputAnswer(data, size);
    if (!answer) return;
    const int32_t units = BackpackInputUnits(answer->szText);
    if (units == 0) {
        BackpackInputBox(kEmptyNameText);
        return;
    }
    KPlayerBase* player = KPlayerBase::s_pMainPlayer;
    if (player && player->m_strName.View() == std::u16string_view(answer->szText, size_t(units))) {
        // The refusal as if the server had answered: a result record of its
        // own through the player's warp-result handler; nothing is sent.
        AnswerWarpLocally(*player, kOwnNameWarpCode);
        return;
    }
    if (units > KPlayerBase::kWarpToActorNameUnits) {
        CLogManager::Instance()->LogMessage(LOG_NOTICE, kBackpackInputLogCategory,
                                            u"KOrvanBackpackMainDlg::WarpToActorCallBack() a name of %d characters: not sent\n",
                                            units);
        return;
    }
    CMessageWriter message;
    WriteProtoHeader(message, eDestServerType_Game, 34, 1);
    for (int32_t i = 0; i < kWarpToActorFieldUnits; ++i) message.WriteU16(i < units ? uint16_t(answer->szText[i]) : 0);
    message.WriteU8(uint8_t(units));
    message.WriteU8(0);
    SendGameMessage(message, false);
    K_GUARD_END(u"KOrvanBackpackMainDlg::WarpToActorCallBack")
}

void KOrvanBackpackMainDlg::OnItemKeyPadCallBack(void*, const void* data, int32_t size) {
    K_GUARD_BEGIN
    const SPopupCallbackData* answer = BackpackInputAnswer(data, size);
    if (!answer) return;
    const int32_t units = BackpackInputUnits(answer->szText);
    if (units == 0) {
        BackpackInputBox(kEmptyKeyPadText);
        return;
    }
    KPlayerBase* player = KPlayerBase::s_pMainPlayer;
    if (!player || !CItemManager::Exists()) return;
    // The code goes with the item chosen before the server asked for it:
    // when that slot no longer holds that item (moved, used up, swapped
    // meanwhile) nothing is sent.
    const uint8_t index = CItemManager::Instance()->GetItemFunctionUseItemIndex();
    const uint32_t remembered = uint32_t(CItemManager::Instance()->GetItemFunctionUseItemID());
    const uint32_t itemId = player->GetItemAreaMain()->GetItemIDByIndex(index);
    if (itemId == 0 || itemId != remembered) {
        CLogManager::Instance()->LogMessage(LOG_NOTICE, kBackpackInputLogCategory,
                                            u"KOrvanBackpackMainDlg::OnItemKeyPadCallBack() slot %d holds item %d, not %d: not sent\n",
                                            int32_t(index), int32_t(itemId), int32_t(remembered));
        return;
    }
    uint8_t code[kKeyPadCodeBytes] = {};
    for (int32_t i = 0; i < units && i < kKeyPadCodeBytes; ++i) {
        // One byte a character, printable ASCII only: any other character
        // would reach the server as another code than the one entered.
        if (answer->szText[i] < 0x20 || answer->szText[i] > 0x7E) {
            BackpackInputBox(kEmptyKeyPadText);
            return;
        }
        code[i] = uint8_t(answer->szText[i]);
    }
    CMessageWriter message;
    WriteProtoHeader(message, eDestServerType_Game, 50, 6);
    message.WriteZeros(2);
    message.WriteU8(index);
    message.WriteU8(0);
    message.WriteU32(itemId);
    message.WriteBytes(code, sizeof(code));
    message.WriteZeros(3);
    SendGameMessage(message, false);
    std::memset(code, 0, sizeof(code));
    K_GUARD_END(u"KOrvanBackpackMainDlg::OnItemKeyPadCallBack")
}
