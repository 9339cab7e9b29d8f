// The test server's social-network link: a session to store (81/0) is kept
// and answered with the stored session (81/4, 83 bytes, linked) that the
// publishing window reads whole; a publication's result (81/2) is answered
// with status 2 and the result as detail, 0 setting the published flag and
// 3, 5 and 6 unlinking; requests cut short, results before any session and
// other main types bring nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SocialNetworkWorld.h"

namespace {

using SocialLink = testserver::SocialNetworkWorld;

// 81/0 as the client sends it (route 3): the user id, the key part in 37
// bytes, the secret in 33, 6 zero bytes.
std::vector<uint8_t> SocialSaveRequest(uint64_t uid, const std::string& part, const std::string& secret, size_t size = 84) {
    std::vector<uint8_t> b = {3, 0, 81, 0};
    std::vector<uint8_t> payload(84, 0);
    for (int i = 0; i < 8; ++i) payload[size_t(i)] = uint8_t(uid >> (8 * i));
    for (size_t i = 0; i < part.size() && i < 37; ++i) payload[8 + i] = uint8_t(part[i]);
    for (size_t i = 0; i < secret.size() && i < 33; ++i) payload[45 + i] = uint8_t(secret[i]);
    payload.resize(size);
    b.insert(b.end(), payload.begin(), payload.end());
    return b;
}

std::vector<uint8_t> SocialResultRequest(uint8_t code) { return {3, 0, 81, 2, code, 0, 0, 0}; }

testserver::Message SocialMessage(std::vector<uint8_t> bytes) {
    testserver::Message m;
    m.bytes = std::move(bytes);
    return m;
}

TEST(SocialNetworkWorld, TheStoredSessionAndTheResultsAnswerAsTheClientReadsThem) {
    SocialLink world;
    struct Step {
        const char* name;
        std::vector<uint8_t> request;
        std::vector<std::vector<uint8_t>> replies;
        SocialLink::Session stored;  // after the step
    };
    const SocialLink::Session linked{100200, "abc123", "s3cr3t", 1, 0, 0};
    const SocialLink::Session published{100200, "abc123", "s3cr3t", 1, 1, 0};
    const SocialLink::Session unlinked{100200, "abc123", "s3cr3t", 0, 0, 0};
    const Step steps[] = {
        {"a result before any session", SocialResultRequest(0), {}, {}},
        {"a save cut short", SocialSaveRequest(100200, "abc123", "s3cr3t", 77), {}, {}},
        {"the save", SocialSaveRequest(100200, "abc123", "s3cr3t"), {SocialLink::StoredSession(linked)}, linked},
        {"a result cut short", {3, 0, 81, 2}, {}, linked},
        {"result 5: the link is lost", SocialResultRequest(5), {SocialLink::LinkStatus(2, 5)}, unlinked},
        {"saved again: linked again", SocialSaveRequest(100200, "abc123", "s3cr3t"), {SocialLink::StoredSession(linked)}, linked},
        {"result 1: nothing changes", SocialResultRequest(1), {SocialLink::LinkStatus(2, 1)}, linked},
        {"published", SocialResultRequest(0), {SocialLink::LinkStatus(2, 0)}, published},
        {"saved once published: the flag is kept", SocialSaveRequest(100200, "abc123", "s3cr3t"),
         {SocialLink::StoredSession(published)}, published},
        {"another main type", {3, 0, 80, 0, 0, 0, 0, 0}, {}, published},
        {"an unknown sub command", {3, 0, 81, 7, 0, 0, 0, 0}, {}, published},
    };
    size_t kept = 0;
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        std::vector<std::vector<uint8_t>> replies;
        EXPECT_EQ(world.React(SocialMessage(s.request), replies), !s.replies.empty());
        EXPECT_EQ(replies, s.replies);
        if (!s.replies.empty()) ++kept;
        if (world.HasSession()) EXPECT_EQ(world.Stored(), s.stored);
    }
    EXPECT_EQ(world.Requests().size(), kept);
}

TEST(SocialNetworkWorld, TheSessionsFieldsKeepTheirPlacesAndZeros) {
    struct Case {
        const char* name;
        SocialLink::Session session;
        std::string part, secret;  // as the client reads them
    } const cases[] = {
        {"short texts", {0x0102030405060708ull, "key", "sec", 1, 0, 1}, "key", "sec"},
        {"a key part of 36 fills its field", {7, std::string(36, 'k'), std::string(34, 's'), 1, 1, 0},
         std::string(36, 'k'), std::string(34, 's')},
        {"longer texts are cut before the zero", {7, std::string(40, 'k'), std::string(40, 's'), 0, 0, 0},
         std::string(36, 'k'), std::string(34, 's')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<uint8_t> m = SocialLink::StoredSession(c.session);
        ASSERT_EQ(m.size(), 4u + 83u);
        EXPECT_EQ(m[2], 81);
        EXPECT_EQ(m[3], 4);
        const uint8_t* p = m.data() + 4;
        uint64_t uid = 0;
        for (int i = 7; i >= 0; --i) uid = uid << 8 | p[i];
        EXPECT_EQ(uid, c.session.userId);
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(p + 8)), c.part);
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(p + 45)), c.secret);
        EXPECT_EQ(p[44], 0);
        EXPECT_EQ(p[79], 0);
        EXPECT_EQ((std::vector<uint8_t>{p[80], p[81], p[82]}),
                  (std::vector<uint8_t>{c.session.linked, c.session.published, c.session.told}));
    }
    // A stored key part and secret are read within their fields, without
    // their zeros.
    SocialLink world;
    std::vector<std::vector<uint8_t>> replies;
    ASSERT_TRUE(world.React(SocialMessage(SocialSaveRequest(9, std::string(37, 'k'), std::string(33, 's'))), replies));
    EXPECT_EQ(world.Stored().keyPart, std::string(37, 'k'));
    EXPECT_EQ(world.Stored().secret, std::string(33, 's'));
    EXPECT_EQ(SocialLink::LinkStatus(1), (std::vector<uint8_t>{9, 0, 81, 3, 1}));
}


// The say line "publish" stores a linked session as a browser login would
// have and sends it (81/4), keeping a published flag from before; a
// publication's result is then answered; other lines bring nothing.
TEST(SocialNetworkWorld, ThePublishSayLineStoresALinkedSession) {
    SocialLink world;
    auto say = [](const char* word) {
        std::vector<uint8_t> b = {3, 0, 20, 0x10, 0, 0, 0, 0};
        for (const char* c = word; *c; ++c) b.insert(b.end(), {uint8_t(*c), 0});
        return SocialMessage(b);
    };
    const SocialLink::Session linked{SocialLink::kSayUserId, "abc123", "s3cr3t", 1, 0, 0};
    const SocialLink::Session published{SocialLink::kSayUserId, "abc123", "s3cr3t", 1, 1, 0};
    std::vector<std::vector<uint8_t>> replies;
    EXPECT_FALSE(world.ReactSay(say("hello"), replies));
    std::vector<uint8_t> otherMain = say("publish").bytes;
    otherMain[2] = 21;
    EXPECT_FALSE(world.ReactSay(SocialMessage(otherMain), replies));
    EXPECT_TRUE(replies.empty());
    EXPECT_FALSE(world.HasSession());
    ASSERT_TRUE(world.ReactSay(say("publish"), replies));
    EXPECT_EQ(replies, (std::vector<std::vector<uint8_t>>{SocialLink::StoredSession(linked)}));
    ASSERT_TRUE(world.HasSession());
    EXPECT_EQ(world.Stored(), linked);
    replies.clear();
    EXPECT_TRUE(world.React(SocialMessage(SocialResultRequest(0)), replies));
    EXPECT_EQ(replies, (std::vector<std::vector<uint8_t>>{SocialLink::LinkStatus(2, 0)}));
    replies.clear();
    ASSERT_TRUE(world.ReactSay(say("publish"), replies));
    EXPECT_EQ(replies, (std::vector<std::vector<uint8_t>>{SocialLink::StoredSession(published)}));
}

}  // namespace
