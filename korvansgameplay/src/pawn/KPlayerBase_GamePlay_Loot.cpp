// The player's loot buffers (main type 45): the buffer notices that fill the
// non-pick and allocation windows, the player's decision (45/0) and the loot
// messages the chat shows for the own buffer, the team's and the raid's.
#include <vector>

#include "base/StringInfoManager.h"
#include "base/SysFunctionManager.h"
#include "bridge/GameClientBridge.h"
#include "core/KException.h"
#include "core/LogManager.h"
#include "files/KSystemConfig.h"
#include "pawn/KOrvansController.h"
#include "pawn/KPlayerBase.h"
#include "team/KOrvanAllocateDlg.h"
#include "team/KOrvanNonPickDlg.h"
#include "team/LootMessages.h"
#include "team/RAIDManager.h"
#include "team/TeamManager.h"
#include "ui/KWindowManager.h"

namespace {
constexpr int32_t kLootMsgLogCategory = 13;
constexpr int32_t kDecideCommand = 6;
constexpr uint32_t kRefusedText = 50059;
constexpr int32_t kLootShowWithFocus = 0x12;
// A squared distance, 400 * 400, so the range test needs no square root.
constexpr float kTeamLootSeenSq = 160000.0f;

// Logs the size and answers -1, which lets a handler return this call directly.
int LootShort(const char16_t* name, int32_t size, int32_t needed) {
    CLogManager::Instance()->LogMessage(LOG_ERROR, kLootMsgLogCategory, u"%s: %d bytes, %d needed\n", name, size, needed);
    return -1;
}

// Null while the string manager doesn't exist; callers test it before showing a text.
CStringInfoManager* LootStrings() { return CStringInfoManager::Exists() ? CStringInfoManager::Instance() : nullptr; }

// A debug text: shown while debug output is on; the handler answers -1.
int LootDebug(const char16_t* text) {
    // The answer is -1 whether or not the text is shown, so turning debug output on doesn't change
    // a handler's result.
    if (IsDebugOutputOn())
        if (CStringInfoManager* strings = LootStrings()) strings->ShowGameMessage(text);
    return -1;
}

// The team bit of the flags picks the allocation window, otherwise the non-pick window. The result
// can be null, and the notices then end quietly.
KOrvanBufferDlgBase* LootBufferWindow(uint8_t flags) {
    if (!KWindowManager::Exists()) return nullptr;
    KWindowManager* manager = KWindowManager::Instance();
    if (flags & SLootFlags::kTeamBuffer) return manager->FindDialog<KOrvanAllocateDlg>(KOrvanAllocateDlg::kKind);
    return manager->FindDialog<KOrvanNonPickDlg>(KOrvanNonPickDlg::kKind);
}

// Empties the window's data but doesn't hide the window.
void LootClearNonPickWindow() {
    if (KWindowManager::Exists())
        if (auto* window = KWindowManager::Instance()->FindDialog<KOrvanNonPickDlg>(KOrvanNonPickDlg::kKind))
            window->ClearData();
}

KActor* FindLootActor(uint64_t id) {
    GameClientBridge* bridge = GameClientBridge::Dispatching();
    // The bridge that is dispatching right now comes first; the controller's bridge is the
    // fallback when there is none.
    if (!bridge) bridge = KOrvansController::s_pBridge;
    if (!bridge || id == 0) return nullptr;
    // The result of FindKActor isn't tested, so the null set here is what marks an actor that was
    // not found.
    KActor* actor = nullptr;
    bridge->FindKActor(uint32_t(id), uint32_t(id >> 32), &actor);
    return actor;
}

// The team's name of an id: empty for 0 or an id that is no member.
KBasicString LootTeamName(uint64_t id) {
    if (id == 0 || !CTeamManager::Exists()) return KBasicString();
    const CTeamManager* team = CTeamManager::Instance();
    const CTeamManager::SMemberInfo* member = team->GetMemberInfo(team->FindMemberInfoIndex(id));
    return member ? member->strName : KBasicString();
}

// Every entry's text of a list message (kinds 0 and 2, event 0).
void LootShowEveryEntry(const SLootMessage& message, uint32_t text) {
    CStringInfoManager* strings = LootStrings();
    if (!strings) return;
    for (const SLootMessageEntry& entry : message.vecEntry)
        strings->ShowGameMessage(text, int32_t(entry.dwItemID), int32_t(entry.byCount));
}

}  // namespace

// ---------------------------------------------------------------- the decision

// The loot decision (45/0, route 3): buffer type (its lowest bit picks
// the team buffer), decision (0 take or allocate, 1 give up), the item,
// its key and the chosen member (0 for take and give up). -1 and game
// message 50059 when the event state forbids command 6.
int KPlayerBase::C2SDecideNonPack(int32_t bufferType, uint8_t decision, uint32_t itemId, uint8_t key, uint64_t target) {
    // The refusal is shown locally and no message leaves the client; otherwise the result is that
    // of SendRecord.
    K_GUARD_BEGIN
    if (!CheckIsLegalCommand(kDecideCommand)) {
        if (CStringInfoManager* strings = LootStrings()) strings->ShowGameMessage(kRefusedText);
        return -1;
    }
    SDecideNonPackRecord record;
    // The lowest bit of the buffer type moves to bit 4 of the flags: type 3 sets 0x10, type 2
    // leaves it clear.
    record.byFlags = uint8_t(SDecideNonPackRecord::kDecisionKind | ((bufferType & 1) << 4));
    record.byDecision = decision;
    record.byKey = key;
    record.dwItemID = itemId;
    record.qwTarget = target;
    return SendRecord(eDestServerType_Game, eMainFuncType_NonPack, 0, record);
    K_GUARD_END(u"KPlayerBase::C2SDecideNonPack")
}

// ---------------------------------------------------------------- the notices

int KPlayerBase::S2CNotifyNonPack(CMessageReader& message) {
    K_GUARD_BEGIN
    SItemBufferNotify notify;
    if (!notify.Read(message))
        return LootShort(u"KPlayerBase::S2CNotifyNonPack", int32_t(message.Size()), LeastRecordBytes<SItemBufferNotify>());
    // The notice's own flags choose the window. Without one the notice is dropped, yet it answers
    // 0 because the message itself was well formed.
    KOrvanBufferDlgBase* window = LootBufferWindow(notify.byFlags);
    if (!window) return 0;
    // An already visible window is not shown again, so repeated notices only update its item.
    if (window->IsHidden()) window->ShowWindow(kLootShowWithFocus, 0);
    window->UpdateItem(notify);
    return 0;
    K_GUARD_END(u"KPlayerBase::S2CNotifyNonPack")
}

// Checks the length and the entry count on the raw bytes before it decodes the list, then hands
// the whole list to the window in one call.
int KPlayerBase::S2CNotifyNonPackAll(CMessageReader& message) {
    K_GUARD_BEGIN
    const int32_t size = int32_t(message.Size());
    // The four header bytes must be there before bytes[1] is looked at.
    if (size < 4) return LootShort(u"KPlayerBase::S2CNotifyNonPackAll", size, 4);
    const uint8_t* bytes = message.Current();
    const int32_t count = bytes[1];
    // An oversized count is refused before Read runs, and no part of the list is used.
    if (count > int32_t(SItemBufferList::kMaxEntries)) {
        CLogManager::Instance()->LogMessage(LOG_ERROR, kLootMsgLogCategory,
                                            u"KPlayerBase::S2CNotifyNonPackAll: %d entries, at most %d: dropped\n", count,
                                            int32_t(SItemBufferList::kMaxEntries));
        return -1;
    }
    SItemBufferList list;
    // The needed size in the log follows from the count: three entries make 4 + 8 * 3 = 28 bytes.
    if (!list.Read(message)) return LootShort(u"KPlayerBase::S2CNotifyNonPackAll", size, 4 + 8 * count);
    KOrvanBufferDlgBase* window = LootBufferWindow(list.byFlags);
    if (!window) return 0;
    if (window->IsHidden()) window->ShowWindow(kLootShowWithFocus, 0);
    window->UpdateItemAll(list);
    return 0;
    K_GUARD_END(u"KPlayerBase::S2CNotifyNonPackAll")
}

// ---------------------------------------------------------------- the loot messages

int KPlayerBase::S2CNonPackMessage(CMessageReader& message) {
    K_GUARD_BEGIN
    const int32_t size = int32_t(message.Size());
    SLootMessage loot;
    if (!loot.head.Read(message))
        return LootShort(u"KPlayerBase::S2CNonPackMessage", size, LeastRecordBytes<SLootMessageHead>());
    // A list names its entries; the other kinds carry their item in entry 0.
    const uint8_t kind = loot.Kind();
    const int32_t named = (kind == 0 || kind == 2) ? loot.head.byCount : 1;
    // The division counts whole entries only, so a partly arrived one is left out. The smaller of
    // named and arrived sizes the vector, and a large count in a short message doesn't cause reads
    // past its end.
    const int32_t arrived = int32_t(message.Remaining()) / LeastRecordBytes<SLootMessageEntry>();
    const int32_t taken = named < arrived ? named : arrived;
    loot.vecEntry.resize(size_t(taken));
    for (SLootMessageEntry& entry : loot.vecEntry) entry.Read(message);
    if (taken < named) {
        CLogManager::Instance()->LogMessage(LOG_ERROR, kLootMsgLogCategory,
                                            u"KPlayerBase::S2CNonPackMessage: %d entries named, %d arrived in %d bytes\n",
                                            named, arrived, size);
        // A cut list is still shown as far as it arrived: five named and three arrived gives three
        // texts. The other kinds have just one item, and without it there is nothing to show.
        if (kind != 0 && kind != 2) return -1;
    }
    // Messages for the own buffer are split off first. For the team buffer the raid is asked
    // before the team, so a raid member gets the raid texts.
    if (!(loot.head.byFlags & SLootFlags::kTeamBuffer)) return NonPickMessage_Self(loot);
    if (CRAIDManager::Exists() && CRAIDManager::Instance()->IsInRaid()) return NonPickMessage_Raid(loot);
    return NonPickMessage_Team(loot);
    K_GUARD_END(u"KPlayerBase::S2CNonPackMessage")
}

// Picks the text by kind, then for kind 1 by sub kind, then by event. Known events without a text
// answer 0, unknown combinations a debug text and -1. Player names are not used in this form.
int KPlayerBase::NonPickMessage_Self(const SLootMessage& loot) {
    K_GUARD_BEGIN
    CStringInfoManager* strings = LootStrings();
    const uint8_t kind = loot.Kind(), event = loot.Event(), sub = loot.SubKind();
    const int32_t item = int32_t(loot.Item());
    // Returning 0 from the lambda lets each case show its text and leave in one statement, also
    // when there is no string manager.
    auto show = [&](uint32_t id) {
        if (strings) strings->ShowGameMessage(id, item);
        return 0;
    };
    switch (kind) {
    case 0:
    case 2:
        switch (event) {
        case 0: LootShowEveryEntry(loot, 50006); return 0;
        case 1:
        case 5: return 0;
        // Events 10 and 11 differ only in their text; both also empty the non-pick window. The
        // team and raid forms treat these two events as unknown.
        case 10:
        case 11:
            if (strings) strings->ShowGameMessage(event == 10 ? 50065u : 50066u);
            LootClearNonPickWindow();
            return 0;
        default: return LootDebug(u"DEBUG:NonPickMessage_Self 4");
        }
    case 1:
        if (sub == 0) {
            switch (event) {
            case 0:
            case 6: return 0;
            case 3: return show(50019);
            case 4: return show(50020);
            default: return LootDebug(u"DEBUG:NonPickMessage_Self 1");
            }
        }
        if (sub == 1) {
            switch (event) {
            case 0: return show(50011);
            case 4: return show(50010);
            case 6: return 0;
            default: return LootDebug(u"DEBUG:NonPickMessage_Self 2");
            }
        }
        return LootDebug(u"DEBUG:NonPickMessage_Self 3");
    case 4:
        if (event == 2) return show(50014);
        return LootDebug(u"DEBUG:NonPickMessage_Self 5");
    default: return LootDebug(u"DEBUG:NonPickMessage_Self 6");
    }
    K_GUARD_END(u"KPlayerBase::NonPickMessage_Self")
}

namespace {

// The shared part of the team and raid forms; the names are looked up by
// the caller. The texts of the two forms differ only where noted.
struct SGroupLootTexts {
    // Indexes 0 to 2 belong to kind 1 with sub kind 0, sub kind 1 and any other; 3 to the list
    // kinds, 4 to kind 4 and 5 to unknown kinds. LootGroupMessage uses these fixed places, so the
    // order matters.
    const char16_t* debug[6];  // the debug texts of the six cases
    // In each pair of ids, here and below, the first is the team's and the second the raid's.
    uint32_t list;             // 50007 / 50008
    uint32_t given;            // 50025 / 50026
    uint32_t taken;            // 50012 / 50013
    uint32_t special;          // 50015 / 50016
    uint32_t seen;             // 50028 / 50029
    bool raid;
};

// With the switch off everybody counts as near. With it on, the other player must be found as an
// actor, must not be the player himself and must be less than 400 units away. An offset of 300 and
// 200 gives 90000 + 40000 = 130000, which is under 160000 and passes.
bool LootSeenNearby(uint64_t idB, const KPlayerBase* self) {
    if (!CSysFunctionManager::IsSwitchOn(FO_ENABLECHECKTEAMLOOT)) return true;
    KActor* other = FindLootActor(idB);
    if (!other || other == self) return false;
    const float dx = other->m_Pos.x - self->m_Pos.x, dy = other->m_Pos.y - self->m_Pos.y,
                dz = other->m_Pos.z - self->m_Pos.z;
    return dx * dx + dy * dy + dz * dz < kTeamLootSeenSq;
}

// Both group forms run through this one switch and differ by the table passed in. The names arrive
// already looked up and may be empty.
int LootGroupMessage(const SLootMessage& loot, const SGroupLootTexts& texts, const KBasicString& nameA,
                     const KBasicString& nameB, const KPlayerBase* self) {
    CStringInfoManager* strings = LootStrings();
    const uint8_t kind = loot.Kind(), event = loot.Event(), sub = loot.SubKind();
    const int32_t item = int32_t(loot.Item()), count = loot.Count();
    // The test for 0 keeps a message without a second player from being taken for the player's
    // own.
    const bool bIsSelf = loot.head.qwPlayerB != 0 && loot.head.qwPlayerB == self->GetObjectID();
    switch (kind) {
    case 0:
    case 2:
        switch (event) {
        case 0: LootShowEveryEntry(loot, texts.list); return 0;
        case 1:
        case 5: return 0;
        case 10:
        case 11: return LootDebug(texts.debug[3]);
        default: return LootDebug(texts.debug[3]);
        }
    case 1:
        if (sub == 0) {
            switch (event) {
            case 0:
                if (bIsSelf || !strings) return 0;
                // The raid text takes the count before the name in the English region and after it
                // elsewhere. The arguments fill the text's places in order, so this order has to
                // match the string table.
                if (texts.raid && KSystemConfig::Exists() && KSystemConfig::Instance()->IsEnglishRegion())
                    strings->ShowGameMessage(texts.given, nameA, item, count, nameB);
                else
                    strings->ShowGameMessage(texts.given, nameA, item, nameB, count);
                return 0;
            case 3:
                if (strings) strings->ShowGameMessage(50022, item, nameB);
                return 0;
            case 4:
                if (strings) strings->ShowGameMessage(50023, item);
                return 0;
            case 6: return 0;
            case 7:
                if (strings) strings->ShowGameMessage(50027, item, nameB);
                return 0;
            case 8:
                if (strings) strings->ShowGameMessage(50039, item, nameB);
                return 0;
            default: return LootDebug(texts.debug[0]);
            }
        }
        if (sub == 1) {
            switch (event) {
            case 0:
                if (strings) strings->ShowGameMessage(texts.taken, nameA, item, count);
                return 0;
            case 4:
                if (strings) strings->ShowGameMessage(50010, item);
                return 0;
            case 6: return 0;
            default: return LootDebug(texts.debug[1]);
            }
        }
        return LootDebug(texts.debug[2]);
    case 4:
        if (event == 2) {
            if (strings) strings->ShowGameMessage(texts.special, item);
            return 0;
        }
        if (event == 9) {
            // The player doesn't get this text about his own loot. That cheap test comes first,
            // and the actor search runs only for somebody else.
            if (bIsSelf || !LootSeenNearby(loot.head.qwPlayerB, self)) return 0;
            if (strings) strings->ShowGameMessage(texts.seen, nameB, item, count);
            return 0;
        }
        return LootDebug(texts.debug[4]);
    default: return LootDebug(texts.debug[5]);
    }
}

}  // namespace

// An id that is no team member gives an empty name, and the message is still shown.
int KPlayerBase::NonPickMessage_Team(const SLootMessage& loot) {
    K_GUARD_BEGIN
    static const SGroupLootTexts kTexts{{u"DEBUG:NonPickMessage_Team 1", u"DEBUG:NonPickMessage_Team 2",
                                         u"DEBUG:NonPickMessage_Team 3", u"DEBUG:NonPickMessage_Team 4",
                                         u"DEBUG:NonPickMessage_Team 5", u"DEBUG:NonPickMessage_Team 6"},
                                        50007, 50025, 50012, 50015, 50028, false};
    return LootGroupMessage(loot, kTexts, LootTeamName(loot.head.qwPlayerA), LootTeamName(loot.head.qwPlayerB), this);
    K_GUARD_END(u"KPlayerBase::NonPickMessage_Team")
}

int KPlayerBase::NonPickMessage_Raid(const SLootMessage& loot) {
    K_GUARD_BEGIN
    static const SGroupLootTexts kTexts{{u"DEBUG:NonPickMessage_Raid 3", u"DEBUG:NonPickMessage_Raid 4",
                                         u"DEBUG:NonPickMessage_Raid 5", u"DEBUG:NonPickMessage_Raid 6",
                                         u"DEBUG:NonPickMessage_Raid 7", u"DEBUG:NonPickMessage_Raid 8"},
                                        50008, 50026, 50013, 50016, 50029, true};
    // Without a raid manager each id other than 0 fails the lookup below.
    const CRAIDManager* raid = CRAIDManager::Exists() ? CRAIDManager::Instance() : nullptr;
    KBasicString names[2];
    const uint64_t ids[2] = {loot.head.qwPlayerA, loot.head.qwPlayerB};
    for (int32_t i = 0; i < 2; ++i) {
        // An id of 0 means no player is named, so its name stays empty and the message goes on.
        if (ids[i] == 0) continue;
        const SRaidMemberInfo* member = raid ? raid->GetMemberInfo1(ids[i]) : nullptr;
        // Stricter than the team form: a named player who is not in the raid stops the message
        // with -1. Debug texts 1 and 2 are taken here, which is why the table above starts at 3.
        if (!member) return LootDebug(i == 0 ? u"DEBUG:NonPickMessage_Raid 1" : u"DEBUG:NonPickMessage_Raid 2");
        names[i] = member->strName;
    }
    return LootGroupMessage(loot, kTexts, names[0], names[1], this);
    K_GUARD_END(u"KPlayerBase::NonPickMessage_Raid")
}
