// A fault inside an operation of the non-player character's pawn leaves
// that operation's name in the exception history on its way out.
#include <gtest/gtest.h>

#include <string>

#include "ExceptionHistoryCases.h"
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
    ExpectOperationRecorded({u"KNPCBase::DHitEventFun", [&] { npc.DHitEventFun(KBasicString(u"attack"), 0, 1); }},
                            u"hit failed");
}

}  // namespace
