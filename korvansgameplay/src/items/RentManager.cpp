#include "items/RentManager.h"

REGISTER_KSINGLETON(CRentManager);

const CRentManager::STimeLimitTicket* CRentManager::FindTimeLimitTicket(int32_t backpackIndex) const {
    for (const STimeLimitTicket& ticket : m_vecTickets)
        if (ticket.nBackpackIndex == backpackIndex) return &ticket;
    return nullptr;
}

int32_t CRentManager::CheckTimeLimitTicketState(const KPlayerBase*, uint32_t itemId, int32_t backpackIndex) const {
    const STimeLimitTicket* ticket = FindTimeLimitTicket(backpackIndex);
    return ticket && ticket->unItemID == itemId ? ticket->nState : 0;
}

int32_t CRentManager::GetRemainMinute_TimeLimitTicket(const KPlayerBase*, int32_t backpackIndex) const {
    const STimeLimitTicket* ticket = FindTimeLimitTicket(backpackIndex);
    return ticket ? ticket->nRemainMinutes : -1;
}
