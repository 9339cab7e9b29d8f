#pragma once
// What the player's area (pawn/) asks of the mail area above it without
// including it: the marriage record (its state, request, familiarity and
// experience), the proposal and new chat-room windows, the mail delete box
// and the NPC DNA window. The mail area's source (mail/PlayerMailHooks_Set.cpp)
// sets the hooks when the program loads; without them there is no marriage
// record and no window, and nothing is sent.
//
// Main thread only.
#include <cstdint>

#include "core/KBasicString.h"

class CMessageReader;

// The function codes of the mail delete box (KPlayerBase::MessageDlgCallBack):
// a mail of the received list, or of the sent and returned list.
enum EMBXMailFuncCode : uint16_t {
    eMBX_FUNC_DELETEMAIL_RECEIVE = 38,
    eMBX_FUNC_DELETEMAIL_SENDANDBACK = 39,
};

struct SPlayerMailHooks {
    // The marriage record while it exists (CMarriageManager): false and 0
    // without it.
    static bool HasMarriage() { return s_pfnHasMarriage && s_pfnHasMarriage(); }
    static int32_t MarriageState() { return s_pfnMarriageState ? s_pfnMarriageState() : 0; }
    static uint64_t MarriageRequestId() { return s_pfnMarriageRequestId ? s_pfnMarriageRequestId() : 0; }
    // The partner's object id (CMarriageManager::m_qwPartnerId; 0 without
    // the manager).
    static uint64_t PartnerId() { return s_pfnPartnerId ? s_pfnPartnerId() : 0; }
    static bool FamiliarityCostWaived() { return s_pfnFamiliarityCostWaived && s_pfnFamiliarityCostWaived(); }
    static uint16_t Familiarity() { return s_pfnFamiliarity ? s_pfnFamiliarity() : 0; }
    static int64_t MarriageExp() { return s_pfnMarriageExp ? s_pfnMarriageExp() : 0; }
    static void SetMarriageExp(int64_t value) {
        if (s_pfnSetMarriageExp) s_pfnSetMarriageExp(value);
    }
    // Whether the main player is single, with the marriage state; the
    // record is made when there is none (false, state 0 without the hook).
    static bool IsSingle(int32_t& state) {
        state = 0;
        return s_pfnIsSingle && s_pfnIsSingle(state);
    }
    // The proposal window (KOrvanProposDlg): whether it exists, and shown
    // for the target player.
    static bool HasProposeWindow() { return s_pfnHasProposeWindow && s_pfnHasProposeWindow(); }
    static void ShowProposeWindow(uint64_t targetId) {
        if (s_pfnShowProposeWindow) s_pfnShowProposeWindow(targetId);
    }
    // The new chat-room window (KOrvanAddNewChatRoomDlg) for the target
    // player (by id, else by name), locked while it was hidden.
    static void OpenNewChatRoom(uint64_t targetId, const KBasicString& name) {
        if (s_pfnOpenNewChatRoom) s_pfnOpenNewChatRoom(targetId, name);
    }
    // The Yes of a mail delete box: the mail of the received list, or of
    // the sent and returned list (CMailManager::DeleteConfirmed).
    static void DeleteMailYes(bool received, uint64_t uid) {
        if (s_pfnDeleteMailYes) s_pfnDeleteMailYes(received, uid);
    }
    // The NPC DNA window (KOrvanNPCDNADlg): shown in a mode for the NPC the
    // NPC menu talks with (true), or nothing without the window (false);
    // and its instance records (kind 1 or 2).
    static bool ShowNpcDna(int32_t mode) { return s_pfnShowNpcDna && s_pfnShowNpcDna(mode); }
    static void AddDnaInstanceInfo(int32_t kind, const CMessageReader& payload) {
        if (s_pfnAddDnaInstanceInfo) s_pfnAddDnaInstanceInfo(kind, payload);
    }

    static inline bool (*s_pfnHasMarriage)() = nullptr;
    static inline int32_t (*s_pfnMarriageState)() = nullptr;
    static inline uint64_t (*s_pfnMarriageRequestId)() = nullptr;
    static inline uint64_t (*s_pfnPartnerId)() = nullptr;
    static inline bool (*s_pfnFamiliarityCostWaived)() = nullptr;
    static inline uint16_t (*s_pfnFamiliarity)() = nullptr;
    static inline int64_t (*s_pfnMarriageExp)() = nullptr;
    static inline void (*s_pfnSetMarriageExp)(int64_t value) = nullptr;
    static inline bool (*s_pfnIsSingle)(int32_t& state) = nullptr;
    static inline bool (*s_pfnHasProposeWindow)() = nullptr;
    static inline void (*s_pfnShowProposeWindow)(uint64_t targetId) = nullptr;
    static inline void (*s_pfnOpenNewChatRoom)(uint64_t targetId, const KBasicString& name) = nullptr;
    static inline void (*s_pfnDeleteMailYes)(bool received, uint64_t uid) = nullptr;
    static inline bool (*s_pfnShowNpcDna)(int32_t mode) = nullptr;
    static inline void (*s_pfnAddDnaInstanceInfo)(int32_t kind, const CMessageReader& payload) = nullptr;
};
