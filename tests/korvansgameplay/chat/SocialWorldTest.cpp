// The test server's social answers, read back by the client's friends
// manager: Bob arrives through the structure, the page and the full record,
// and an added friend comes back as result 0; Bob's mail arrives with its
// detail and its takes are answered.
#include <gtest/gtest.h>

#include <vector>

#include "SocialTestSupport.h"
#include "SocialWorld.h"
#include "base/SysFunctionManager.h"
#include "chat/FriendsManager.h"
#include "mail/KOrvanMailWindows.h"
#include "mail/MailManager.h"

namespace {

// Nothing passes between the friends manager and the test server until RoundTrip runs. Each test
// therefore queues its client requests, calls RoundTrip, and only then reads the client's state or
// the server's record.
class SocialWorldTest : public SocialFixture {
protected:
    SocialWorldTest() : SocialFixture({13051, 13053}, {50401}) {
        m_pFriends = Singletons().Fresh<CFriendsManager>();
        OpenBridge();
    }
    // Hands what the client sent to the server and its answers back to the client.
    void RoundTrip() {
        // The queue is copied and then emptied before any answer is delivered. A request the
        // client sends while it takes a reply stays queued for the next RoundTrip, and cannot
        // alter the list being walked.
        const std::vector<SSentGameMessage> sent = Sent().Sent();
        Sent().Clear();
        for (const SSentGameMessage& out : sent) {
            testserver::Message m;
            // A whole message starts with four bytes: route, zero, main type and command. The
            // payload starts at byte 4.
            m.bytes = {out.route, 0, out.mainType, out.byCmdType};
            m.bytes.insert(m.bytes.end(), out.payload.begin(), out.payload.end());
            std::vector<std::vector<uint8_t>> replies;
            m_World.React(m, replies);
            for (const auto& reply : replies) {
                SocialPayload payload;
                // The reply's header is cut off here, so reply byte 4 becomes payload byte 0.
                // Bytes 2 and 3 go to Send as the message's type and command.
                for (size_t i = 4; i < reply.size(); ++i) payload.U8(i - 4, reply[i]);
                EXPECT_EQ(Send(reply[2], reply[3], payload), 0);
            }
        }
    }
    testserver::SocialWorld m_World;
    CFriendsManager* m_pFriends = nullptr;
};

}  // namespace

TEST_F(SocialWorldTest, BobArrivesWholeAndAnAddedFriendIsConfirmed) {
    m_pFriends->C2SGetFriendStru();
    m_pFriends->C2SSetShowUI(1);
    RoundTrip();
    EXPECT_EQ(m_pFriends->GetGroupCount(0), 1);
    EXPECT_EQ(m_pFriends->GetGroupCount(5), 1);
    EXPECT_EQ(m_pFriends->GetOnlineCount(), 1);
    // The earlier answers are enough for the group and online counts. The full record is asked for
    // by id, and once it is in, detailsMissing must be 0.
    m_pFriends->C2SGetFriendDataByUID({testserver::SocialWorld::kBobId}, CFriendsManager::eFriendData_Full);
    RoundTrip();
    const SFriendData* bob = m_pFriends->GetFriendDataByUID(testserver::SocialWorld::kBobId);
    ASSERT_NE(bob, nullptr);
    EXPECT_EQ(bob->Name(), u"Bob");
    EXPECT_EQ(bob->level, testserver::SocialWorld::kBobLevel);
    EXPECT_EQ(bob->online, 1);
    EXPECT_EQ(bob->detailsMissing, 0u);
    m_pFriends->C2SAddFriend(KBasicString(u"Ann"));
    RoundTrip();
    EXPECT_TRUE(Shown(50401, u"Ann"));
    EXPECT_EQ(m_pFriends->GetGroupCount(0), 2);
    // The server's own list is read as well, so the name is checked as it arrived there and not
    // only as the client shows it.
    EXPECT_EQ(m_World.Added(), (std::vector<std::u16string>{u"Ann"}));
}

TEST_F(SocialWorldTest, BobsMailArrivesWithItsGoldAndItsItem) {
    Switches().Set(FO_ENABLENEWMAILUI, 1);
    CMailManager* mail = Singletons().Fresh<CMailManager>();
    ASSERT_EQ(mail->Init(), 0);
    // Both windows exist before any mail is asked for, because the detail's arrival is read from
    // the reading window: one reply must give one update.
    auto* read = Make<KOrvanReadMailDlg_NEW>(u"KOrvanReadMailDlg_NEW");
    Make<KOrvanMailDlg_NEW>(u"KOrvanMailDlg_NEW");
    mail->C2SGetMailList(EMLT_Receive, 0);
    RoundTrip();
    const SMailListData* entry = nullptr;
    ASSERT_EQ(mail->GetMailListData(EMLT_Receive, 0, entry), 0);
    EXPECT_EQ(entry->Uid(), testserver::SocialWorld::kBobMailId);
    EXPECT_EQ(entry->SenderName(), u"Bob");
    mail->C2SMailRecvDetail(EMLT_Receive, entry->Uid());
    RoundTrip();
    ASSERT_EQ(read->m_nUpdates, 1);
    EXPECT_EQ(read->m_MailContent.strText, u"A gift for the road.");
    EXPECT_EQ(read->m_MailContent.dwValue, testserver::SocialWorld::kBobMailGold);
    EXPECT_EQ(read->m_MailContent.attachments[0].itemLength, 17);
    EXPECT_EQ(read->m_aSlot[0].itemId, testserver::SocialWorld::kBobMailItem);
    EXPECT_EQ(read->m_qwMailUID, testserver::SocialWorld::kBobMailId);
    // The takes and a deletion are answered with result 0.
    mail->C2SGetMailAttachGold(EMLT_Receive, entry->Uid());
    RoundTrip();
    EXPECT_TRUE(Shown(13053));
    mail->C2SDelMail(EMLT_Receive, testserver::SocialWorld::kBobMailId);
    RoundTrip();
    EXPECT_TRUE(Shown(13051));
}
