#pragma once
// A plain player (a KPlayerBase as `KPlayerBase player;` makes it) that the
// test owns. It is made and deleted in GameScopes.cpp, beside the main
// player's scope, so that a test that needs a player only to exist, to be
// the main player or to be passed along reads it through its face and does
// not include the player's header:
//
//     TestPlayer player;
//     MainPlayerScope main(player.Get());
//     EXPECT_EQ(player.Face().IsMessageBoxEngaged(), 1);
#include "base/KPlayerFace.h"

class KPlayerBase;

class TestPlayer {
public:
    TestPlayer();
    ~TestPlayer();
    TestPlayer(const TestPlayer&) = delete;
    TestPlayer& operator=(const TestPlayer&) = delete;

    KPlayerBase* Get() const { return m_pPlayer; }
    KPlayerFace Face() const { return KPlayerFace(m_pPlayer); }

private:
    KPlayerBase* m_pPlayer;
};
