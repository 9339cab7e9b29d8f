// The wire layouts of the dice rolls (93/0, 93/1): each record writes
// exactly the bytes the server sends, and those bytes read back as the
// record; a roller's name fills its 17 units.
#include <gtest/gtest.h>

#include <vector>

#include "GameMessageTestSupport.h"
#include "team/DiceMessages.h"

namespace {

std::vector<uint8_t> Roll(std::vector<uint8_t> name, uint8_t value, uint8_t choice) {
    name.resize(34, 0);
    name.push_back(value);
    name.push_back(choice);
    return name;
}

TEST(DiceMessagesTest, RecordsKeepTheirWireLayout) {
    std::vector<uint8_t> full;
    std::u16string seventeen;
    for (int i = 0; i < 17; ++i) {
        seventeen += char16_t(u'a' + i);
        full.push_back(uint8_t('a' + i));
        full.push_back(0);
    }
    const SRecordLayoutCase cases[] = {
        RecordLayout("93/0: 4, 8, 9, 10, 12", SDiceOfferRecord{0x0201, 8, 9, 10, 0x0D0C0B0A},
                     {0, 0, 0, 0, 1, 2, 0, 0, 8, 9, 10, 0, 0x0A, 0x0B, 0x0C, 0x0D}),
        RecordLayout("93/1: rolls 12, winner 13, count 14, item 16", SDiceResultRecord{2, 255, 3, 2001},
                     {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 255, 3, 0, 0xD1, 0x07, 0, 0}),
        RecordLayout("93/1 roll: the name, the value at 34, the choice at 35", SDiceRollRecord{u"Ann", 40, 2},
                     Roll({'A', 0, 'n', 0, 'n', 0}, 40, 2)),
        RecordLayout("93/1 roll: a name of all 17 units", SDiceRollRecord{seventeen, 1, 0}, Roll(full, 1, 0)),
    };
    for (const SRecordLayoutCase& c : cases) {
        EXPECT_EQ(c.written, c.wire) << c.name;
        EXPECT_TRUE(c.readsBack) << c.name;
    }
}

}  // namespace
