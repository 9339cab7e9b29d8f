// KPlayerBase: the appearance items (item functions of main type 50): the
// dyes of the mount, the hair and the guild cloak through the palette
// window, the hair-style ticket, the gender-change ticket; and the storage
// rent notice (44/10).
//
// A dye opens the palette with the colour the pawn wears; the palette
// previews each colour on the pawn, sends the decision or puts the starting
// colour back on cancel, and the server's result applies the colour to the
// pawn it names. Colours are four bytes 255, red, green, blue, kept as one
// word with 255 in its low byte.
#include "pawn/KPlayerBase.h"

#include "base/StringInfoManager.h"
#include "bridge/GameMessage.h"
#include "character/ModifyManager.h"
#include "character/PlayerAttrManager.h"
#include "core/KException.h"
#include "core/LogManager.h"
#include "crafting/KOrvanPaletteDlg.h"
#include "items/ItemManager.h"
#include "MessageWriter.h"
#include "npc/KOrvanAppearanceDlgs.h"
#include "pawn/PlayerPawnState.h"
#include "scene/KLevel.h"
#include "scene/KViewport.h"
#include "actors/KSkeletalMesh.h"
#include "actors/KSkeletalMeshSection.h"
#include "ui/KWindowManager.h"

namespace {

constexpr int32_t kItemFunctionLogCategory = 13;
// ShowWindow takes this value to bring a window up; the value 1 passed elsewhere in this code
// hides it.
constexpr uint32_t kDyeShowFocus = 0x12;
constexpr uint32_t kMountNoDye = 0x20000;
constexpr int32_t kMountClass = 501;

// The values index the kNames and kLines tables in OpenDyePalette and ApplyDyeResult, so the order
// here and the order of those rows must change together.
enum EDyeKind { eDyeHorse = 0, eDyeHair = 1, eDyeCloak = 2 };

// Packs the three channels above a fixed low byte of 255. For example red 0x10, green 0x20, blue
// 0x30 give 0x302010FF, and DyeRed, DyeGreen and DyeBlue take the same bytes out again by shifts
// of 8, 16 and 24.
uint32_t DyeColour(uint8_t red, uint8_t green, uint8_t blue) {
    return 0xFFu | uint32_t(red) << 8 | uint32_t(green) << 16 | uint32_t(blue) << 24;
}
uint8_t DyeRed(uint32_t colour) { return uint8_t(colour >> 8); }
uint8_t DyeGreen(uint32_t colour) { return uint8_t(colour >> 16); }
uint8_t DyeBlue(uint32_t colour) { return uint8_t(colour >> 24); }

// The format must take exactly one integer, since the value is the sole argument handed on.
void DyeNotice(const char16_t* format, int32_t value) {
    CLogManager::Instance()->LogMessage(LOG_NOTICE, kItemFunctionLogCategory, format, value);
}

// Shows nothing unless debug output is on, so a failure reported through here alone stays
// invisible to an ordinary player. DyeShow has no such condition.
void DyeDebug(const char16_t* text) {
    if (IsDebugOutputOn() && CStringInfoManager::Exists()) CStringInfoManager::Instance()->ShowGameMessage(text);
}

void DyeShow(uint32_t id) {
    if (CStringInfoManager::Exists()) CStringInfoManager::Instance()->ShowGameMessage(id);
}

// Returns null while the window manager does not exist, so callers test the result before they use
// the palette.
KOrvanPaletteDlg* DyePalette() {
    return KWindowManager::Exists() ? KWindowManager::Instance()->FindDialog<KOrvanPaletteDlg>(KOrvanPaletteDlg::kKind)
                                    : nullptr;
}

void HideDyePalette() {
    if (KOrvanPaletteDlg* palette = DyePalette()) palette->ShowWindow(1, 0);
}

// GetItemData reports success with 0. A missing manager or a failed lookup both come back as null,
// which lets callers use this as a plain test that an item id exists.
const SITEMATTR* DyeItemRecord(uint32_t id) {
    const SITEMATTR* attr = nullptr;
    if (!CItemManager::Exists() || CItemManager::Instance()->GetItemData(id, attr) != 0) return nullptr;
    return attr;
}

// A pawn without a mount, or with a mount whose record is not found, counts as not refusing. The
// item flag alone can turn the dye down.
bool MountRefusesDye(const KPlayerBase& pawn) {
    const SITEMATTR* mount = pawn.m_nRideItemID ? DyeItemRecord(uint32_t(pawn.m_nRideItemID)) : nullptr;
    return mount && (mount->dwSystemFunctionFlag & kMountNoDye);
}

void DyeUpdateUI(KPlayerBase* pawn, int32_t type) {
    if (CModifyManager::Exists()) CModifyManager::Instance()->RecvAllUpdateMessage(pawn, type, 0);
}

// 50/0, 50/1, 50/24 with type 0 (payload from the object id): [9] result,
// [10] the dye's backpack index, [12..15] its item id.
struct SDyeOpen {
    uint8_t byResult = 0, byIndex = 0;
    uint32_t unItemID = 0;
};
// The length is checked before any byte is read: the last field covers bytes 12 to 15, so 16 bytes
// are the least that will do. On false the output keeps its defaults, and its result of 0 must not
// be taken for success.
bool ReadDyeOpen(const CMessageReader& message, SDyeOpen& out) {
    if (message.Size() < 16) return false;
    const uint8_t* p = message.Data();
    out.byResult = p[9];
    out.byIndex = p[10];
    out.unItemID = LoadLe32(p + 12);
    return true;
}

// Type 2: [9] result, [10..12] red, green, blue, [13] index, [16..19] item id.
struct SDyeResult {
    // The index and the item id serve just the hair log line in ApplyDyeResult; the result and the
    // colour drive the change itself.
    uint8_t byResult = 0, byIndex = 0;
    uint32_t unColour = 0, unItemID = 0;
};
// The item id ends at byte 19, hence the least size of 20. The three colour bytes are packed at
// once, so the rest of the code handles a single word.
bool ReadDyeResult(const CMessageReader& message, SDyeResult& out) {
    if (message.Size() < 20) return false;
    const uint8_t* p = message.Data();
    out.byResult = p[9];
    out.unColour = DyeColour(p[10], p[11], p[12]);
    out.byIndex = p[13];
    out.unItemID = LoadLe32(p + 16);
    return true;
}

}  // namespace

// ---------------------------------------------------------------- dyes

namespace {

// 50/0, 50/1, 50/24 with type 0: the palette opens with the colour the
// pawn wears and its callbacks for the dye's kind.
int OpenDyePalette(KPlayerBase& player, CMessageReader& message, EDyeKind kind) {
    // Indexed by the dye kind, so a short payload is reported under the name of the handler that
    // received it.
    static constexpr const char16_t* kNames[] = {u"KPlayerBase::S2CSelectHorseColor", u"KPlayerBase::S2CSelectHairColor",
                                                 u"KPlayerBase::S2CSelectGuildCloakColor"};
    SDyeOpen open;
    if (!ReadDyeOpen(message, open))
        return GameMessageReceivers::DropShortPayload(kNames[kind], 0, int32_t(message.Size()), 16);
    // A nonzero result is logged and counts as handled: the palette, its callbacks and the
    // remembered dye stay as they are.
    if (open.byResult != 0) {
        static constexpr const char16_t* kLines[] = {u"S2CSelectHorseColor() byRetval=%d\n",
                                                     u"S2CSelectHairColor() byRetval=%d\n",
                                                     u"S2CSelectGuildCloakColor() byRetval=%d\n"};
        DyeNotice(kLines[kind], open.byResult);
        return 0;
    }
    KOrvanPaletteDlg* palette = DyePalette();
    if (!palette) return -1;
    uint32_t colour = 0;
    switch (kind) {
    case eDyeHorse:
        // A palette still shown for an earlier choice is cancelled first
        // (its owner puts its colour back).
        if (!palette->IsHidden()) palette->OnCancel();
        // Read after the cancel above, so that a colour still being previewed is not taken for the
        // starting one. On failure the function leaves before it replaces any callback.
        if (player.GetHorseColor(colour) != 0) {
            DyeDebug(u"Debug: Dying is failed!! Cann't read the starting color");
            return -1;
        }
        // The three callbacks must be set as a group for one kind, because the same palette serves
        // mount, hair and cloak. One left over from an earlier opening would colour the wrong part
        // of the pawn.
        palette->SetDecideCallback(&player, &KPlayerBase::OnDecideHorseColor_CallBack);
        palette->SetCancelCallback(&player, &KPlayerBase::OnCancelHorseColor_CallBack);
        palette->SetPreviewCallback(&player, &KPlayerBase::OnPreviewHorseColor_CallBack);
        break;
    case eDyeHair:
        // Element 0 is skipped because it holds the constant 255, which DyeColour adds itself.
        colour = DyeColour(player.m_abyHairColor[1], player.m_abyHairColor[2], player.m_abyHairColor[3]);
        palette->SetDecideCallback(&player, &KPlayerBase::OnDecideHairColor_CallBack);
        palette->SetCancelCallback(&player, &KPlayerBase::OnCancelHairColor_CallBack);
        palette->SetPreviewCallback(&player, &KPlayerBase::OnPreviewHairColor_CallBack);
        break;
    case eDyeCloak:
        colour = player.m_dwCloakColor;
        palette->SetDecideCallback(&player, &KPlayerBase::OnDecideGuildCloakColor_CallBack);
        palette->SetCancelCallback(&player, &KPlayerBase::OnCancelGuildCloakColor_CallBack);
        palette->SetPreviewCallback(&player, &KPlayerBase::OnPreviewGuildCloakColor_CallBack);
        break;
    }
    // This colour is what the cancel callbacks and the server's result 1 read back from the
    // palette, so it must be the pawn's colour before the first preview.
    palette->SetOriginalColor(colour);
    // SendDyeDecision later takes the item id and backpack index from the item manager, since the
    // palette's callbacks carry just the owner and a colour.
    if (CItemManager::Exists()) CItemManager::Instance()->SetItemFunctionUseItem(int32_t(open.unItemID), open.byIndex);
    palette->ShowWindow(kDyeShowFocus, 0);
    if (kind == eDyeCloak && KWindowManager::Exists())
        KWindowManager::Instance()->LockDialog(KOrvanPaletteDlg::kKind, 0, 1, 0);
    return 0;
}

}  // namespace

int KPlayerBase::S2CSelectHorseColor(CMessageReader& message) {
    K_GUARD_BEGIN
    return OpenDyePalette(*this, message, eDyeHorse);
    K_GUARD_END(u"KPlayerBase::S2CSelectHorseColor")
}

int KPlayerBase::S2CSelectHairColor(CMessageReader& message) {
    K_GUARD_BEGIN
    return OpenDyePalette(*this, message, eDyeHair);
    K_GUARD_END(u"KPlayerBase::S2CSelectHairColor")
}

int KPlayerBase::S2CSelectGuildCloakColor(CMessageReader& message) {
    K_GUARD_BEGIN
    return OpenDyePalette(*this, message, eDyeCloak);
    K_GUARD_END(u"KPlayerBase::S2CSelectGuildCloakColor")
}

// The owner comes back as a void pointer and is cast straight to KPlayerBase, so the pointer
// registered with the palette must be a KPlayerBase pointer. The other dye callbacks rely on the
// same rule.
void KPlayerBase::OnPreviewHorseColor_CallBack(void* owner, uint32_t colour) {
    K_GUARD_BEGIN
    auto* pawn = static_cast<KPlayerBase*>(owner);
    if (!pawn) return DyeDebug(u"Debug: Dying is failed!![Preview]The returned object=NULL");
    // A pawn that has dismounted while the palette is open has nothing to colour; the preview is
    // ignored and the palette stays up.
    if (!pawn->IsRiding()) return;
    // The mount is looked up again at each preview, so a change to a mount that refuses dye is
    // noticed while the palette is open. The palette then hides and the player gets a message.
    if (MountRefusesDye(*pawn)) {
        HideDyePalette();
        DyeShow(50062);
        return;
    }
    pawn->SetHorseColor(colour);
    K_GUARD_END(u"KPlayerBase::OnPreviewHorseColor_CallBack")
}

// Changes the look on this client alone; nothing goes to the server until the decision callback
// runs.
void KPlayerBase::OnPreviewHairColor_CallBack(void* owner, uint32_t colour) {
    K_GUARD_BEGIN
    auto* pawn = static_cast<KPlayerBase*>(owner);
    if (!pawn) return DyeDebug(u"Debug: Dying is failed!![Preview]The returned object=NULL");
    pawn->SetHairColor(colour);
    K_GUARD_END(u"KPlayerBase::OnPreviewHairColor_CallBack")
}

void KPlayerBase::OnPreviewGuildCloakColor_CallBack(void* owner, uint32_t colour) {
    K_GUARD_BEGIN
    auto* pawn = static_cast<KPlayerBase*>(owner);
    if (!pawn) return DyeDebug(u"Debug: Dying is failed!![Preview]The returned object=NULL");
    // Black is shown as blue 1: the cloak's black stands for no dye.
    if (DyeRed(colour) == 0 && DyeGreen(colour) == 0 && DyeBlue(colour) == 0) colour = DyeColour(0, 0, 1);
    // The replacement colour goes to the pawn and not back to the palette, so the decision
    // callback still sends the colour it is given, black included.
    pawn->SetCloakColor(colour);
    K_GUARD_END(u"KPlayerBase::OnPreviewGuildCloakColor_CallBack")
}

namespace {

// The colour decision of 50/0, 50/1, 50/24: red, green, blue with the dye
// the opening remembered.
int SendDyeDecision(uint8_t sub, uint32_t colour) {
    CMessageWriter m;
    WriteProtoHeader(m, eDestServerType_Game, eMainFuncType_ItemFunction, sub);
    m.WriteU8(1);
    m.WriteZeros(1);
    m.WriteU8(DyeRed(colour));
    m.WriteU8(DyeGreen(colour));
    m.WriteU8(DyeBlue(colour));
    const CItemManager* items = CItemManager::Exists() ? CItemManager::Instance() : nullptr;
    m.WriteU8(items ? items->GetItemFunctionUseItemIndex() : 0);
    m.WriteZeros(2);
    m.WriteU32(items ? uint32_t(items->GetItemFunctionUseItemID()) : 0);
    return SendGameMessage(m, false);
}

}  // namespace

// Sends the choice and leaves the pawn's colour alone; the lasting change comes with the server's
// answer in ApplyDyeResult.
void KPlayerBase::OnDecideHorseColor_CallBack(void* owner, uint32_t colour) {
    K_GUARD_BEGIN
    auto* pawn = static_cast<KPlayerBase*>(owner);
    if (!pawn) return DyeDebug(u"Debug: Dying is failed!![OK]The returned object=NULL");
    pawn->C2SSetHorseColor(colour);
    K_GUARD_END(u"KPlayerBase::OnDecideHorseColor_CallBack")
}

void KPlayerBase::OnDecideHairColor_CallBack(void* owner, uint32_t colour) {
    K_GUARD_BEGIN
    auto* pawn = static_cast<KPlayerBase*>(owner);
    if (!pawn) return DyeDebug(u"Debug: Dying is failed!![OK]The returned object=NULL");
    pawn->C2SSetHairColor(colour);
    K_GUARD_END(u"KPlayerBase::OnDecideHairColor_CallBack")
}

void KPlayerBase::OnDecideGuildCloakColor_CallBack(void* owner, uint32_t colour) {
    K_GUARD_BEGIN
    auto* pawn = static_cast<KPlayerBase*>(owner);
    if (!pawn) return DyeDebug(u"Debug: Dying is failed!![OK]The returned object=NULL");
    pawn->C2SSetGuildCloakColor(colour);
    K_GUARD_END(u"KPlayerBase::OnDecideGuildCloakColor_CallBack")
}

// The sub number must match the one the server uses for this kind: 0 for the mount, 1 for the hair
// and 24 for the cloak.
int KPlayerBase::C2SSetHorseColor(uint32_t colour) { K_GUARD_BEGIN return SendDyeDecision(0, colour);  K_GUARD_END(u"KPlayerBase::C2SSetHorseColor") }
int KPlayerBase::C2SSetHairColor(uint32_t colour) { K_GUARD_BEGIN return SendDyeDecision(1, colour);  K_GUARD_END(u"KPlayerBase::C2SSetHairColor") }
int KPlayerBase::C2SSetGuildCloakColor(uint32_t colour) { K_GUARD_BEGIN return SendDyeDecision(24, colour);  K_GUARD_END(u"KPlayerBase::C2SSetGuildCloakColor") }

void KPlayerBase::OnCancelHorseColor_CallBack(void* owner) {
    K_GUARD_BEGIN
    auto* pawn = static_cast<KPlayerBase*>(owner);
    if (!pawn) return DyeDebug(u"Debug: Dying is failed!![Cancel]The returned object=NULL");
    KOrvanPaletteDlg* palette = DyePalette();
    // The starting colour lives in the palette, so without a palette nothing is put back. A mount
    // that refuses dye is left untouched, as in the preview, which never coloured it.
    if (palette && !MountRefusesDye(*pawn)) pawn->SetHorseColor(palette->GetOriginalColor());
    K_GUARD_END(u"KPlayerBase::OnCancelHorseColor_CallBack")
}

void KPlayerBase::OnCancelHairColor_CallBack(void* owner) {
    K_GUARD_BEGIN
    auto* pawn = static_cast<KPlayerBase*>(owner);
    if (!pawn) return DyeDebug(u"Debug: Dying is failed!![Cancel]The returned object=NULL");
    if (KOrvanPaletteDlg* palette = DyePalette()) pawn->SetHairColor(palette->GetOriginalColor());
    K_GUARD_END(u"KPlayerBase::OnCancelHairColor_CallBack")
}

void KPlayerBase::OnCancelGuildCloakColor_CallBack(void* owner) {
    K_GUARD_BEGIN
    auto* pawn = static_cast<KPlayerBase*>(owner);
    if (!pawn) return DyeDebug(u"Debug: Dying is failed!![Cancel]The returned object=NULL");
    // The starting colour goes back exactly as it was read at opening, without the preview's
    // replacement of black, so an undyed cloak returns to its undyed value.
    if (KOrvanPaletteDlg* palette = DyePalette()) pawn->SetCloakColor(palette->GetOriginalColor());
    K_GUARD_END(u"KPlayerBase::OnCancelGuildCloakColor_CallBack")
}

namespace {

// 50/0, 50/1, 50/24 with type 2: the server's result applies the colour to
// the pawn (or puts the starting colour back).
int ApplyDyeResult(KPlayerBase& player, CMessageReader& message, EDyeKind kind) {
    static constexpr const char16_t* kNames[] = {u"KPlayerBase::S2CSetHorseColor", u"KPlayerBase::S2CSetHairColor",
                                                 u"KPlayerBase::S2CSetGuildCloakColor"};
    SDyeResult result;
    if (!ReadDyeResult(message, result))
        return GameMessageReceivers::DropShortPayload(kNames[kind], 0, int32_t(message.Size()), 20);
    // Logged before the result is looked at, so refused hair dyes appear in the log too.
    if (kind == eDyeHair)
        CLogManager::Instance()->LogMessage(LOG_NOTICE, kItemFunctionLogCategory,
                                            u"S2CSetHairColor()Color(R%d, G%d, B%d) ID=%d, Idx=%d\n",
                                            int32_t(DyeRed(result.unColour)), int32_t(DyeGreen(result.unColour)),
                                            int32_t(DyeBlue(result.unColour)), int32_t(result.unItemID),
                                            int32_t(result.byIndex));
    // The result may concern another player's pawn. The colour is applied to whichever pawn this
    // is, but the window updates belong to the main player.
    const bool main = &player == KPlayerBase::s_pMainPlayer;
    switch (result.byResult) {
    case 0:
        // The mount branch returns at once, so the update message and the hiding of the palette
        // below apply to hair and cloak.
        if (kind == eDyeHorse) {
            player.SetHorseColor(result.unColour);
            return 0;
        }
        if (kind == eDyeHair) {
            player.SetHairColor(result.unColour);
        } else {
            CCompItemData* cloak = nullptr;
            // A return of 100 together with a non-null item means the position is filled. The dye
            // is stored in the worn cloak item as well as on the pawn, so that both hold the same
            // colour.
            if (player.GetDollEquip(12, cloak) == 100 && cloak)
                cloak->SetDyeColor(DyeRed(result.unColour), DyeGreen(result.unColour), DyeBlue(result.unColour));
            player.SetCloakColor(result.unColour);
        }
        if (main) {
            DyeUpdateUI(&player, 30);
            HideDyePalette();
        }
        return 0;
    case 1: {
        KOrvanPaletteDlg* palette = DyePalette();
        if (!palette) return -1;
        // The starting colour is read from the palette's shared state, not from the message. If
        // the palette cannot be found there is no colour to restore, and -1 is returned.
        const uint32_t start = palette->GetOriginalColor();
        if (kind == eDyeHorse) player.SetHorseColor(start);
        else if (kind == eDyeHair) player.SetHairColor(start);
        else player.SetCloakColor(start);
        DyeShow(50054);
        return 0;
    }
    // Result 2 has its own message for the mount alone; for hair and cloak it falls through and is
    // logged like an unknown result.
    case 2:
        if (kind == eDyeHorse) {
            DyeShow(50055);
            return 0;
        }
        [[fallthrough]];
    default: {
        static constexpr const char16_t* kLines[] = {u"S2CSetHorseColor() byRetval=%d\n",
                                                     u"S2CSetHairColor() byRetval=%d\n",
                                                     u"S2CSetGuildCloakColor() byRetval=%d\n"};
        DyeNotice(kLines[kind], result.byResult);
        return 0;
    }
    }
}

}  // namespace

int KPlayerBase::S2CSetHorseColor(CMessageReader& message) {
    K_GUARD_BEGIN
    return ApplyDyeResult(*this, message, eDyeHorse);
    K_GUARD_END(u"KPlayerBase::S2CSetHorseColor")
}

int KPlayerBase::S2CSetHairColor(CMessageReader& message) {
    K_GUARD_BEGIN
    return ApplyDyeResult(*this, message, eDyeHair);
    K_GUARD_END(u"KPlayerBase::S2CSetHairColor")
}

int KPlayerBase::S2CSetGuildCloakColor(CMessageReader& message) {
    K_GUARD_BEGIN
    return ApplyDyeResult(*this, message, eDyeCloak);
    K_GUARD_END(u"KPlayerBase::S2CSetGuildCloakColor")
}

// ---------------------------------------------------------------- hair style

int KPlayerBase::S2CCutCoiffure(CMessageReader& message) {
    K_GUARD_BEGIN
    // [13] the ticket's backpack index, [16..19] its item id.
    if (message.Size() < 16)
        return GameMessageReceivers::DropShortPayload(u"KPlayerBase::S2CCutCoiffure", 2, int32_t(message.Size()), 16);
    KOrvanCoiffureDlg* window = KOrvanCoiffureDlg::Find();
    if (!window) return -1;
    const uint8_t* p = message.Data();
    // A window already on screen is not shown a second time, but it still takes the new ticket
    // below.
    if (window->IsHidden()) window->ShowWindow(kDyeShowFocus, 0);
    // The payload starts at message offset 4, so byte 9 here is offset 13 and byte 12 is offset
    // 16.
    window->SetCoiffureItemID(LoadLe32(p + 12), p[9]);
    if (KWindowManager::Exists()) KWindowManager::Instance()->LockDialog(KOrvanCoiffureDlg::kKind, 0, 1, 0);
    return 0;
    K_GUARD_END(u"KPlayerBase::S2CCutCoiffure")
}

int KPlayerBase::S2CSetCoiffure(CMessageReader& message) {
    K_GUARD_BEGIN
    // [14] the chosen style index, [16..19] the ticket.
    if (message.Size() < 16)
        return GameMessageReceivers::DropShortPayload(u"KPlayerBase::S2CSetCoiffure", 2, int32_t(message.Size()), 16);
    const uint8_t* p = message.Data();
    // The ticket's record and the resulting hair item are both checked before the pawn is touched,
    // so a bad ticket leaves the old hair in place.
    const SITEMATTR* ticket = DyeItemRecord(LoadLe32(p + 12));
    if (!ticket) return -1;
    // Hair ids are grouped by character type in hundreds, and the ticket's argument at the chosen
    // index gives the place in the group. With type 3 and an argument of 12 the hair item is 312.
    const uint32_t hair = uint32_t(m_byCharType) * 100 + uint32_t(ticket->GetArgument(p[10]));
    if (!DyeItemRecord(hair)) return -1;
    // A turned pawn gets its own skeleton and meshes back first, so that the new hair is set on
    // the pawn's own model. ResetTurnProcess follows once the hair is in place.
    if (IsTurnModel()) {
        TurnRestoreSkelModel();
        TurnRestoreMeshModel();
    }
    SetupHair(hair);
    // Must follow each change of hair, because the gender change derives its new hair id from this
    // field.
    m_unHairItemID = hair;
    const bool main = this == s_pMainPlayer;
    // The two updates enclose ResetTurnProcess: 40 goes out before it and 41 after it. The gender
    // change keeps the same order.
    if (main) DyeUpdateUI(this, 40);
    ResetTurnProcess();
    if (main) DyeUpdateUI(this, 41);
    return 0;
    K_GUARD_END(u"KPlayerBase::S2CSetCoiffure")
}

// ---------------------------------------------------------------- gender change

int KPlayerBase::S2CBeginSexTransform(CMessageReader& message) {
    K_GUARD_BEGIN
    // Payload from [4]: [4] 0, [5] the ticket's backpack index.
    if (message.Size() < 2)
        return GameMessageReceivers::DropShortPayload(u"KPlayerBase::S2CBeginSexTransform", 19, int32_t(message.Size()), 2);
    KOrvanSexTransformDlg* window = KOrvanSexTransformDlg::Find();
    // With the window already open the message is ignored, so the ticket index that window holds
    // is not replaced halfway through.
    if (!window || !window->IsHidden()) return 0;
    window->SetItemIndex(message.Data()[1]);
    window->ShowWindow(kDyeShowFocus, 0);
    return 0;
    K_GUARD_END(u"KPlayerBase::S2CBeginSexTransform")
}

namespace {

// The gender change's new hair item (from the old type) and face item
// (from the new type) for a style digit.
uint32_t SexTransformHair(uint32_t oldHair, uint8_t oldType, uint8_t digit) {
    const int64_t base = (oldType & 1) ? (int64_t(oldHair) - 100) / 10 : (int64_t(oldHair) + 100) / 10;
    return uint32_t(int64_t(digit) + 10 * base);
}

// Tests the new type where the hair function tests the old one. The two always differ in parity,
// so face and hair move in the same direction: face 312 with new type 2 and digit 5 becomes 215.
uint32_t SexTransformFace(uint32_t oldFace, uint8_t newType, uint8_t digit) {
    const int64_t base = (newType & 1) == 0 ? (int64_t(oldFace) - 100) / 10 : (int64_t(oldFace) + 100) / 10;
    return uint32_t(int64_t(digit) + 10 * base);
}

}  // namespace

int KPlayerBase::S2CSetSexTransform(CMessageReader& message) {
    K_GUARD_BEGIN
    // Payload from [4]: [4] 1, [5..7] red, green, blue, [8..15] the pawn,
    // [16] hair style digit, [17] face style digit, [18] hiding flags.
    if (message.Size() < 15)
        return GameMessageReceivers::DropShortPayload(u"KPlayerBase::S2CSetSexTransform", 19, int32_t(message.Size()), 15);
    const uint8_t* p = message.Data();
    const uint8_t oldType = m_byCharType;
    // Types come in pairs of an even number and the odd one after it, and the change swaps within
    // the pair: 2 becomes 3, and 3 becomes 2.
    const uint8_t newType = (oldType & 1) ? uint8_t(oldType - 1) : uint8_t(oldType + 1);
    // Both ids are worked out from the fields as they stand now, so this has to come before those
    // fields are overwritten below.
    const uint32_t hair = SexTransformHair(m_unHairItemID, oldType, p[12]);
    const uint32_t face = SexTransformFace(m_unFaceItemID, newType, p[13]);
    const uint8_t hidden = p[14];
    // Everything that can fail is checked before the pawn changes: a
    // failure leaves the look as it was.
    SPCAttrData look;
    // Serves as the failure flag and as the word for the log. The checks form a chain, so the
    // first failure is the one named, and the body items are looked up only after the look record
    // has been filled.
    const char16_t* missing = nullptr;
    if (!DyeItemRecord(hair)) missing = u"hair item";
    else if (!DyeItemRecord(face)) missing = u"face item";
    else if (!CPlayerAttrManager::Exists() || CPlayerAttrManager::Instance()->GetSkelMeshData(newType, look) != 0)
        missing = u"look record";
    const SITEMATTR* body[2] = {nullptr, nullptr};
    if (!missing) {
        body[0] = DyeItemRecord(look.m_unUpperBodyItemID);
        body[1] = DyeItemRecord(look.m_unLowBodyItemID);
        if (!body[0] || !body[1]) missing = u"body item";
    }
    if (missing) {
        CLogManager::Instance()->LogMessage(LOG_ERROR, kItemFunctionLogCategory,
                                            u"KPlayerBase::S2CSetSexTransform no %s for type %d (hair %d, face %d)\n",
                                            missing, int32_t(newType), int32_t(hair), int32_t(face));
        return -1;
    }
    if (IsTurnModel()) {
        TurnRestoreSkelModel();
        TurnRestoreMeshModel();
    }
    // The worn items, in the order they go back on, with their hiding bit.
    struct SWorn {
        int32_t position, bit;
        // Stays 0 for an empty position, and the loops below skip such an entry.
        uint32_t item;
    } worn[] = {{4, 3, 0}, {7, 5, 0}, {12, 7, 0}, {0, 0, 0}, {1, 1, 0}, {2, 2, 0}, {6, 4, 0}, {8, 6, 0}};
    // The item ids are copied out before the type changes, since they are needed again to put the
    // items back on the new body.
    for (SWorn& w : worn) {
        CCompItemData* item = nullptr;
        if (GetDollEquip(w.position, item) == 100 && item) w.item = item->GetItemID();
    }
    // The items at positions 8 and 6 are taken off while the pawn still has its old type. Position
    // 8 uses slot 8 and position 6 uses slot 17, and the same mapping is used when they go back
    // on.
    for (const SWorn& w : worn)
        if ((w.position == 8 || w.position == 6) && w.item) DeteachEquip(w.item, w.position == 8 ? 8 : 17);
    // From here on the pawn has its new type, so the steps that need the old one must stay above
    // this line.
    SetCharacterType(newType);
    uint32_t packed[2] = {};
    const SITEMATTR* mount = m_nRideItemID ? DyeItemRecord(uint32_t(m_nRideItemID)) : nullptr;
    GetDefaultBoundingBoxData(packed, IsRiding(), mount && mount->wClassify == kMountClass ? mount->GetArgument(6) : 0);
    // Each packed word holds two 16-bit sizes, low half first: 0x00280064 gives 100 and then 40.
    // The first of the four also sets the camera height at the end.
    const uint16_t box[4] = {uint16_t(packed[0]), uint16_t(packed[0] >> 16), uint16_t(packed[1]),
                             uint16_t(packed[1] >> 16)};
    // The upper (0) and lower (1) body parts take the new type's default
    // pieces in place, named for the new type, and load them at once.
    for (int32_t part = 0; part < 2; ++part) {
        WriteBodyPart(body[part], part);
        KSkeletalMeshSection* section = m_vecpMeshSection[part];
        if (section && section->m_pSkelMeshProp) section->m_pSkelMeshProp->DirectGetResource();
    }
    SetupHair(hair);
    // Follows SetupHair so that the colour lands on the new hair and not on the one being
    // replaced.
    SetHairColor(DyeColour(p[1], p[2], p[3]));
    m_unHairItemID = hair;
    // OpenDyePalette builds its starting hair colour from these bytes, so they have to agree with
    // the colour just set.
    m_abyHairColor[0] = 255;
    m_abyHairColor[1] = p[1];
    m_abyHairColor[2] = p[2];
    m_abyHairColor[3] = p[3];
    m_unFaceItemID = face;
    SetupFace(face);
    if (m_pAnimResName) m_pAnimResName->SetFullPkgName(look.m_strDefaultSkelAnim);
    // A set bit in the hiding flags keeps that item off the model: with flags 0x08, bit 3 is set
    // and the item at position 4 is not attached. The order of the table decides the order of
    // attaching.
    for (const SWorn& w : worn)
        if (w.item && !(hidden & (1u << w.bit))) AttachEquip(w.item, w.position == 8 ? 8 : 17);
    const bool main = this == s_pMainPlayer;
    if (main) {
        if (KOrvanSexTransformDlg* window = KOrvanSexTransformDlg::Find()) window->ShowWindow(1, 0);
        DyeUpdateUI(this, 40);
    }
    ResetTurnProcess();
    if (main) {
        DyeUpdateUI(this, 41);
        DyeShow(19065);
    }
    KLevel* level = dynamic_cast<KLevel*>(m_pLevel);
    // The actor is taken out of the level before its collision box changes and registered again
    // afterwards, so the level never holds it under the old size. Without a level the box is still
    // set.
    if (level) level->UnRegKActor(this);
    SetupCollectionData(box);
    if (level) level->RegKActor(this, 1);
    // The main player's camera follows the new height: the box's first size
    // value, in tenths of a unit, three tenths of it above the feet.
    if (level && main) {
        // A first size value of 180 means 18.0 units, which puts the camera offset at 5.4. It is
        // stored in the pawn's state as well as given to the viewport, which may not exist.
        PawnState().m_vCameraOffset = KVector3{0.0f, 0.0f, float(box[0]) / 10.0f * 0.3f};
        if (g_pActiveViewport) g_pActiveViewport->SetChasingOffset(PawnState().m_vCameraOffset);
    }
    return 0;
    K_GUARD_END(u"KPlayerBase::S2CSetSexTransform")
}

// ---------------------------------------------------------------- storage rent

int KPlayerBase::S2CBuyStorageRent(CMessageReader& message) {
    K_GUARD_BEGIN
    if (message.Size() < 1)
        return GameMessageReceivers::DropShortPayload(u"KPlayerBase::S2CBuyStorageRent", 10, 0, 1);
    const uint8_t result = message.Data()[0];
    // The result is logged whatever its value, because the messages below appear only with debug
    // output on.
    DyeNotice(u"KPlayerBase::S2CBuyStorageRent() Result=%d\n", result);
    switch (result) {
    // Results 17 to 19 are known notices and count as handled with 0; any other value falls to the
    // default and answers -1.
    case 17: DyeDebug(u"DEBUG INFO.The Notify for buy storage, Query in the rent service is processing!!"); return 0;
    case 18: DyeDebug(u"DEBUG INFO.The Notify for buy storage, Query in the rent service is failed!!"); return 0;
    case 19: DyeDebug(u"DEBUG INFO.The Notify for buy storage, Start to the rent service is failed!!"); return 0;
    default:
        if (IsDebugOutputOn() && CStringInfoManager::Exists())
            CStringInfoManager::Instance()->ShowGameMessage(u"Debug：S2CBuyStorageRent() byResult=%d", int32_t(result));
        return -1;
    }
    K_GUARD_END(u"KPlayerBase::S2CBuyStorageRent")
}
