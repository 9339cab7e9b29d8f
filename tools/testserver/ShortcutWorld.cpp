/*
 * Keeps the server's copy of the shortcut links and answers requests to change them. Answer picks
 * the record by the action byte, checks the slots, echoes the request with the result set and
 * changes the copy only when that result is non-zero. Update sends the copy as it then stands.
 */
#include "ShortcutWorld.h"

#include <utility>

#include "WorldMessages.h"

namespace testserver {

namespace {
constexpr uint8_t kShortcutWorldMainType = 51;
}  // namespace

std::vector<uint8_t> ShortcutWorld::Update() const {
    SShortcutUpdateRecord update;
    update.qwObjectID = m_qwPlayerID;
    update.aEntry = m_aLinks;
    return RecordMessage(kShortcutWorldMainType, 0, update);
}

std::vector<uint8_t> ShortcutWorld::Answer(const std::vector<uint8_t>& request) {
    // Header: route, 0, main type, sub command.
    if (request.size() < 4 + 9 || request[2] != kShortcutWorldMainType || request[3] != 0) return {};
    CMessageReader in(request.data() + 4, request.size() - 4);
    // The action follows the 8-byte object id, which is why a request needs at least 13 bytes.
    const uint8_t action = request[4 + 8];
    if (action == eShortcutAction_Add || action == eShortcutAction_Delete) {
        SShortcutLinkRecord link;
        if (!link.Read(in) || link.bySlot >= m_aLinks.size()) return {};
        // The echo carries the server's own player id, whatever id the request held.
        link.qwObjectID = m_qwPlayerID;
        link.byResult = m_byResult;
        if (m_byResult) {
            SShortcutData& e = m_aLinks[link.bySlot];
            // A delete empties the entry by its type, as the client does.
            if (action == eShortcutAction_Add)
                e = SShortcutData{link.byType, link.byIndex, {}, link.unID};
            else
                e.byType = 0;
        }
        return RecordMessage(kShortcutWorldMainType, 0, link);
    }
    if (action == eShortcutAction_Swap) {
        SShortcutSwapRecord swap;
        // Both slots must be below 60 before either is used as an index; one bad slot drops the
        // whole request.
        if (!swap.Read(in) || swap.bySlot1 >= m_aLinks.size() || swap.bySlot2 >= m_aLinks.size()) return {};
        swap.qwObjectID = m_qwPlayerID;
        swap.byResult = m_byResult;
        if (m_byResult) std::swap(m_aLinks[swap.bySlot1], m_aLinks[swap.bySlot2]);
        return RecordMessage(kShortcutWorldMainType, 0, swap);
    }
    return {};
}

}  // namespace testserver
