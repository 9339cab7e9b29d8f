// Every record struct of a game message (each one listed with
// GAME_MESSAGE_RECORD beside its declaration) round-trips: a record with
// every field set, written, reads back equal and takes exactly its bytes,
// and the same bytes one short do not read. A new record joins by its own
// line; this file keeps no list.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "bridge/ConnectionMessages.h"
#include "bridge/GameMessage.h"

namespace {

TEST(GameMessageRecords, EachWrittenRecordReadsBackEqualAndOneByteShortDoesNotRead) {
    const std::vector<GameMessageRecords::SType>& types = GameMessageRecords::Types();
    std::set<std::string> names;
    for (const GameMessageRecords::SType& type : types) {
        SCOPED_TRACE(type.name);
        EXPECT_TRUE(names.insert(type.name).second) << "listed twice";
        CMessageWriter written;
        ASSERT_TRUE(type.writeSample(written)) << "no sample: give the record a static Sample()";
        const std::vector<uint8_t> bytes(written.Data(), written.Data() + written.Length());
        ASSERT_FALSE(bytes.empty());

        CMessageReader whole(bytes.data(), bytes.size());
        EXPECT_TRUE(type.readsAsSample(whole));
        EXPECT_EQ(whole.Remaining(), 0u);

        CMessageReader shortByOne(bytes.data(), bytes.size() - 1);
        EXPECT_FALSE(type.reads(shortByOne));
    }
    // The handshake's records are among them.
    for (const char* name : {"SDispatchLoginRecord", "SMainTypePermutationRecord", "SDispatchResultRecord"})
        EXPECT_EQ(names.count(name), 1u) << name;
}

}  // namespace
