// A fault inside an operation of the non-player character's pawn leaves
// that operation's name in the exception history on its way out.
#include <gtest/gtest.h>

#include <string>

#include "GameTestFixture.h"
#include "core/KException.h"
#include "pawn/KNPCBase.h"

namespace {

struct SThrowingHitNpc : KNPCBase {
    void PHitEventFun(const KBasicString&, uint8_t, int32_t) override { throw u"hit failed"; }
};

class NPCBaseGuardTest : public GameTestFixture {
protected:
    ~NPCBaseGuardTest() noexcept override { ResetExceptionHistory(); }
};

TEST_F(NPCBaseGuardTest, AThrowingHitEventIsRecordedInTheExceptionHistory) {
    SThrowingHitNpc npc;
    ResetExceptionHistory();
    EXPECT_THROW(npc.DHitEventFun(KBasicString(u"attack"), 0, 1), const char16_t*);
    const std::u16string history = GetExceptionHistory();
    EXPECT_NE(history.find(u"hit failed"), std::u16string::npos);
    EXPECT_NE(history.find(u"KNPCBase::DHitEventFun"), std::u16string::npos);
}

}  // namespace
