#pragma once
// The requests a world answered, whole and in order, so a test (or a
// script) can look at exactly what the client sent: the newest
// kRequestsKept, the older half leaving when it is full, so a client that
// repeats a request cannot make it grow.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace testserver {

class RequestLog {
public:
    static constexpr size_t kRequestsKept = 256;
    void Note(const std::vector<uint8_t>& message) {
        if (m_vecRequest.size() >= kRequestsKept)
            m_vecRequest.erase(m_vecRequest.begin(), m_vecRequest.begin() + ptrdiff_t(kRequestsKept / 2));
        m_vecRequest.push_back(message);
    }
    const std::vector<std::vector<uint8_t>>& All() const { return m_vecRequest; }
    // The kept requests of one main type and sub command, in order.
    std::vector<std::vector<uint8_t>> Of(uint8_t mainType, uint8_t sub) const {
        std::vector<std::vector<uint8_t>> out;
        for (const std::vector<uint8_t>& m : m_vecRequest)
            if (m.size() >= 4 && m[2] == mainType && m[3] == sub) out.push_back(m);
        return out;
    }

private:
    std::vector<std::vector<uint8_t>> m_vecRequest;
};

class ItemWorld;

// What a world that answers the uses of the backpack's items holds: the
// backpack it reads, the main player's id and the requests it saw.
class BackpackRequestWorld {
public:
    explicit BackpackRequestWorld(const ItemWorld& backpack) : m_backpack(backpack) {}
    void SetMainId(uint64_t id) { m_qwMainId = id; }
    const RequestLog& Requests() const { return m_requests; }

protected:
    const ItemWorld& m_backpack;
    uint64_t m_qwMainId = 0;
    RequestLog m_requests;
};

}  // namespace testserver
