#pragma once
// CMarriageManager: the main player's marriage record and the marriage
// protocol (main type 86, route 3): proposals and their answers, the
// questions the server asks, the wedding (music and input lock), the
// results of marriage requests, the instance information, and the two
// marriage mails. While ENABLESWEETHEART is off every marriage message is
// ignored.
//
// The input lock the wedding sets is released by its question (detail 7),
// by its end (detail 8) and whenever the manager goes (logout, a lost
// connection that ends the login).
//
// Main thread only.
#include <array>
#include <cstdint>

#include "core/KBasicString.h"
#include "core/KSingleton.h"
#include "core/ManagerBase.h"
#include "MessageReader.h"

// The main player's marriage record (86/3).
struct SMarriageInfo {
    int32_t state = 0;  // 0 single
    uint32_t values[3] = {};
    uint64_t marriageId = 0;
    uint64_t partnerUid0 = 0;  // the partner whose gender bit is 0
    uint64_t partnerUid1 = 0;  // the partner whose gender bit is 1
    uint8_t block[8] = {};
    uint32_t counts[2] = {};
    uint32_t details[4] = {};
    KBasicString partnerName0;
    KBasicString partnerName1;
    KBasicString text;
};

// What the husband-and-wife page shows of the marriage record: dates are
// {u16 years since 1900, u8 month - 1, u8 day}.
struct SMarriageDate {
    uint16_t wYears = 0;
    uint8_t byMonth = 0;
    uint8_t byDay = 0;
};
struct SSpouseBlock {
    uint32_t dwMapID = 0;
    uint8_t byLevel = 0;
    uint8_t byCareer = 0;
    uint8_t byOnline = 0;
    uint8_t byNumber = 0;
    uint16_t wLine = 0;
};
struct SHusbandWifeRecord {
    int32_t nStatus = 0;  // 0 none, 1, 2, 3 married
    int32_t nFamiliarity = 0;
    SMarriageDate date;
    SMarriageDate marryDay;
    KBasicString text;
    SSpouseBlock spouse;
};

class CMarriageManager : public CManagerBase, public KSingleton<CMarriageManager> {
    friend class KSingleton<CMarriageManager>;

public:
    static constexpr int32_t kProposalBytes = 1096;
    static constexpr int32_t kMaxProposalUnits = 513;
    static constexpr uint32_t kWeddingTexts[8] = {25017, 25018, 25019, 25020, 25021, 25022, 25023, 25024};

    int Init() override { return 0; }
    void Tick(double, int32_t) override {}
    // One login's data: the logout deletes the manager and registers a
    // new one. An input lock of the wedding goes with it.
    void Destroy() override;

    // Applies a marriage message (main type 86): 0 when applied, -1 when dropped.
    int ProcessMarriageCommand(uint8_t byCmdType, CMessageReader& message);

    // The main player's marriage, as far as the pop-up menus ask.
    bool IsSingle() const { return m_bSingle != 0; }
    uint64_t GetTheOtherHalfUID() const;
    KBasicString GetTheOtherHalfName() const;
    const SMarriageInfo& Info() const { return m_Info; }
    // The page's record from the marriage record (86/3): the date in
    // values[1], the wedding day in values[2], the spouse in the 8-byte
    // block and the low half of details[0] (the line), the familiarity the
    // skill updates keep.
    SHusbandWifeRecord HusbandWifeRecord() const;

    // 86/1: answers the stored proposal (1 accept, 0 refuse, 2 refused
    // without asking); -1 without one.
    int C2SOvertureOfMarriageRes(uint8_t answer);
    // The marriage mail of kind 4 or 5 to the other half: 0 when sent.
    int C2SSendMail(int32_t kind);
    // Releases the wedding's input lock when it holds one.
    void ReleaseInputLock();
    bool HoldsInputLock() const { return m_bInputLocked != 0; }
    bool HasProposal() const { return m_bProposal != 0; }

    int32_t m_bSingle = 1;
    int32_t m_nMarriageState = 0;
    uint64_t m_qwPartnerId = 0;
    // The id the marriage answers (86/4) carry back to the server.
    uint64_t m_qwMarriageRequestID = 0;
    // The marriage experience (36/4 type 46), 64-bit.
    int64_t m_nMarriageExp = 0;
    // The couple's familiarity, 0 to 1000 (the skill window's label).
    uint16_t m_wFamiliarity = 0;
    // Set while the couple's skills cost no familiarity.
    int32_t m_bFamiliarityCostWaived = 0;

private:
    CMarriageManager() = default;
    ~CMarriageManager() override;

    int S2CProposal(CMessageReader& message);
    int S2CResult(CMessageReader& message);
    int S2CMarriageInfo(CMessageReader& message);
    int S2CQuestion(CMessageReader& message);
    int S2CInstanceInfo(CMessageReader& message);
    void Wedding(uint32_t detail, uint8_t flag);
    static void SendAnswer(uint8_t kind, uint8_t answer, uint64_t marriageId);

    SMarriageInfo m_Info;
    std::array<uint8_t, kProposalBytes> m_abyProposal{};
    int32_t m_bProposal = 0;
    int32_t m_bInputLocked = 0;
};
