// The mail manager: postage, the two lists and their pages, the automatic
// return of blocked senders' mail, the checked mail detail, the results,
// and the saved mail file.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "ClockTestSupport.h"
#include "PlatformClock.h"
#include "RecordingSoundInterface.h"
#include "ValueScope.h"
#include "GameScopes.h"
#include "SocialTestSupport.h"
#include "WindowTestSupport.h"
#include "audio/SystemSoundManager.h"
#include "base/GamePlaySettings.h"
#include "base/StateWindowHooks.h"
#include "base/SysFunctionManager.h"
#include "chat/BlacksManager.h"
#include "engine/KEngine.h"
#include "files/KConfigTokenBase.h"
#include "mail/KOrvanMailWindows.h"
#include "mail/MailManager.h"
#include "ui/KMessageBox.h"
#include "ui/KTimeBar.h"

namespace {

// The main command of the mail messages, both sent and received; the subcommand follows it, as in
// Send(kMail, 1, ...) for a list page.
constexpr uint8_t kMail = 24;

// Starts each test with a new mail manager already initialised. The message ids passed to
// SocialFixture come back as texts such as "<13026>", so a test can tell from the output which
// text was used.
class MailManagerTest : public SocialFixture {
protected:
    MailManagerTest()
        : SocialFixture({13063, 13062, 13050, 13051, 13054, 13058, 13059, 13068, 13069, 50060, 13004, 13005, 13006,
                         13026, 13016, 13052, 13053, 13036, 13055, 13056, 13057, 13060, 50045, 13070, 13071, 13075},
                        {13064}) {
        // The switch has to be on before Init, which otherwise answers -1.
        Switches().Set(FO_ENABLENEWMAILUI, 1);
        m_pMail = Singletons().Fresh<CMailManager>();
        EXPECT_EQ(m_pMail->Init(), 0);
        OpenBridge();
    }
    // A 24/1 page: n entries of 244 bytes from offset 8.
    static SocialPayload Page(uint8_t type, uint8_t page, uint8_t countA, uint8_t n, uint64_t firstUid = 1) {
        // The header takes 8 bytes, with the list type at 0, the page at 1, the mail count at 2
        // and the number of entries at 4.
        SocialPayload p(8 + 244 * size_t(n));
        p.U8(0, type).U8(1, page).U8(2, countA).U8(4, n);
        // Entry i starts at 8 + 244 * i with its 64-bit id, and the ids run upwards from firstUid.
        // Byte 9 of the entry is set to 2, an unread mail; the blocked-sender test changes it to 3
        // for one already read.
        for (uint8_t i = 0; i < n; ++i) p.U64(8 + 244 * size_t(i), firstUid + i).U8(8 + 244 * size_t(i) + 9, 2);
        return p;
    }
    // For a saved mail: the local time stopped at 09:30:05.000 on Friday
    // 15 March 2024, and the game folder the scratch tree's, with its
    // "Message" folder made; both put back when the scope ends.
    class SavingScope {
    public:
        // The members are built before this body runs, so the test clock is already in place when
        // its time is set. The 5 after the month is the weekday, Friday, and the 15 is the day.
        explicit SavingScope(const std::filesystem::path& game) {
            m_Clock.Clock().SetLocalTime(Platform::SystemTime{2024, 3, 5, 15, 9, 30, 5, 0});
            std::filesystem::create_directories(game / "Message");
        }

    private:
        PlatformClockScope m_Clock;
        // Zeroing the first character is enough to make the whole path an empty string, and
        // putting that one character back restores all of it.
        ValueScope<char16_t> m_Folder{g_szGameFolderPath[0], u'\0'};
    };
    CMailManager* m_pMail = nullptr;
};

// A mail detail: sender, subject and text, and the attachment records.
SocialPayload Detail(const std::u16string& sender, const std::u16string& subject, const std::u16string& text,
                     uint8_t attachments = 0, uint8_t row = 0) {
    // The text starts at 210 and ends with a zero unit, so the attachments begin at 212 + 2 *
    // length: at 220 for "Text". In a message they follow the text directly, unlike in the stored
    // record, where they have a fixed place.
    SocialPayload p(212 + 2 * text.size() + 278 * size_t(attachments));
    p.U8(0, 0).U8(1, 2).U8(2, row).U8(3, uint8_t(subject.size())).U8(4, uint8_t(sender.size())).U8(5, attachments);
    // The fields leave room for an end mark: from 14 to 48 there are 17 units, 16 for the sender
    // and one for the zero; from 48 to 210 there are 81, so 80 for the subject.
    p.U16(12, uint16_t(text.size())).Text(14, sender).Text(48, subject).Text(210, text);
    return p;
}

}  // namespace

namespace {

// Reads a 16-bit value with the low byte first.
uint16_t At16(const std::vector<uint8_t>& b, size_t o) { return uint16_t(b[o] | (b[o + 1] << 8)); }

std::vector<uint8_t> DetailBytes(const SMailDetail& detail) {
    std::vector<uint8_t> bytes;
    KByteWriter out(bytes);
    detail.Write(out);
    return bytes;
}

// A mail with values chosen to show misplaced fields: texts of different lengths, one attachment
// with a short item and one filled to the limits of 240 bytes and 16 characters. The other four
// attachments stay empty.
SMailDetail SampleDetail() {
    SMailDetail d;
    d.byMailListType = 1;
    d.byFlags = 0x44;
    d.byRow = 3;
    d.byAttachCount = 2;
    d.dwValue = 2140000000u;
    d.strSender = u"Bob";
    d.strSubject = u"Hi there";
    d.strText = u"Hello";
    d.attachments[0].level = 2;
    d.attachments[0].itemLength = 5;
    // Byte i holds i + 1, so an item shifted by one place shows up. All 240 bytes are filled
    // although itemLength is 5, because the record stores the whole array.
    for (int i = 0; i < SMailAttachment::kItemBytes; ++i) d.attachments[0].item[size_t(i)] = uint8_t(i + 1);
    d.attachments[0].forgeName = u"Smith";
    d.attachments[1].itemLength = 240;
    d.attachments[1].item.fill(0xEE);
    d.attachments[1].forgeName = KBasicString(std::u16string_view(std::u16string(16, u'z')));
    return d;
}

// Compares the full item array, so bytes beyond itemLength have to match as well.
void ExpectSameAttachment(const SMailAttachment& a, const SMailAttachment& b) {
    EXPECT_EQ(a.level, b.level);
    EXPECT_EQ(a.itemLength, b.itemLength);
    EXPECT_EQ(a.item, b.item);
    EXPECT_EQ(a.forgeName, b.forgeName);
}

}  // namespace

TEST(MailDetailRecord, WritesEveryFieldAtItsOffsetAndReadsItBack) {
    const SMailDetail sent = SampleDetail();
    const std::vector<uint8_t> bytes = DetailBytes(sent);
    // The text field holds 513 units, so the head ends at 210 + 1026 = 1236; six attachment
    // records of 278 bytes bring the record to 2904. The size does not depend on how much of a
    // mail is filled.
    ASSERT_EQ(bytes.size(), size_t(SMailDetail::kBytes));
    // The head: the three bytes, the lengths, the spare bytes, money and text length.
    EXPECT_EQ(bytes[0], 1);
    EXPECT_EQ(bytes[1], 0x44);
    EXPECT_EQ(bytes[2], 3);
    EXPECT_EQ(bytes[3], 8);  // title
    EXPECT_EQ(bytes[4], 3);  // sender
    EXPECT_EQ(bytes[5], 2);  // attachments
    EXPECT_EQ(bytes[6] | bytes[7], 0);
    // The money is a 32-bit value, low half first; the sample amount is large enough to fill both
    // halves.
    EXPECT_EQ(uint32_t(At16(bytes, 8)) | (uint32_t(At16(bytes, 10)) << 16), 2140000000u);
    EXPECT_EQ(At16(bytes, 12), 5);
    // The texts, each ended within its field.
    EXPECT_EQ(At16(bytes, 14), u'B');
    EXPECT_EQ(At16(bytes, 14 + 2 * 3), 0);
    EXPECT_EQ(At16(bytes, 48), u'H');
    EXPECT_EQ(At16(bytes, 48 + 2 * 8), 0);
    EXPECT_EQ(At16(bytes, 210), u'H');
    EXPECT_EQ(At16(bytes, 210 + 2 * 5), 0);
    // The attachment records from 1236, 278 bytes apart.
    EXPECT_EQ(bytes[1236], 5);  // the crafter's name length
    EXPECT_EQ(bytes[1237], 2);
    EXPECT_EQ(At16(bytes, 1238), 5);
    EXPECT_EQ(bytes[1240], 1);
    // The last item byte is written although the item length says 5.
    EXPECT_EQ(bytes[1240 + 239], 240);
    // Within a record, the name length is at 0, the level at 1, the item length at 2, the item at
    // 4 and the name at 244. 17 units for the name complete the 278 bytes.
    EXPECT_EQ(At16(bytes, 1236 + 244), u'S');
    EXPECT_EQ(bytes[1236 + 278], 16);
    EXPECT_EQ(At16(bytes, 1236 + 278 + 2), 240);
    EXPECT_EQ(At16(bytes, 1236 + 278 + 244 + 2 * 16), 0);
    for (size_t o = 1236 + 2 * 278; o < bytes.size(); ++o) ASSERT_EQ(bytes[o], 0) << o;  // four empty records

    SMailDetail read;
    ASSERT_TRUE(read.Read(CMessageReader(bytes.data(), bytes.size())));
    EXPECT_EQ(read.byMailListType, 1);
    EXPECT_EQ(read.byFlags, 0x44);
    EXPECT_EQ(read.byRow, 3);
    EXPECT_EQ(read.byAttachCount, 2);
    EXPECT_EQ(read.dwValue, 2140000000u);
    EXPECT_EQ(read.strSender, u"Bob");
    EXPECT_EQ(read.strSubject, u"Hi there");
    EXPECT_EQ(read.strText, u"Hello");
    for (int a = 0; a < SUIMAILCONTENT::kAttachments; ++a) ExpectSameAttachment(read.attachments[a], sent.attachments[a]);
    // Writing the mail that was read back must give the same bytes, which also covers anything not
    // compared field by field above.
    EXPECT_EQ(DetailBytes(read), bytes);

    // The window's copy keeps every field but the second name.
    SUIMAILCONTENT content;
    read.ToContent(content);
    EXPECT_EQ(content.wContextStrLen, 5);
    EXPECT_EQ(content.dwValue, 2140000000u);
    EXPECT_EQ(content.strSubject, u"Hi there");
    ExpectSameAttachment(content.attachments[1], sent.attachments[1]);
}

// Each text here is longer than its field. Writing keeps one unit for the end mark, so 20, 90, 600
// and 30 characters come back as 16, 80, 512 and 16.
TEST(MailDetailRecord, TextsPastTheirFieldsAreCutAndReadBackCut) {
    SMailDetail long_ = SampleDetail();
    long_.strSender = KBasicString(std::u16string_view(std::u16string(20, u's')));
    long_.strSubject = KBasicString(std::u16string_view(std::u16string(90, u't')));
    long_.strText = KBasicString(std::u16string_view(std::u16string(600, u'x')));
    long_.attachments[0].forgeName = KBasicString(std::u16string_view(std::u16string(30, u'f')));
    // Reading refuses a count above 6, so writing has to lower this 9 to 6; otherwise the record
    // could not be read back.
    long_.byAttachCount = 9;
    const std::vector<uint8_t> bytes = DetailBytes(long_);
    ASSERT_EQ(bytes.size(), size_t(SMailDetail::kBytes));
    SMailDetail read;
    ASSERT_TRUE(read.Read(CMessageReader(bytes.data(), bytes.size())));
    EXPECT_EQ(read.strSender.Length(), 16);
    EXPECT_EQ(read.strSubject.Length(), 80);
    EXPECT_EQ(read.strText.Length(), 512);
    EXPECT_EQ(read.attachments[0].forgeName.Length(), 16);
    EXPECT_EQ(read.byAttachCount, 6);
}

TEST(MailDetailRecord, ABrokenRecordIsRefusedAndChangesNothing) {
    const std::vector<uint8_t> good = DetailBytes(SampleDetail());
    struct SCase {
        const char* what;
        size_t offset;  // the byte changed; past the end: the record is cut by one byte
        uint8_t value;
    };
    // Starting from a good record, a single byte is wrong in each case but the first, which is too
    // short. With a length of 2, "Bob" has its second b where the end mark should be. In the text
    // length the changed byte is the high one: 2 * 256 + 5 = 517. The last case damages the sixth
    // record although the count is 2, so unused records are checked too.
    const SCase cases[] = {
        {"one byte short", good.size(), 0},
        {"seven attachments", 5, 7},
        {"a sender of 17", 4, 17},
        {"a sender not ended at its length", 4, 2},
        {"a title of 81", 3, 81},
        {"a text past 512", 13, 2},  // 517
        {"an item of 241 bytes", 1236 + 2, 241},
        {"a crafter's name of 17", 1236, 17},
        {"a crafter's name not ended at its length", 1236, 4},
        {"a broken record past the count", 1236 + 5 * 278 + 2, 241},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<uint8_t> bytes = good;
        // An offset equal to the size stands for no byte at all and drops the last one instead.
        if (c.offset >= bytes.size())
            bytes.pop_back();
        else
            bytes[c.offset] = c.value;
        SMailDetail read;
        // The marker name must survive the refusal, which means that the whole record is checked
        // before the first field is assigned.
        read.strSender = u"kept";
        EXPECT_FALSE(read.Read(CMessageReader(bytes.data(), bytes.size())));
        EXPECT_EQ(read.strSender, u"kept");
        EXPECT_EQ(read.byAttachCount, 0);
    }
}

TEST_F(MailManagerTest, TheReadWindowsCopyOfAMailKeepsItsItemsWithoutTheirCrafters) {
    // The copy the read window hands to the write window for a reply or a
    // mail written again: every field of the detail and each attachment's
    // item, the receiver from the list entry, and no crafter's name or
    // lowered level (those stay the read window's own, in its slots).
    SUIMAILCONTENT detail;
    SampleDetail().ToContent(detail);
    ASSERT_EQ(detail.attachments[0].forgeName, u"Smith");
    SMailListData entry;
    const std::u16string ann = u"Ann";
    // The name read as the receiver starts at byte 208 of a list entry. It is UTF-16, so the loop
    // sets the low byte of each unit and steps by two.
    for (size_t i = 0; i < ann.size(); ++i) entry.bytes[208 + 2 * i] = uint8_t(ann[i]);
    struct SCase {
        const char* what;
        const SMailListData* entry;
        bool found;
        const char16_t* receiver;
    };
    const SCase cases[] = {{"with its list entry", &entry, true, u"Ann"}, {"without it", nullptr, false, u""}};
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.what);
        SUIMAILCONTENT content;
        // The old name shows that the field is cleared when there is no list entry, rather than
        // left as it was.
        content.strSecondName = u"old";
        // The result tells whether a list entry was there; the mail itself is copied either way.
        EXPECT_EQ(content.SetMailBDLData(detail, c.entry), c.found);
        EXPECT_EQ(content.strSecondName, c.receiver);
        EXPECT_EQ(content.strSender, u"Bob");
        EXPECT_EQ(content.strText, u"Hello");
        EXPECT_EQ(content.dwValue, detail.dwValue);
        for (int32_t a = 0; a < SUIMAILCONTENT::kAttachments; ++a) {
            SCOPED_TRACE(a);
            EXPECT_EQ(content.attachments[a].itemLength, detail.attachments[a].itemLength);
            EXPECT_EQ(content.attachments[a].item, detail.attachments[a].item);
            EXPECT_TRUE(content.attachments[a].forgeName.IsEmpty());
            EXPECT_EQ(content.attachments[a].level, 0);
        }
    }
}

TEST(MailPostage, GoldAndItemsSetThePostage) {
    struct SCase {
        int32_t gold;
        bool item;
        int32_t postage;
    };
    // No gold or a negative amount costs nothing. From 1 to 5000 the price is 10, and each further
    // 5000 begun adds 5: 5001 and 10000 cost 15, 10001 costs 20. An item adds 30, so 5001 with an
    // item costs 15 + 30 = 45.
    const SCase cases[] = {{0, false, 0},    {-5, false, 0},   {1, false, 10},       {5000, false, 10},
                           {5001, false, 15}, {10000, false, 15}, {10001, false, 20}, {0, true, 30},
                           {5001, true, 45}};
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.gold);
        EXPECT_EQ(CMailManager::ComputePostage(c.gold, c.item), c.postage);
    }
    // A slot counts as holding an item when its second four bytes are not all zero. Slots 1 and 5
    // count and slot 2 does not, so two items add 60 to the 10 for the gold.
    std::array<std::array<uint8_t, 8>, 6> slots{};
    slots[1][4] = 1;
    slots[5][7] = 9;
    slots[2][0] = 7;  // only the first word: no item
    EXPECT_EQ(CMailManager::ComputePostage(5000, slots), 10 + 60);
}

TEST_F(MailManagerTest, InitNeedsTheNewMailWindows) {
    Switches().Set(FO_ENABLENEWMAILUI, 0);
    KLogCapture log;
    // The fixture has already run Init with the switch on, so a new manager is started here with
    // it off.
    EXPECT_EQ(Singletons().Fresh<CMailManager>()->Init(), -1);
    EXPECT_TRUE(log.Contains(u"CMailManager::Init Protocol_Mail"));
}

// A yes on a delete box that carries no whole mail id sends nothing and
// says so while the debug texts are on.
TEST_F(MailManagerTest, ADeleteBoxWithoutAMailIdSendsNothing) {
    // A mail id is 8 bytes. The first case is one byte short; the second has no data and passes a
    // null pointer.
    const struct {
        uint16_t code;
        int32_t size;
        const char16_t* debug;
    } cases[] = {
        {38, 7, u"Debug：KPlayerBase::MessageDlgCallBack() eMBX_FUNC_DELETEMAIL_RECEIVE GetMailListData"},
        {39, 0, u"Debug：KPlayerBase::MessageDlgCallBack() eMBX_FUNC_DELETEMAIL_SENDANDBACK GetMailListData"},
    };
    DebugMessageLevelScope debug(kDebugMessageLevelOn);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        Sent().Clear();
        uint64_t data = 71;
        // The answer 8 is yes and 16 is no; the code tells which list the box was opened for.
        KPlayerBase::MessageDlgCallBack(&m_Player, 8, c.code, c.size ? &data : nullptr, c.size);
        EXPECT_TRUE(SentOf(kMail).empty());
        EXPECT_TRUE(InChat(c.debug));
    }
    // A no shows nothing.
    const size_t lines = KOrvansWindowManager::s_pChannelSetDlg->Lines().size();
    KPlayerBase::MessageDlgCallBack(&m_Player, 16, 38, nullptr, 0);
    EXPECT_EQ(KOrvansWindowManager::s_pChannelSetDlg->Lines().size(), lines);
}

TEST_F(MailManagerTest, PagesFillTheirSlotsWithinTheList) {
    struct SCase {
        const char* what;
        uint8_t page, countA, n;
        int result;  // of the page's update
        int32_t shown, real;
    };
    // A page holds seven entries and the receive list ten pages, so its slots run from 0 to 69.
    // Page 9 starts at 63 and its seven entries just fit; page 10 would start at 70. A larger
    // count from the server is kept as the real one, while the shown one stops at 70.
    const SCase cases[] = {
        {"page 10 is past the list", 10, 5, 1, -1, 0, 0},
        {"more entries than a page", 0, 5, 8, -1, 0, 0},
        {"page 9 fills the last slots", 9, 70, 7, 0, 70, 70},
        {"a count of 75 is shown as 70", 0, 75, 1, 0, 70, 75},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.what);
        // The first id is 1000 plus the page's first slot, so a stored entry's id tells which slot
        // it belongs to: slot 63 holds 1063.
        const SocialPayload p = Page(0, c.page, c.countA, c.n, 1000 + c.page * 7);
        // The update gets the entries alone, so the 8 header bytes are skipped.
        EXPECT_EQ(m_pMail->UpdateMailList_Receive(c.page, c.countA, p.Bytes().data() + 8, c.n), c.result);
        if (c.result == 0) {
            EXPECT_EQ(m_pMail->GetShownReceiveCount(), c.shown);
            EXPECT_EQ(m_pMail->GetReceiveRealCount(), c.real);
        }
    }
    const SMailListData* entry = nullptr;
    // These slots were filled by the page 9 case. The page 0 case after it must leave them alone,
    // because pages arrive one at a time and replace just their own slots.
    for (int32_t slot = 63; slot < 70; ++slot) {
        ASSERT_EQ(m_pMail->GetMailListData(EMLT_Receive, slot, entry), 0) << slot;
        EXPECT_EQ(entry->Uid(), uint64_t(1000 + 63 + (slot - 63)));
    }
    // A slot within the count that never arrived answers -1.
    EXPECT_EQ(m_pMail->GetMailListData(EMLT_Receive, 30, entry), -1);
    EXPECT_EQ(entry, nullptr);
    // The send-and-back list's page 5 is past its five pages.
    const SocialPayload back = Page(1, 5, 1, 1);
    EXPECT_EQ(m_pMail->UpdateMailList_SendAndBack(5, 1, 0, back.Bytes().data() + 8, 1), -1);
}

TEST_F(MailManagerTest, ABlockedSendersUnreadMailIsReturnedOnce) {
    // The returned mail is announced in a message box, and the checks below need that box to
    // exist.
    UI().Manager()->InitMessageBox(WindowTestLayouts());
    CBlacksManager::Instance()->AddBlack(0x99, KBasicString(u"Rival"));
    // The ids are 50, 51 and 52, and the sender's name is at byte 174 of an entry. 51 is both
    // unread and from the blocked sender, so it alone goes back; 52 has the same sender but was
    // read.
    SocialPayload p = Page(0, 0, 3, 3, 50);
    p.Text(8 + 174, u"Friend").Text(8 + 244 + 174, u"Rival").Text(8 + 488 + 174, u"Rival");
    p.U8(8 + 488 + 9, 3);  // the third is read already
    EXPECT_EQ(Send(kMail, 1, p), 0);
    const auto first = SentOf(kMail);
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(first[0].byCmdType, 7);
    // The second byte of the payload is the list, 0 for received mail; after four bytes comes the
    // id, low byte first.
    EXPECT_EQ(first[0].payload, (std::vector<uint8_t>{0, 0, 0, 0, 51, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(m_pMail->ReceiveRescissions(), (std::vector<uint64_t>{51}));
    EXPECT_EQ(m_Player.m_bConfirmBoxOpen, 1);
    // The notice box: the player's box code 3, closing itself after 3 s.
    const KMessageBox* box = UI().Manager()->GetMessageBox();
    ASSERT_NE(box, nullptr);
    EXPECT_FALSE(box->IsHidden());
    EXPECT_EQ(box->m_wCallBackTag, 3);
    ASSERT_NE(box->m_pTimeBar, nullptr);
    EXPECT_EQ(box->m_pTimeBar->GetTimeMax(), 3.0f) << "it closes itself after 3 seconds";
    // The page announced three mails, and the one sent back is taken off the count.
    EXPECT_EQ(m_pMail->GetMailListRealCount(EMLT_Receive), 2);
    // The same page again sends nothing more.
    Sent().Clear();
    // The same mail still looks blocked and unread; the mark kept for id 51 is what stops a second
    // return.
    EXPECT_EQ(Send(kMail, 1, p), 0);
    EXPECT_TRUE(SentOf(kMail).empty());
    // Once no slot among the first n holds it, the mark goes.
    SocialPayload moved = Page(0, 0, 3, 3, 60);
    EXPECT_EQ(Send(kMail, 1, moved), 0);
    EXPECT_TRUE(m_pMail->ReceiveRescissions().empty());
}

TEST_F(MailManagerTest, ADetailIsCheckedWholeBeforeTheReadWindowGetsIt) {
    auto* read = Make<KOrvanReadMailDlg_NEW>(u"KOrvanReadMailDlg_NEW");
    auto* box = Make<KOrvanMailDlg_NEW>(u"KOrvanMailDlg_NEW");
    ASSERT_NE(read, nullptr);
    ASSERT_NE(box, nullptr);
    SocialPayload list = Page(0, 0, 1, 1);
    list.Text(8 + 208, u"Ann");
    EXPECT_EQ(Send(kMail, 1, list), 0);  // the entry at row 0 gives the second name
    SocialPayload unterminatedSender = Detail(u"Bob", u"Hi", u"Text");
    unterminatedSender.U8(4, 2);  // says 2: the unit at 2 is 'b', no end there
    SocialPayload sevenAttachments = Detail(u"Bob", u"Hi", u"Text", 6);
    // The payload also grows by one record, so its length fits the seven attachments and the count
    // alone is wrong.
    sevenAttachments.U8(5, 7).Resize(sevenAttachments.Bytes().size() + 278);
    SocialPayload cutAttachments = Detail(u"Bob", u"Hi", u"Text", 2);
    // The head and the text stay whole; the second attachment lacks its last ten bytes.
    cutAttachments.Resize(cutAttachments.Bytes().size() - 10);
    SocialPayload badForger = Detail(u"Bob", u"Hi", u"Text", 1);
    // "Text" takes 8 bytes, so 212 + 8 is the first byte of the first attachment, the length of
    // the name, which may be 16 at most.
    badForger.U8(212 + 8, 17);
    struct SCase {
        const char* what;
        SocialPayload payload;
        bool taken;
    };
    // The good mail must come last, since the checks after the loop read what the window holds.
    // Its 512 characters are exactly the limit, one fewer than the refused 513.
    const SCase cases[] = {
        {"a cut header", SocialPayload(10), false},
        {"a text of 513 characters", Detail(u"Bob", u"Hi", std::u16string(513, u'x')), false},
        {"a text longer than the payload", Detail(u"Bob", u"Hi", u"Text").Resize(200), false},
        {"a sender without its end", unterminatedSender, false},
        {"seven attachments", sevenAttachments, false},
        {"attachments past the payload", cutAttachments, false},
        {"a forger name of 17", badForger, false},
        {"a whole mail", Detail(u"Bob", u"Hi", std::u16string(512, u'x'), 2), true},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.what);
        // The window counts its updates, so a refused mail is seen to leave it alone even if the
        // contents would look the same.
        const int updates = read->m_nUpdates;
        const size_t lines = ChatLines();
        Send(kMail, 2, c.payload);
        EXPECT_EQ(read->m_nUpdates, updates + (c.taken ? 1 : 0));
        EXPECT_EQ(ChatLines() > lines, !c.taken);  // 13063 on refusal
    }
    EXPECT_TRUE(Shown(13063));
    EXPECT_EQ(read->m_MailContent.strSender, u"Bob");
    EXPECT_EQ(read->m_MailContent.strText.Length(), 512);
    EXPECT_EQ(read->m_MailContent.byAttachCount, 2);
    // The second name is not part of the detail; it comes from the list entry at the row the
    // detail names, here row 0.
    EXPECT_EQ(read->m_MailContent.strSecondName, u"Ann");
    EXPECT_TRUE(read->IsVisible());
    // Opening the mail changes windows: the read window is shown and the mail box is hidden.
    EXPECT_TRUE(box->IsHidden());
}

TEST_F(MailManagerTest, ADetailWithoutTheMailWindowsDoesNothing) {
    // Neither the read-mail window nor the mail box: a bad detail is not
    // refused aloud either (no 13063), and a good one goes nowhere.
    const size_t lines = ChatLines();
    Send(kMail, 2, Detail(u"Bob", u"Hi", std::u16string(513, u'x')));
    Send(kMail, 2, SocialPayload(10));
    EXPECT_EQ(ChatLines(), lines);
    EXPECT_FALSE(Shown(13063));
    // With only the read window there is still no mail box to leave.
    auto* read = Make<KOrvanReadMailDlg_NEW>(u"KOrvanReadMailDlg_NEW");
    ASSERT_NE(read, nullptr);
    const int updates = read->m_nUpdates;
    Send(kMail, 2, Detail(u"Bob", u"Hi", std::u16string(513, u'x')));
    Send(kMail, 2, Detail(u"Bob", u"Hi", u"Text"));
    EXPECT_EQ(ChatLines(), lines);
    EXPECT_EQ(read->m_nUpdates, updates);
}

TEST_F(MailManagerTest, ResultsShowTheirTexts) {
    struct SCase {
        uint8_t command, result;
        int id;
    };
    // For result 0 the text depends on the command that succeeded, and for result 6 it also
    // differs between commands 4 and 5. The other results are tried with command 0. Every case
    // expects an id of its own, so a text left from an earlier case cannot satisfy a later one.
    const SCase cases[] = {{0, 0, 13050},  {3, 0, 13051},  {4, 0, 13052},  {5, 0, 13053},  {9, 0, 13036},
                           {0, 1, 13054},  {0, 2, 13055},  {0, 3, 13056},  {0, 4, 13057},  {0, 5, 13058},
                           {4, 6, 13059},  {5, 6, 13060},  {0, 7, 50060},  {0, 8, 50045},  {0, 9, 13063},
                           {0, 11, 13068}, {0, 12, 13069}, {0, 13, 13070}, {0, 14, 13071}};
    for (const SCase& c : cases) {
        SCOPED_TRACE(int(c.result));
        EXPECT_EQ(Send(kMail, 6, SocialPayload(4).U8(0, c.command).U8(1, c.result)), 0);
        EXPECT_TRUE(Shown(c.id));
    }
    // A payload too short to hold both the command and the result is refused, and so is the
    // subcommand 9.
    EXPECT_EQ(Send(kMail, 6, SocialPayload(1)), -1);
    EXPECT_EQ(Send(kMail, 9, SocialPayload(4)), -1);
}

// The results of new mail and the other notices (11 to 14) play system
// sound 32, and 11 turns the state window's new-mail sign on; a full bag
// (6) sends the player from the read-mail window back to the mail box.
TEST_F(MailManagerTest, NewMailResultsSoundAndSignAndAFullBagReturnsToTheBox) {
    Singletons().Fresh<CSystemSoundManager>();
    SoundRequestRecorder::NameSystemSounds({32});
    SoundRequestRecorder sounds;
    std::vector<int32_t> signs;
    // The hook is a plain function pointer, so the lambda cannot capture the local vector; it
    // reaches it through this static pointer instead.
    static std::vector<int32_t>* s_pSigns = nullptr;
    s_pSigns = &signs;
    ValueScope<void (*)(int32_t)> sign(SStateWindowHooks::s_pfnSetNewMailTip,
                                       [](int32_t on) {
                                           if (s_pSigns) s_pSigns->push_back(on);
                                       });
    const std::vector<std::string> played{"SYSSOUND.S32"}, silent;
    struct SCase {
        uint8_t result;
        const std::vector<std::string>& sounds;
        // 10 and 15 are the neighbours of the range 11 to 14 and must stay silent. Within the
        // range the sound is the same, but the sign belongs to 11 alone.
        std::vector<int32_t> signs;
    } const cases[] = {{0, silent, {}},  {5, silent, {}},  {10, silent, {}}, {11, played, {1}},
                       {12, played, {}}, {13, played, {}}, {14, played, {}}, {15, silent, {}}};
    for (const SCase& c : cases) {
        SCOPED_TRACE(int(c.result));
        sounds.Clear();
        signs.clear();
        EXPECT_EQ(Send(kMail, 6, SocialPayload(4).U8(0, 0).U8(1, c.result)), 0);
        EXPECT_EQ(sounds.Requests(), c.sounds);
        EXPECT_EQ(signs, c.signs);
    }
    // The vector is a local of this test, so the static pointer is cleared before it can outlive
    // it.
    s_pSigns = nullptr;

    auto* read = Make<KOrvanReadMailDlg_NEW>(u"KOrvanReadMailDlg_NEW");
    auto* box = Make<KOrvanMailDlg_NEW>(u"KOrvanMailDlg_NEW");
    ASSERT_NE(read, nullptr);
    ASSERT_NE(box, nullptr);
    // Result 6 leads back to the mail box whatever the command was. Both windows are set again in
    // each pass, because the one before has already swapped them.
    for (uint8_t command : {4, 5, 0}) {
        SCOPED_TRACE(int(command));
        read->ShowWindow(eShow_Show, 0);
        box->ShowWindow(eShow_Hide, 0);
        EXPECT_EQ(Send(kMail, 6, SocialPayload(4).U8(0, command).U8(1, 6)), 0);
        EXPECT_TRUE(read->IsHidden());
        EXPECT_TRUE(box->IsVisible());
    }
}

TEST_F(MailManagerTest, TheSavedMailIsNamedByTheLocalTimeAndHoldsTheMail) {
    SavingScope saving(m_Tree.Game());
    // The captions for the mail's kind come from the mail box, so the box is made before anything
    // is saved.
    auto* box = Make<KOrvanMailDlg_NEW>(u"KOrvanMailDlg_NEW");
    ASSERT_NE(box, nullptr);
    SUIMAILCONTENT mail;
    mail.byFlags = 4;
    mail.strSender = KBasicString(u"Bob");
    mail.strSecondName = KBasicString(u"Ann");
    mail.strSubject = KBasicString(u"Hi");
    mail.strText = KBasicString(u"Hello");
    EXPECT_EQ(m_pMail->SaveMailFile_NEW(&mail), 0);
    Platform::SetTestClock(nullptr);
    const std::vector<uint8_t> bytes = m_Tree.Read("Game/Message/OrvansMail20240315_093005.txt");
    // The sender and the second name have a line each, then the kind's caption with the subject,
    // an empty line and the text. Lines end with CR and LF.
    std::u16string expected = u"<13026>Bob\r\n<13016>Ann\r\n<13006>Hi\r\n\r\nHello\r\n";
    // The closing zero unit is written to the file too, so it belongs to the expected bytes.
    expected.push_back(u'\0');
    // The file opens with the UTF-16 byte order mark for low byte first, and the loop below splits
    // the units in the same order.
    std::vector<uint8_t> want = {0xFF, 0xFE};
    for (char16_t c : expected) {
        want.push_back(uint8_t(c));
        want.push_back(uint8_t(c >> 8));
    }
    EXPECT_EQ(bytes, want);
    EXPECT_TRUE(InChat(u"<13064 "));
    // No kind bit: nothing is written.
    mail.byFlags = 1;
    // Flag 1 is not one of the kind bits 2, 4 and 8, so there is no caption to choose and the save
    // fails.
    EXPECT_EQ(m_pMail->SaveMailFile_NEW(&mail), -1);
    EXPECT_TRUE(Shown(13062));
}

// The kind caption before the subject follows the first kind bit set: 2
// gives 13004, 4 gives 13006, 8 gives 13005, as the mail box loaded them.
TEST_F(MailManagerTest, TheSavedMailsKindCaptionFollowsItsFirstKindBit) {
    SavingScope saving(m_Tree.Game());
    auto* box = Make<KOrvanMailDlg_NEW>(u"KOrvanMailDlg_NEW");
    ASSERT_NE(box, nullptr);
    const struct {
        uint8_t flags;
        const char16_t* caption;
    } cases[] = {{2, u"<13004>"}, {4, u"<13006>"}, {8, u"<13005>"}, {2 | 4 | 8, u"<13004>"},
                 {4 | 8 | 1, u"<13006>"}, {8 | 16, u"<13005>"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.flags));
        SUIMAILCONTENT mail;
        mail.byFlags = c.flags;
        mail.strSender = KBasicString(u"Bob");
        mail.strSubject = KBasicString(u"Hi");
        // The clock stands still, so every case saves under the same file name.
        EXPECT_EQ(m_pMail->SaveMailFile_NEW(&mail), 0);
        const std::vector<uint8_t> bytes = m_Tree.Read("Game/Message/OrvansMail20240315_093005.txt");
        std::u16string text;
        // Starts at 2 to skip the byte order mark and joins each pair of bytes, low byte first.
        for (size_t i = 2; i + 1 < bytes.size(); i += 2) text.push_back(char16_t(bytes[i] | (bytes[i + 1] << 8)));
        EXPECT_NE(text.find(std::u16string(c.caption) + u"Hi\r\n\r\n"), std::u16string::npos);
    }
}

TEST_F(MailManagerTest, AFolderThatIsNotThereFailsWith13062) {
    // The folder is set as in SavingScope but no "Message" folder is made, and the last check
    // shows that saving does not make one either.
    ValueScope<char16_t> folder(g_szGameFolderPath[0], u'\0');
    auto* box = Make<KOrvanMailDlg_NEW>(u"KOrvanMailDlg_NEW");
    ASSERT_NE(box, nullptr);
    SUIMAILCONTENT mail;
    // A valid kind, so that the missing folder is the one reason left for the failure.
    mail.byFlags = 2;
    EXPECT_EQ(m_pMail->SaveMailFile_NEW(&mail), -1);  // no "Message" folder in the scratch tree
    EXPECT_TRUE(Shown(13062));
    EXPECT_FALSE(m_Tree.Exists("Game/Message"));
}

// The folder: SAVEPATH of MAILOPTIONSAVE while ENABLEMAILSAVEPATH is on and
// the key is there, else the game folder's "Message" folder; a SAVEPATH that
// is no folder fails with 13062 and writes nothing.
TEST_F(MailManagerTest, TheSaveFolderIsSavePathOnlyWithItsSwitchAndKey) {
    SavingScope saving(m_Tree.Game());
    std::filesystem::create_directories(m_Tree.Game() / "Mails");
    // Static because the hook is a plain function pointer and its lambda cannot capture a local.
    static KConfigTokenBase* s_pSettings = nullptr;
    ValueScope<KConfigTokenBase* (*)()> get(SGamePlaySettings::s_pfnInterfaceSettings, [] { return s_pSettings; });
    auto* box = Make<KOrvanMailDlg_NEW>(u"KOrvanMailDlg_NEW");
    ASSERT_NE(box, nullptr);
    const std::u16string mails = (m_Tree.Game() / "Mails").u16string();
    struct SCase {
        const char* what;
        int switchOn;
        const char16_t* savePath;  // nullptr: no key
        int result;
        const char* written;       // nullptr: nothing
    };
    // In the first case the key is present and names a real folder, so it is the switch that sends
    // the mail to "Message". In the last one a wrong path is an error and does not fall back to
    // "Message".
    const SCase cases[] = {
        {"the switch off", 0, mails.c_str(), 0, "Game/Message/"},
        {"the switch on without the key", 1, nullptr, 0, "Game/Message/"},
        {"the switch on with the key", 1, mails.c_str(), 0, "Game/Mails/"},
        {"a SAVEPATH that is no folder", 1, u"NoSuchFolder", -1, nullptr},
    };
    const std::string name = "OrvansMail20240315_093005.txt";
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.what);
        // The file name is the same in all cases, so a file left by an earlier one would pass for
        // a new save.
        for (const char* place : {"Game/Message/", "Game/Mails/"}) std::filesystem::remove(m_Tree.Root() / (place + name));
        auto settings = std::make_unique<KConfigTokenBase>();
        // The settings belong to this pass alone; the static pointer is set anew in the next pass
        // and cleared after the loop.
        s_pSettings = settings.get();
        // The section exists in all cases, so the second one tests a missing key rather than a
        // missing section.
        settings->EnsureSection(KBasicString(u"MAILOPTIONSAVE"));
        if (c.savePath)
            settings->SetVarValue(KBasicString(u"MAILOPTIONSAVE"), KBasicString(u"SAVEPATH"), KBasicString(c.savePath));
        Switches().Set(FO_ENABLEMAILSAVEPATH, c.switchOn);
        SUIMAILCONTENT mail;
        mail.byFlags = 2;
        EXPECT_EQ(m_pMail->SaveMailFile_NEW(&mail), c.result);
        for (const char* place : {"Game/Message/", "Game/Mails/"})
            EXPECT_EQ(m_Tree.Exists(place + name), c.written && std::string(c.written) == place) << place;
    }
    s_pSettings = nullptr;
    EXPECT_TRUE(Shown(13062));
}

TEST_F(MailManagerTest, TheDeleteBoxesDeleteFromTheirListOnYes) {
    // All eight bytes of the id differ, so a wrong byte order or a cut id would show in the
    // message that is sent.
    const uint64_t uid = 0x0102030405060708ull;
    struct SCase {
        uint16_t code;
        int32_t answer;
        int list;  // -1: nothing sent
    };
    // Code 38 is the box of the receive list and 39 that of the send-and-back list. The answer 8
    // is yes; neither 16 nor 1 may delete anything.
    const SCase cases[] = {{38, 8, EMLT_Receive}, {39, 8, EMLT_SendAndBack}, {38, 16, -1}, {39, 1, -1}};
    for (const SCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << "code " << c.code << " answer " << c.answer);
        Sent().Clear();
        // Set beforehand to show that the flag is cleared by any of these answers, not just by a
        // yes.
        m_Player.m_bConfirmBoxOpen = 1;
        uint64_t data = uid;
        KPlayerBase::MessageDlgCallBack(&m_Player, c.answer, c.code, &data, 8);
        EXPECT_EQ(m_Player.m_bConfirmBoxOpen, 0);
        const auto sent = SentOf(kMail);
        ASSERT_EQ(sent.size(), c.list < 0 ? 0u : 1u);
        // The delete request carries the list in its second byte and the mail id from the fifth
        // on, low byte first: 8, 7, 6 down to 1.
        if (c.list >= 0)
            EXPECT_EQ(sent[0], (SSentGameMessage{3, kMail, 3, {0, uint8_t(c.list), 0, 0, 8, 7, 6, 5, 4, 3, 2, 1}}));
    }
}
