/*
 * Answers the passport item's messages for the test server. React matches a client message, notes
 * its bytes in the inherited request log and then pushes one reply, using Places for the list of
 * destinations. A message it does not claim gets false back and changes neither the log nor the
 * replies.
 */
#include "PassportWorld.h"

#include <iterator>

#include "ItemWireSupport.h"
#include "ItemWorld.h"
#include "WorldMessages.h"
#include "bridge/ObjectMessages.h"
#include "items/ItemUseMessages.h"
#include "pawn/WarpMessages.h"

namespace testserver {

std::vector<uint8_t> PassportWorld::Places(uint64_t mainId, uint8_t slot) {
    const SPassportEntryRecord entries[] = {{0, 0, kUseMapId}, {1, 0, kDeathMapId}, {2, 0, kUseMapId}};
    CMessageWriter message;
    SPassportInfoRecord head;
    head.qwObjectID = mainId;
    // Counted from the array, so an added entry is announced without a second edit.
    head.byCount = uint8_t(std::size(entries));
    head.byHasData = 1;
    head.bySlot = slot;
    head.Write(message);
    for (const SPassportEntryRecord& entry : entries) entry.Write(message);
    return WorldMessage(34, 5, std::vector<uint8_t>(message.Data(), message.Data() + message.Length()));
}

bool PassportWorld::React(const Message& m, std::vector<std::vector<uint8_t>>& replies) {
    const uint8_t main = m.mainType(), sub = m.subCommand();
    if (main == 46 && sub == 8) {
        SUseItemRequest use;
        // Parsing comes first, so the id and slot are tested only once the record is filled; a
        // passport the backpack does not hold in that slot stays unclaimed.
        if (!ReadItemRequest(m, use) || use.dwItemID != kPassportId || !m_backpack.Holds(use.bySlot, use.dwItemID))
            return false;
        m_requests.Note(m.bytes);
        replies.push_back(Places(m_qwMainId, use.bySlot));
        return true;
    }
    if (main == 34 && (sub == 6 || sub == 7 || sub == 10)) {
        m_requests.Note(m.bytes);
        if (sub == 6) replies.push_back(RecordMessage(34, 6, SObjectByteRecord{m_qwMainId, 0}));
        else replies.push_back(RecordMessage(34, 0, SWarpResultRecord{m_qwMainId, kClosedCode, 0, 0}));
        return true;
    }
    return false;
}

}  // namespace testserver
