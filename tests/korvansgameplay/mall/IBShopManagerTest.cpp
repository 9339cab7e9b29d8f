/*
 * Feeds the mall payloads for message 28 and checks what comes back: the return code, the state
 * left in m_pMall and m_pBars, the log lines and the bytes queued for sending. The switch
 * FO_ENABLENEWIBSHOPUI selects the base or the region mall, and with it the sub commands that are
 * accepted. Inside a test the steps build on each other: a 28/103 must bring the showcases before
 * a 28/104 can put a shelf into one, and a sort starts from the order the previous sort left.
 * Moving or dropping a step therefore changes what the later expectations see.
 */
#include <gtest/gtest.h>

#include <vector>

#include "GameMessageTestSupport.h"
#include "MallTestFixture.h"
#include "base/SysFunctionManager.h"
#include "mall/KOrvanIBShopDlg.h"

namespace {

// Adds nothing to MallTest; it gives the suite its own name. The unnamed namespace keeps the class
// local to this source file.
class IBShopManagerTest : public MallTest {};

// The requests the mall sends, byte for byte (payload after the header).
TEST_F(IBShopManagerTest, EveryRequestIsSentByteExactWithTheSessionKey) {
    // Emptied first, because the comparison below covers the whole list of sent messages and not
    // just the last ones.
    Sent().Clear();
    // Every byte of the two key words differs, so a swapped word or a wrong byte order would show:
    // 0x11223344 has to leave as 44 33 22 11.
    m_pMall->SessionKey[0] = 0x11223344;
    m_pMall->SessionKey[1] = 0x55667788;
    // The low and high halves differ as well. This value appears in 28/101 as 1,0,0,0 and then
    // 2,0,0,0, low half first.
    m_pMall->m_qwShowcaseDataVersion = 0x0000000200000001ull;
    m_pMall->m_qwBulletinDataVersion = 0x0000000400000003ull;
    // Bar 2 alone gets a check sum. In 28/101 it stands between two groups of eight zero bytes, so
    // a value written into a neighbouring bar's place would be noticed.
    m_pBars->SetNewLuckyBarCheckSum(2, 0xAABBCCDD, 0x01020304);
    Switches().Set(FO_ENABLEFRUITMACHINE2, 1);
    // 4507 is 0x119B, which is why the expected open message ends in 9B 11 0 0.
    m_pBars->SetLuckyBarCheckSum(2, 4507);
    CIBShopManager::SendIBShopOpen(nullptr, 5);
    CIBShopManager::SendIBShopClose();
    // The three arguments become one byte each, a zero byte fills the group to four, and the eight
    // key bytes follow: 12 bytes in all.
    m_pMall->IBStuffPageReq(1, 2, 3);
    m_pMall->NewIBStuffPageReq(0, 200, 1);
    m_pMall->IBHistoryReq(0);
    CIBShopManager::SendNewIBOpen(-1);
    const std::vector<uint8_t> key = {0x44, 0x33, 0x22, 0x11, 0x88, 0x77, 0x66, 0x55};
    // Joins up to three byte runs. The first is taken by value, so it can be extended and returned
    // without touching the caller's vector.
    auto with = [](std::vector<uint8_t> a, const std::vector<uint8_t>& b, std::vector<uint8_t> c = {}) {
        a.insert(a.end(), b.begin(), b.end());
        a.insert(a.end(), c.begin(), c.end());
        return a;
    };
    // Comparing complete lists checks the order and the number of messages too; one extra or
    // missing send fails here. Each entry holds 3, 28, the sub command and the payload.
    EXPECT_EQ(Sent().Sent(),
              (std::vector<SSentGameMessage>{
                  {3, 28, 1, {1, 5, 0, 0, 2, 0, 0, 0, 0x9B, 0x11, 0, 0}},
                  {3, 28, 3, key},
                  {3, 28, 5, with({1, 2, 3, 0}, key)},
                  {3, 28, 109, with({0, 200, 1, 0}, key)},
                  {3, 28, 11, with({0, 0, 0, 0}, key, std::vector<uint8_t>(16, 0))},
                  {3, 28, 101, {3, 0, 0, 0, 1, 0, 0, 0, 2, 0, 0, 0, 3, 0, 0, 0, 4, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                0xDD, 0xCC, 0xBB, 0xAA, 4, 3, 2, 1, 0, 0, 0, 0, 0, 0, 0, 0}},
              }));
    // The further requests' records: lengths as the protocol fixes them.
    const struct {
        const char* name;
        // The expected length, written out by hand; the next field is the length measured from the
        // record type. A field added to a record or widened makes the two differ.
        int32_t bytes;
        int32_t written;
    } sizes[] = {
        {"28/7 head", 12, LeastRecordBytes<SIBBuyCartHead>()},
        {"28/7 line", 28, LeastRecordBytes<SIBBuyCartLine>()},
        {"28/14", 20, LeastRecordBytes<SIBPlayLuckyBarRequest>()},
        {"28/19", 20, LeastRecordBytes<SIBPutInBackpackRequest>()},
        {"28/107 head", 20, LeastRecordBytes<SIBBuyRightNowHead>()},
        {"28/107 entry", 20, LeastRecordBytes<SIBBuyRightNowEntry>()},
        {"28/115", 12, LeastRecordBytes<SIBExchangeGemPointRequest>()},
        {"28/2 head", 36, LeastRecordBytes<SIBFirstPageHead>()},
        {"28/102", 36, LeastRecordBytes<SIBNewSessionData>()},
        {"28/104 head", 52, LeastRecordBytes<SIBShelfHead>()},
        {"28/108", 36, LeastRecordBytes<SIBBuyRightNowResult>()},
        {"28/110 head", 16, LeastRecordBytes<SIBSpecialSaleHead>()},
        {"28/114 head", 14, LeastRecordBytes<SIBBulletinHead>()},
        {"28/30 region head", 62, LeastRecordBytes<SIBNewLuckyBarInfoHead>()},
        {"28/12 entry", 52, LeastRecordBytes<SIBHistoryEntry>()},
        {"28/15", 24, LeastRecordBytes<SIBLuckyBarResult>()},
        {"28/23", 20, LeastRecordBytes<SIBAccountTokenRecord>()},
    };
    // The name is printed on failure, since the loop would otherwise not tell which record changed
    // its length.
    for (const auto& s : sizes) EXPECT_EQ(s.written, s.bytes) << s.name;
}

// 28/2: the key, the goods records (an unknown item, a race-bound one, sale
// and third prices), and the window's balances, must-buy goods and lock.
TEST_F(IBShopManagerTest, TheFirstPageFillsTheGoodsRecordsAndKeepsTheKey) {
    // The arguments after the item are price, sale price, third price, kind, category and index.
    // The potion has no sale price but a third price of 25; the charm costs 90, or 80 on sale, and
    // carries index 2.
    EXPECT_EQ(Mall(2, Message(FirstHead(3), std::vector<SIBGoodsEntry>{Goods(kPotion, 30, 0, 25), Goods(kUnknown, 10),
                                                                        Goods(kCharm, 90, 80, 0, 0, 1, 2)})),
              0);
    EXPECT_EQ(m_pMall->SessionKey[0], 0x11223344u);
    EXPECT_EQ(m_pMall->SessionKey[1], 0x55667788u);
    // The unknown item still takes up a record, so the charm stays at position 2 instead of moving
    // up to 1.
    EXPECT_EQ(m_pMall->GetStuffCount(), 3);
    EXPECT_EQ(m_pMall->GetPageCount(), 2);
    EXPECT_EQ(m_pMall->GetFirstSelector(), 0);
    EXPECT_EQ(m_pMall->GetSecondSelector(), 1);
    const SIBStuffData& potion = m_pMall->GetStuff(0);
    EXPECT_EQ(potion.strName, KBasicString(u"Healing Draught"));
    EXPECT_EQ(potion.strPicName, KBasicString(u"ITEM.P001"));
    EXPECT_EQ(potion.strPrice, KBasicString(u"30"));
    EXPECT_EQ(potion.strPrice3, KBasicString(u"25"));
    // The two flags follow the amounts: a third price of 25 sets bPrice3, while a sale price of 0
    // leaves bSalePrice at 0.
    EXPECT_EQ(potion.bPrice3, 1);
    EXPECT_EQ(potion.bSalePrice, 0);
    EXPECT_EQ(potion.byRace, 0);
    EXPECT_EQ(potion.byBundleCount, 5);
    const SIBStuffData& unknown = m_pMall->GetStuff(1);
    EXPECT_EQ(unknown.strName, KBasicString(u"ITEM NOT FOUND"));
    EXPECT_EQ(unknown.strPicName, KBasicString(u"SKILL.SK000"));
    EXPECT_EQ(unknown.unItemID, 0u) << "an unknown item is not read further";
    const SIBStuffData& charm = m_pMall->GetStuff(2);
    EXPECT_EQ(charm.byRace, 4) << "race 3 + 1";
    EXPECT_EQ(charm.bSalePrice, 1);
    EXPECT_EQ(charm.strSalePrice, KBasicString(u"80"));
    EXPECT_EQ(charm.byIndex, 2);
    // 28/6 refills the page with the first entry's kind and category.
    EXPECT_EQ(Mall(6, Message(SIBStuffPageHead{1, 4}, std::vector<SIBGoodsEntry>{Goods(kBread, 7, 0, 0, 1, 9)})),
              0);
    EXPECT_EQ(m_pMall->GetStuffCount(), 1);
    EXPECT_EQ(m_pMall->GetPageCount(), 4);
    EXPECT_EQ(m_pMall->GetFirstSelector(), 1);
    EXPECT_EQ(m_pMall->GetSecondSelector(), 9);
    EXPECT_EQ(m_pMall->GetStuff(0).strName, KBasicString(u"Travel Bread"));
    // Position 1 held ITEM NOT FOUND from the page before. Without the clearing, that old record
    // would still be there behind the one-item page.
    EXPECT_EQ(m_pMall->GetStuff(1).strName, KBasicString()) << "the records after the page are cleared";
    // An empty page: counts 0, the selectors stay.
    EXPECT_EQ(Mall(6, Message(SIBStuffPageHead{0, 0}, std::vector<SIBGoodsEntry>{})), 0);
    EXPECT_EQ(m_pMall->GetStuffCount(), 0);
    EXPECT_EQ(m_pMall->GetFirstSelector(), 1);
    // More than six goods: the first six are kept, with a line.
    std::vector<SIBGoodsEntry> eight;
    // Item ids run from 5000 to 5007. Six are kept, so the last record, at position 5, must be
    // 5005.
    for (uint32_t i = 0; i < 8; ++i) eight.push_back(Goods(5000 + i, 1 + i));
    KLogCapture log;
    EXPECT_EQ(Mall(6, Message(SIBStuffPageHead{8, 1}, eight)), 0);
    EXPECT_EQ(m_pMall->GetStuffCount(), 6);
    EXPECT_EQ(m_pMall->GetStuff(5).unItemID, 5005u);
    EXPECT_TRUE(log.Contains(u"8 goods on a page of 6, the first 6 kept")) << log.Dump();
}

// Outside input: short payloads, counts whose entries run past the message,
// unknown sub commands and results are logged and dropped, nothing kept.
TEST_F(IBShopManagerTest, ShortAndOverlongMessagesAndUnknownCodesAreLoggedAndDropped) {
    // A marker value. The 28/2 case below carries key 99, so finding 7 afterwards proves that the
    // entry count was checked before the key was taken over.
    m_pMall->SessionKey[0] = 7;
    // One refused message: which mall is active, the sub command, the raw payload, and a piece of
    // the log line that must explain the refusal.
    struct SCase {
        bool newMall;
        uint8_t sub;
        std::vector<uint8_t> payload;
        const char16_t* line;
    };
    // Writes a record and appends zero bytes. The count inside the record stays as given, so
    // choosing too few extra bytes gives a head that promises more entries than follow.
    auto head = [](auto record, size_t extra) {
        CMessageWriter w;
        record.Write(w);
        std::vector<uint8_t> bytes(w.Data(), w.Data() + w.Length());
        bytes.resize(bytes.size() + extra, 0);
        return bytes;
    };
    // Two entries are promised but only 28 bytes are added: 36 for the head plus 28 make the 64
    // bytes named in the log line, where 36 + 2 * 28 = 92 would be needed.
    SIBFirstPageHead first = FirstHead(2);
    first.SessionKey[0] = 99;
    SIBShelfHead shelf;
    shelf.byCount = 3;
    shelf.wShelfSortIndex = 1;
    SIBShowcaseHead showcases{2};
    // Several payloads are exactly one byte short: 35 of 36 for 28/2 and 28/102, 23 of 24 for
    // 28/15, 61 of 62 for the region 28/30. Others have a valid length but reach the wrong mall,
    // such as 102 in the base mall and 6 in the region mall. Result 3 is refused only in the
    // region mall; the base mall knows it.
    const SCase cases[] = {
        {false, 2, std::vector<uint8_t>(35, 0), u"CIBShopManager::ProcRecvIBCommand byCmdType=2 payload of 35 bytes"},
        {false, 2, head(first, 28), u"2 entries of 28 bytes run past the payload of 64 bytes"},
        {false, 6, head(SIBStuffPageHead{3, 1}, 56), u"3 entries of 28 bytes run past"},
        {false, 8, head(SIBBuyResultHead{2, 0, 0, 0, 0}, 16), u"2 entries of 16 bytes run past"},
        {false, 12, head(SIBHistoryHead{0, 2}, 52), u"2 entries of 52 bytes run past"},
        {false, 30, head(SIBLuckyBarInfoHead{1, 3, 0}, 8), u"3 prize words run past the payload of 16 bytes"},
        {false, 15, std::vector<uint8_t>(23, 0), u"payload of 23 bytes"},
        {false, 16, {}, u"payload of 0 bytes"},
        {false, 9, {1}, u"CIBShopManager::ProcRecvIBCommand() byCommand=9"},
        {false, 102, std::vector<uint8_t>(36, 0), u"CIBShopManager::ProcRecvIBCommand() byCommand=102"},
        {false, 16, {99}, u"eIBShopCmd_ShowErrorMsg byResult=99"},
        {true, 16, {3}, u"eIBShopCmd_ShowErrorMsg byResult=3"},
        {true, 6, std::vector<uint8_t>(4, 0), u"CIBShopManager::ProcRecvIBCommand() byCommand=6"},
        {true, 103, head(showcases, 36), u"2 entries of 36 bytes run past"},
        {true, 104, head(shelf, 48), u"ERROR: shelf 0 of showcase 4 dropped, its showcase was not received"},
        {true, 110, head(SIBSpecialSaleHead{2, 1, 0, {}}, 24), u"2 entries of 24 bytes run past"},
        {true, 114, head(SIBBulletinHead{1, 0}, 203), u"1 entries of 204 bytes run past"},
        {true, 30, std::vector<uint8_t>(61, 0), u"payload of 61 bytes"},
        {true, 102, std::vector<uint8_t>(35, 0), u"payload of 35 bytes"},
    };
    for (const SCase& c : cases) {
        Switches().Set(FO_ENABLENEWIBSHOPUI, c.newMall);
        CMessageWriter w;
        // The payload goes in as raw bytes and not through a record type, since a record could not
        // be written one byte short.
        w.WriteBytes(c.payload.data(), c.payload.size());
        // A new capture for each case, so a line logged by an earlier case cannot satisfy this
        // one.
        KLogCapture log;
        EXPECT_EQ(Dispatch(28, c.sub, w), -1) << int(c.sub);
        EXPECT_TRUE(log.Contains(c.line)) << int(c.sub) << "\n" << log.Dump();
        EXPECT_EQ(m_pMall->SessionKey[0], 7u) << int(c.sub) << ": nothing of a dropped message is kept";
        EXPECT_EQ(m_pMall->GetStuffCount(), 0) << int(c.sub);
    }
    // A refusal is silent towards the server: none of the cases above may have caused a message to
    // be sent.
    EXPECT_TRUE(Sent().Sent().empty());
}

// The results of 28/16 in the base mall: closing ones end the session,
// the others keep it; 15 carries a number.
TEST_F(IBShopManagerTest, TheResultTablesCloseOnlyOnTheirClosingCodes) {
    // One result code for one of the two malls, and whether it must end the session.
    struct SCase {
        bool newMall;
        uint8_t result;
        bool closes;
    };
    // Codes 1, 9 and 10 close in both malls. Code 15 is left out because it needs a number after
    // it, which SIBResultRecord does not carry; it is tested after the loop.
    const SCase cases[] = {
        {false, 1, true},  {false, 9, true},  {false, 10, true}, {false, 2, false},  {false, 3, false},
        {false, 4, false}, {false, 5, false}, {false, 6, false}, {false, 8, false},  {false, 11, false},
        {false, 13, false}, {false, 14, false}, {false, 16, false}, {true, 1, true}, {true, 9, true},
        {true, 10, true},  {true, 2, false},  {true, 8, false},  {true, 17, false}, {true, 18, false},
        {true, 21, false}, {true, 22, false}, {true, 25, false},
    };
    for (const SCase& c : cases) {
        Switches().Set(FO_ENABLENEWIBSHOPUI, c.newMall);
        // All three values are set again for each case, to the opposite of what a closing code
        // must leave. Otherwise the zero key left by one closing code would let the next one pass
        // without doing anything.
        m_pMall->SessionKey[0] = 5;
        m_pMall->bNoLuckyPrize = 0;
        m_pMall->bBuyPending = 1;
        EXPECT_EQ(Dispatch(28, 16, SIBResultRecord{c.result}), 0) << int(c.result);
        EXPECT_EQ(m_pMall->SessionKey[0], c.closes ? 0u : 5u) << int(c.result);
        if (c.closes) EXPECT_EQ(m_pMall->bNoLuckyPrize, 1) << int(c.result);
        if (c.newMall) EXPECT_EQ(m_pMall->bBuyPending, 0) << "any result ends a pending purchase";
    }
    // The table ends with region cases, so the switch is still 1 here and has to be turned back
    // for the base mall's result 15.
    Switches().Set(FO_ENABLENEWIBSHOPUI, 0);
    EXPECT_EQ(Dispatch(28, 16, SIBResultNumberRecord{15, 42}), 0);
    EXPECT_EQ(Dispatch(28, 16, SIBResultRecord{15}), -1) << "result 15 without its number";
    KLogCapture log;
    // Result 7 writes a log line like the unknown 99 does, yet it counts as handled and returns 0,
    // not -1.
    EXPECT_EQ(Dispatch(28, 16, SIBResultRecord{7}), 0);
    EXPECT_TRUE(log.Contains(u"eIBShopCmd_ShowErrorMsg byResult=7"));
}

// 28/15 with a bar outside 1-3 is dropped; 28/23 only for the main
// player, the token handed on and never logged; 28/29 and 28/40.
TEST_F(IBShopManagerTest, LuckyBarResultTokenAndSwitches) {
    // This capture stays open for the whole test, so the search for the token's text near the end
    // also covers the dispatches that refused the token.
    KLogCapture log;
    SIBLuckyBarResult result{0, 10, SIBCartTempData{2, {}, 77, kPotion, 0}};
    EXPECT_EQ(Dispatch(28, 15, result), -1);
    EXPECT_TRUE(log.Contains(u"lucky bar 0 is not one of 1 to 3, dropped"));
    EXPECT_EQ(m_pMall->bNoLuckyPrize, 1);
    // Without the window the prize is not kept.
    result.byBar = 2;
    EXPECT_EQ(Dispatch(28, 15, result), 0);
    EXPECT_EQ(m_pMall->bNoLuckyPrize, 1);

    // Static, because the hook is a plain function pointer and only a lambda without captures
    // converts to one. A static outlives a run of the test, so it is emptied before use.
    static std::vector<uint8_t> s_vecTicket;
    s_vecTicket.clear();
    ValueScope<void (*)(const uint8_t*)> ticket(CIBShopManager::s_pfnSetWorldTicket,
                                                [](const uint8_t* t) { s_vecTicket.assign(t, t + 12); });
    static uint64_t s_qwMain = 0;
    s_qwMain = 0;
    // The hook reads s_qwMain at each call, so the lines below change the main player just by
    // assigning to it.
    ValueScope<uint64_t (*)()> main(SMainPlayerHooks::s_pfnServerObjectId, [] { return s_qwMain; });
    // Twelve characters without a closing zero, which fill the token exactly; the hook above
    // copies 12 bytes for the same reason.
    SIBAccountTokenRecord token{0x1234, {'s', 'e', 'c', 'r', 'e', 't', '-', 't', 'o', 'k', 'e', 'n'}};
    EXPECT_EQ(Dispatch(28, 23, token), -1) << "no main player";
    s_qwMain = 0x9999;
    EXPECT_EQ(Dispatch(28, 23, token), -1) << "another actor";
    // Checked before the matching id is set: neither refused record may have reached the ticket
    // hook.
    EXPECT_TRUE(s_vecTicket.empty());
    s_qwMain = 0x1234;
    EXPECT_EQ(Dispatch(28, 23, token), 0);
    EXPECT_EQ(s_vecTicket, std::vector<uint8_t>(token.abyToken, token.abyToken + 12));
    EXPECT_FALSE(log.Contains(u"secret")) << log.Dump();

    // The byte is kept as a flag: 3 is stored as 1, and the 0 sent next clears it.
    EXPECT_EQ(Dispatch(28, 29, SIBByteRecord{3}), 0);
    EXPECT_EQ(m_pMall->bPrice3Active, 1);
    EXPECT_EQ(Dispatch(28, 29, SIBByteRecord{0}), 0);
    EXPECT_EQ(m_pMall->bPrice3Active, 0);
    EXPECT_EQ(Dispatch(28, 40, SIBMoneyRecord{1, 0, -20}), 0);
    // 28/30 (base): the list and the check value replaced.
    CMessageWriter info;
    SIBLuckyBarInfoHead{1, 2, 0xABCD}.Write(info);
    // A prize word holds the count in its top byte and the item id in the lower 24 bits. 5 << 24 |
    // 74565 is read back as item 74565, count 5.
    info.WriteU32(5u << 24 | 74565u);
    info.WriteU32(1u << 24 | 100u);
    EXPECT_EQ(Dispatch(28, 30, info), 0);
    const IBLuckyBarList* list = nullptr;
    // A fatal check, because the list pointer is dereferenced on the next line.
    ASSERT_EQ(m_pBars->GetIBLuckyBarInfo(1, list), 0);
    EXPECT_EQ(*list, (IBLuckyBarList{{74565, 5}, {100, 1}}));
    EXPECT_EQ(m_pBars->GetLuckyBarCheckSum(1), 0xABCDu);
}

// The region catalogue: showcases, shelves by sort index with holes, the
// must-buy and new-goods lists, pages of six, and each refused form.
TEST_F(IBShopManagerTest, TheCatalogueIsBuiltShelfByShelfAndBadShelvesAloneAreDropped) {
    Switches().Set(FO_ENABLENEWIBSHOPUI, 1);
    KLogCapture log;
    // Type 0 is valid and is added before type 3 is refused, which leaves the one showcase counted
    // below.
    EXPECT_EQ(Mall(103, Showcases({0, 3})), -1);
    EXPECT_TRUE(log.Contains(u"wShowcaseTypeID=3 not between 0 to 2"));
    EXPECT_EQ(m_pMall->Showcases().size(), 1u) << "the showcases before the error stay";
    EXPECT_EQ(Mall(103, Showcases({0, 1, 0})), -1);
    EXPECT_TRUE(log.Contains(u"showcase type 0 twice"));
    EXPECT_EQ(Mall(103, Showcases({})), -1);
    CMessageWriter unterminated;
    SIBShowcaseHead{1}.Write(unterminated);
    SIBShowcaseEntry noEnd;
    // Fills the whole name field so that no closing zero is left in it.
    for (char16_t& u : noEnd.szName) u = u'x';
    noEnd.Write(unterminated);
    EXPECT_EQ(Dispatch(28, 103, unterminated), -1);
    EXPECT_TRUE(log.Contains(u"has no end in its field"));
    ASSERT_EQ(Mall(103, Showcases({0, 1})), 0);
    ASSERT_EQ(m_pMall->Showcases().size(), 2u);
    // A showcase's id is its type plus 4. The calls below rely on this: a shelf sent for type 0 is
    // looked up under 4, one for type 1 under 5.
    EXPECT_EQ(m_pMall->Showcases()[1]->wShowcaseID, 5);
    // A count of three with one entry sent: refused, and the catalogue
    // received before stays (a cut message never empties the mall).
    std::vector<uint8_t> cut = Showcases({2});
    // The first payload byte is the count. Unlike a bad type, which is met while entries are being
    // added, a count that cannot fit is refused before the old catalogue is touched.
    cut[0] = 3;
    EXPECT_EQ(Mall(103, cut), -1);
    EXPECT_TRUE(log.Contains(u"run past the payload"));
    EXPECT_EQ(m_pMall->Showcases().size(), 2u) << "a cut showcase message keeps the catalogue";

    // Shelf 3 before 1 and 2: two empty slots.
    EXPECT_EQ(Mall(104, Shelf(0, 3, {{kPotion, 10, 0, 3, true, 9}})), 0);
    SIBShowcaseData* jem = nullptr;
    ASSERT_EQ(m_pMall->GetShowcaseByIndex(4, jem), 0);
    ASSERT_EQ(jem->vecShelves.size(), 3u);
    EXPECT_FALSE(jem->vecShelves[0]);
    EXPECT_FALSE(jem->vecShelves[1]);
    SIBShelfData* shelf = nullptr;
    EXPECT_EQ(m_pMall->GetShelfByIndex(4, 1, shelf), -1);
    EXPECT_EQ(m_pMall->GetShelfByIndex(4, 3, shelf), 0);
    // Refused shelves: index 0, a taken index, an unknown item, no goods,
    // a name without its end; the catalogue is as it was.
    const struct {
        // A complete 28/104 payload and a piece of the log line its refusal must write.
        std::vector<uint8_t> message;
        const char16_t* line;
    } refused[] = {
        {Shelf(0, 0, {{kPotion, 1}}), u"sort index 0"},
        {Shelf(0, 3, {{kBread, 1}}), u"its sort index is taken"},
        {Shelf(1, 1, {{kBread, 1}, {kUnknown, 2}}), u"ozShowCaseItemData[1].unItemID=9999 not found"},
        {Shelf(1, 2, {}), u"no goods"},
        {[&] {
             // Starts from a valid shelf and overwrites bytes 6 to 39, so that the name has no
             // closing zero while the rest of the message stays correct.
             std::vector<uint8_t> bytes = Shelf(1, 2, {{kBread, 1}});
             for (size_t i = 6; i < 40; ++i) bytes[i] = 'x';
             return bytes;
         }(),
         u"its name has no end in its field"},
    };
    for (const auto& r : refused) {
        EXPECT_EQ(Mall(104, r.message), -1) << std::string(r.line, r.line + 5);
        EXPECT_TRUE(log.Contains(r.line)) << log.Dump();
    }
    EXPECT_EQ(m_pMall->GetShelfByIndex(5, 1, shelf), -1) << "a shelf with an unknown item is dropped whole";
    // The potion from shelf 3 is still the only entry, so the refused shelves added nothing to the
    // list.
    EXPECT_EQ(ItemsOf(m_pMall->MustBuyList()), (std::vector<uint32_t>{kPotion}));

    // A shelf of 12 goods (two pages), the last shelf: its version kept.
    std::vector<SShelfItem> twelve;
    // The first two goods have been on sale for 14 days, the other ten for 15, one on each side of
    // the limit. The cast is needed because braces do not allow an int computed at run time to
    // narrow to 16 bits.
    for (uint32_t i = 0; i < 12; ++i) twelve.push_back({5000 + i, 10 + i, 0, uint16_t(i < 2 ? 14 : 15)});
    EXPECT_EQ(Mall(104, Shelf(1, 1, twelve, true, 0x0000000900000008ull)), 0);
    EXPECT_EQ(m_pMall->m_qwShowcaseDataVersion, 0x0000000900000008ull);
    EXPECT_EQ(m_pMall->bDefaultPagePending, 1) << "the session data has not come: the meeting waits";
    // The three are the potion, with 3 days, and items 5000 and 5001, with 14; the ten at 15 days
    // are left out.
    EXPECT_EQ(m_pMall->NewGoodsList().vecItems.size(), 3u) << "at most 14 days on sale";
    // Pages count from 0. Page 1 of 12 goods holds positions 6 to 11, hence six records, the first
    // with index 6.
    m_pMall->SetNewIBStuffPageData(5, 1, 1);
    EXPECT_EQ(m_pMall->GetPageCount(), 2);
    EXPECT_EQ(m_pMall->GetStuffCount(), 6);
    EXPECT_EQ(m_pMall->GetStuff(0).byIndex, 6);
    EXPECT_EQ(m_pMall->GetStuff(0).byPageNo, 1);
    EXPECT_EQ(m_pMall->GetStuff(0).byMaxBuyCount, 24);
    EXPECT_EQ(m_pMall->GetStuff(0).strPrice3, KBasicString(u"0"));
    // Remembered so that the call for page 2 can be shown to leave the window's records alone.
    const uint32_t shown = m_pMall->GetStuff(0).unItemID;
    m_pMall->SetNewIBStuffPageData(5, 1, 2);
    EXPECT_EQ(m_pMall->GetStuff(0).unItemID, shown) << "page n / 6 is past the last: nothing changes";
    // Where the mall sells an item.
    SIBItemPageInfo info;
    info.unItemID = 5003;
    m_pMall->GetIBItemShelfInfo(info);
    EXPECT_EQ(info.nShowcaseID, 5);
    EXPECT_EQ(info.nShelfIndex, 1);
    // The lookup names the showcase and the shelf but gives no page, even for an item that was
    // found.
    EXPECT_EQ(info.nPage, -1);
    info.unItemID = kUnknown;
    m_pMall->GetIBItemShelfInfo(info);
    EXPECT_EQ(info.nShowcaseID, -1);
    // 103 replaces the catalogue as a whole.
    EXPECT_EQ(Mall(103, Showcases({2})), 0);
    EXPECT_TRUE(m_pMall->MustBuyList().vecItems.empty());
    EXPECT_EQ(m_pMall->GetShelfByIndex(5, 1, shelf), -1);
}

// Sorting: the keys of each kind, a repeated kind reverses them, ties by
// item id ascending; the price sort groups by money kind, dearest first.
TEST_F(IBShopManagerTest, SortsOrderByTheirKeysThenItemIdAndARepeatedClickReverses) {
    Switches().Set(FO_ENABLENEWIBSHOPUI, 1);
    ASSERT_EQ(Mall(103, Showcases({0, 1})), 0);
    ASSERT_EQ(Mall(104, Shelf(0, 1, {{5003, 50, 0, 20, true, 5}, {5001, 70, 0, 10, true, 9}, {5002, 60, 40, 10},
                                             {5000, 80, 0, 30, true, 5}})),
              0);
    ASSERT_EQ(Mall(104, Shelf(1, 1, {{5010, 10, 0, 40, true, 1}, {5011, 90, 0, 40, true, 2}})), 0);
    SIBShelfData* shelf = nullptr;
    ASSERT_EQ(m_pMall->GetShelfByIndex(4, 1, shelf), 0);
    // The fourth value is the days on sale, lowest first: 5001 and 5002 have 10, 5003 has 20, 5000
    // has 30. The tie at 10 goes to the lower id.
    m_pMall->SortStuff(4, 1, eSortKind_Time);
    EXPECT_EQ(ItemsOf(*shelf), (std::vector<uint32_t>{5001, 5002, 5003, 5000}));
    // Only the days are reversed: 30, 20, 10, 10. Simply turning the list round would put 5002
    // before 5001.
    m_pMall->SortStuff(4, 1, eSortKind_Time);
    EXPECT_EQ(ItemsOf(*shelf), (std::vector<uint32_t>{5000, 5003, 5001, 5002})) << "reversed, ties still by id";
    m_pMall->SortStuff(4, 1, eSortKind_Time);
    EXPECT_EQ(ItemsOf(*shelf), (std::vector<uint32_t>{5001, 5002, 5003, 5000})) << "a third click restores it";
    // A different kind starts in its own normal direction, however often the previous one was
    // clicked. The prices that count are 80, 70, 50 and, for 5002, the sale price 40 instead of
    // 60.
    m_pMall->SortStuff(4, 1, eSortKind_Price);
    EXPECT_EQ(ItemsOf(*shelf), (std::vector<uint32_t>{5000, 5001, 5003, 5002})) << "the sale price 40 counts";
    // 5001 leads with 9. 5000 and 5003 share 5 and go by id; 5002 is not a must-buy item and comes
    // last.
    m_pMall->SortStuff(4, 1, eSortKind_Popular);
    EXPECT_EQ(ItemsOf(*shelf), (std::vector<uint32_t>{5001, 5000, 5003, 5002})) << "only must-buy goods are popular";
    KLogCapture log;
    // An unknown kind is logged and leaves the shelf in the order of the sort before.
    m_pMall->SortStuff(4, 1, 7);
    EXPECT_TRUE(log.Contains(u"eSortKind=7 not found"));
    EXPECT_EQ(ItemsOf(*shelf), (std::vector<uint32_t>{5001, 5000, 5003, 5002}));
    // The must-buy list by price: BRX money first, dearest first, then credit.
    m_pMall->SortStuff(0, -1, eSortKind_Price);
    EXPECT_EQ(ItemsOf(m_pMall->MustBuyList()), (std::vector<uint32_t>{5000, 5001, 5003, 5011, 5010}));
    // Equal keys and equal ids never compare equal and stay in place.
    ASSERT_EQ(Mall(104, Shelf(0, 2, {{5020, 5}, {5020, 5}, {5020, 5}})), 0);
    m_pMall->SortAllShelfStuff(eSortKind_Price);
    ASSERT_EQ(m_pMall->GetShelfByIndex(4, 2, shelf), 0);
    EXPECT_EQ(ItemsOf(*shelf), (std::vector<uint32_t>{5020, 5020, 5020}));
    // Rotation of the must-buy goods: 0, 1, 2, ... then from the first.
    std::vector<uint32_t> rotation;
    // Seven calls on a list of five: the sixth and seventh must return the first two entries
    // again.
    for (int i = 0; i < 7; ++i) rotation.push_back(m_pMall->GetMustBuyItemData()->unItemID);
    // (SortAllShelfStuff sorted the list by price a second time: reversed.)
    EXPECT_EQ(rotation, (std::vector<uint32_t>{5010, 5011, 5003, 5001, 5000, 5010, 5011}));
    ASSERT_EQ(Mall(103, Showcases({0})), 0);
    // A new 28/103 empties the must-buy list, and the call then returns null, which callers have
    // to expect.
    EXPECT_EQ(m_pMall->GetMustBuyItemData(), nullptr);
}

// A catalogue sent again (28/103, then its shelves) replaces the goods but
// not the place of the must-buy rotation: the next default page shows the
// next must-buy goods, not the first one again.
TEST_F(IBShopManagerTest, TheMustBuyRotationGoesOnOverACatalogueSentAgain) {
    Switches().Set(FO_ENABLENEWIBSHOPUI, 1);
    // Sends the showcases and then one shelf, the order a shelf needs. An ASSERT in here leaves
    // only the lambda and not the test, so the checks for null after each call are still needed.
    const auto catalogue = [this](const std::vector<SShelfItem>& goods) {
        ASSERT_EQ(Mall(103, Showcases({0})), 0);
        ASSERT_EQ(Mall(104, Shelf(0, 1, goods)), 0);
    };
    const std::vector<SShelfItem> three{{5001, 10, 0, 30, true}, {5002, 10, 0, 30, true}, {5003, 10, 0, 30, true}};
    catalogue(three);
    const SIBShelfItemData* first = m_pMall->GetMustBuyItemData();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->unItemID, 5001u);
    catalogue(three);
    // Fetched anew after each catalogue, because 28/103 replaces the goods that an earlier pointer
    // refers to.
    const SIBShelfItemData* next = m_pMall->GetMustBuyItemData();
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->unItemID, 5002u) << "the rotation goes on where it stood";
    // Two calls have moved the rotation to position 2, which a list of one entry does not have.
    catalogue({{5002, 10, 0, 30, true}});
    const SIBShelfItemData* only = m_pMall->GetMustBuyItemData();
    ASSERT_NE(only, nullptr) << "a cursor past a shorter list starts at its first entry";
    EXPECT_EQ(only->unItemID, 5002u);
}

// The region mall opens when the session data and the last shelf have both
// come, in either order, or at once when 102 asks for it; a balance refresh
// opens nothing.
TEST_F(IBShopManagerTest, TheRegionMallOpensWhenSessionDataAndLastShelfMeet) {
    Switches().Set(FO_ENABLENEWIBSHOPUI, 1);
    KDialogBase* window = UI().Manager()->CreateKDialog(u"KOrvanIBShopDlg_CN", 0, 0, 300, 300, 2, 1, 1);
    ASSERT_NE(window, nullptr);
    // Hidden first, so that a visible window later can only come from the mall opening it.
    window->ShowWindow(eShow_Hide, 0);
    SIBNewSessionData data;
    data.byAllowed = 1;
    data.SessionKey[0] = 3;
    // 0x5 has bits 0 and 2 set. Bit 0 stands for bar 1, which is offered; bit 1, for bar 2, is
    // clear.
    data.byOfferedBars = 0x5;
    // Whichever of the session data and the last shelf comes first sets bDefaultPagePending. The
    // next arrival finds it set, opens the mall and clears it.
    EXPECT_EQ(Dispatch(28, 102, data), 0);
    EXPECT_EQ(m_pMall->SessionKey[0], 3u);
    EXPECT_EQ(m_pMall->bDefaultPagePending, 1);
    EXPECT_EQ(Dispatch(28, 102, data), 0);
    EXPECT_EQ(m_pMall->bDefaultPagePending, 0) << "a second 102 opens it";
    EXPECT_FALSE(window->IsHidden());
    window->ShowWindow(eShow_Hide, 0);
    EXPECT_EQ(m_pBars->IsBarOffered(1), 1);
    EXPECT_EQ(m_pBars->IsBarOffered(2), 0);
    ASSERT_EQ(Mall(103, Showcases({0})), 0);
    // The closing true marks the last shelf. The flag was cleared by the opening above, so this
    // shelf counts as a first arrival and sets it again.
    EXPECT_EQ(Mall(104, Shelf(0, 1, {{kPotion, 5}}, true)), 0);
    EXPECT_EQ(m_pMall->bDefaultPagePending, 1);
    EXPECT_EQ(Dispatch(28, 102, data), 0);
    EXPECT_EQ(m_pMall->bDefaultPagePending, 0) << "the last shelf came first";
    EXPECT_FALSE(window->IsHidden());
    data.byShowDefault = 1;
    EXPECT_EQ(Dispatch(28, 102, data), 0);
    EXPECT_EQ(m_pMall->bDefaultPagePending, 0) << "byte 7 opens it at once";
    // 110: state 1 keeps values 2 and 3; n = 0 empties the page.
    CMessageWriter sale;
    SIBSpecialSaleHead{1, 1, 0, {60, 70, 80}}.Write(sale);
    SIBSpecialSaleEntry entry;
    entry.unItemID = kPotion;
    entry.byCategory = 200;
    entry.Write(sale);
    EXPECT_EQ(Dispatch(28, 110, sale), 0);
    CMessageWriter later;
    // The third field is now 1, so only the first value is taken: 60 becomes 61, while the second
    // stays 70 although 71 was sent.
    SIBSpecialSaleHead{1, 1, 1, {61, 71, 81}}.Write(later);
    entry.Write(later);
    EXPECT_EQ(Dispatch(28, 110, later), 0);
    EXPECT_EQ(m_pMall->m_adwSpecialSaleValue[0], 61u);
    EXPECT_EQ(m_pMall->m_adwSpecialSaleValue[1], 70u);
    EXPECT_EQ(m_pMall->GetStuff(0).wShelfID, 200);
    CMessageWriter none;
    SIBSpecialSaleHead{0, 0, 0, {}}.Write(none);
    EXPECT_EQ(Dispatch(28, 110, none), 0);
    // The head carried 0 as its state, but a message without goods leaves the state at 2.
    EXPECT_EQ(m_pMall->m_nSpecialSaleState, 2);
    EXPECT_EQ(m_pMall->GetStuffCount(), 0);
    // 114: the bulletin's version; a line without its end drops it.
    CMessageWriter bulletin;
    SIBBulletinHead{1, 0x77}.Write(bulletin);
    SIBBulletinLine line;
    SetMallFieldText(line.szText, u"News");
    line.Write(bulletin);
    EXPECT_EQ(Dispatch(28, 114, bulletin), 0);
    EXPECT_EQ(m_pMall->m_qwBulletinDataVersion, 0x77u);
    // 30 (region): name, cost, list; bar 4 changes nothing.
    CMessageWriter bar;
    SIBNewLuckyBarInfoHead head{2, 1, 15, 0x0000000500000006ull, {}};
    SetMallFieldText(head.szName, u"Golden bar");
    head.Write(bar);
    bar.WriteU32(2u << 24 | kPotion);
    EXPECT_EQ(Dispatch(28, 30, bar), 0);
    KBasicString name;
    m_pBars->GetLuckyBarName(name, 2);
    EXPECT_EQ(name, KBasicString(u"Golden bar"));
    EXPECT_EQ(m_pBars->GetLuckyBarCost(2), 15);
    EXPECT_EQ(m_pBars->GetNewLuckyBarCheckSum(2), 0x0000000500000006ull);
    CMessageWriter fourth;
    // The head is used again with only the bar changed, so the refusal can depend on nothing else.
    // The message still returns 0; that it was ignored shows in the lookup below.
    head.byBar = 4;
    head.Write(fourth);
    fourth.WriteU32(1u << 24 | kBread);
    EXPECT_EQ(Dispatch(28, 30, fourth), 0);
    const IBLuckyBarList* list = nullptr;
    EXPECT_EQ(m_pBars->GetIBLuckyBarInfo(4, list), -1);
}

// The default page of a guide's opening: the page of the first guide entry
// found on its shelf, and the guide type back to 36; without a hit the
// must-buy list's first page. The must-buy goods rotate into the window.
TEST_F(IBShopManagerTest, TheDefaultPageShowsTheGuidesGoodsOrTheMustBuyList) {
    Switches().Set(FO_ENABLENEWIBSHOPUI, 1);
    // The cast to the mall's own window type is needed to read m_strMustBuyPrice further down.
    auto* window = static_cast<KOrvanIBShopDlg*>(
        UI().Manager()->CreateKDialog(u"KOrvanIBShopDlg_CN", 0, 0, 300, 300, 2, 1, 1));
    ASSERT_NE(window, nullptr);
    window->ShowWindow(eShow_Hide, 0);
    static std::vector<CIBShopManager::SGuideGoods> s_vecGoods;
    // The bread is not on shelf 1 of showcase 5, so the search has to pass over the first guide
    // entry and go on to 5007.
    s_vecGoods = {{kBread, 5, 1}, {5007, 5, 1}};
    ValueScope<bool (*)(int32_t, std::vector<CIBShopManager::SGuideGoods>&)> guide(
        CIBShopManager::s_pfnGuideGoods, [](int32_t type, std::vector<CIBShopManager::SGuideGoods>& out) {
            // Any type but 7 has no guide goods. The second opening runs with type 36 and so falls
            // back to the must-buy list.
            if (type != 7) return false;
            out = s_vecGoods;
            return true;
        });
    ASSERT_EQ(Mall(103, Showcases({0, 1})), 0);
    std::vector<SShelfItem> nine;
    // Items 5000 to 5008 take two pages. 5007 is at position 7, and 7 / 6 = 1, so its page starts
    // with position 6, item 5006.
    for (uint32_t i = 0; i < 9; ++i) nine.push_back({5000 + i, 10});
    ASSERT_EQ(Mall(104, Shelf(0, 1, {{kCape, 300, 250, 30, true}})), 0);
    ASSERT_EQ(Mall(104, Shelf(1, 1, nine, true)), 0);
    m_pMall->nGuideType = 7;
    m_pMall->ShowNewIBShopDefaultPage();
    EXPECT_FALSE(window->IsHidden());
    EXPECT_EQ(m_pMall->GetFirstSelector(), 5);
    EXPECT_EQ(m_pMall->GetSecondSelector(), 1);
    EXPECT_EQ(m_pMall->GetStuff(0).unItemID, 5006u) << "5007 sits at 7: page 1";
    // The guide type is used up by one opening, so the next one is not led to the same goods
    // again.
    EXPECT_EQ(m_pMall->nGuideType, 36);
    EXPECT_EQ(window->m_strMustBuyPrice, KBasicString(u"250")) << "the effective price";
    // Hidden again before the second opening, which this time has no guide type to follow.
    window->ShowWindow(eShow_Hide, 0);
    m_pMall->ShowNewIBShopDefaultPage();
    EXPECT_EQ(m_pMall->GetFirstSelector(), 0) << "no guide: the must-buy list";
    EXPECT_EQ(m_pMall->GetStuff(0).unItemID, kCape);
    EXPECT_TRUE(CIBShopManager::IsHideIBShopDlg() == window->IsHidden());
}

}  // namespace
