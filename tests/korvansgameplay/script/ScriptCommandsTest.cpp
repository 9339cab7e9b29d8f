// The engine's and the game's script commands: their lines, written back and
// read again, and what each does to its owner, the camera, the audio
// manager, the renderer's effects and the boards.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "EngineScopes.h"
#include "KLogCapture.h"
#include "ParticleTestSupport.h"
#include "RecordingRenderInterface.h"
#include "RecordingSoundInterface.h"
#include "ResourceTestSupport.h"
#include "ScriptTestSupport.h"
#include "ValueScope.h"
#include "audio/KAudioManager.h"
#include "core/FrameTimer.h"
#include "engine/KGamePlayEngine.h"
#include "input/InputManager.h"
#include "login/LoginManager.h"
#include "pawn/KPlayerBase.h"
#include "render/KBoardTransition.h"
#include "resources/KMaterial.h"
#include "render/TransitionManager.h"
#include "scene/KLevel.h"
#include "scene/KScenePath.h"
#include "scene/KTerrain.h"
#include "scene/KViewport.h"
#include "scene/KWeatherController.h"
#include "script/OrvansScriptCmds.h"
#include "script/ScriptBoard.h"
#include "script/ScriptController.h"
#include "script/ScriptEngineCmds.h"

namespace {

// Adds nothing of its own; it gives the tests their suite, and the pawn and camera fixtures below
// a base to build their level and viewport on.
class ScriptCommandsTest : public ScriptTestFixture {};

// ---- the lines ----

TEST_F(ScriptCommandsTest, EveryKeywordReadsAndWritesItsLine) {
    // A row gives a line and what its command writes back. Null means the line is refused; an
    // empty string means it is accepted but the command, of a type it does not know, writes
    // nothing.
    struct Row {
        std::u16string line;
        const char16_t* written;  // null: the line is refused
    };
    // For TurnTo the two last values count only together: with 4 alone both stay 0, with 4 5 both
    // are taken. Values that are not known fall back, as yes does to False and CameraShader 2 to
    // 0.
    const Row rows[] = {
        {u"Timer 0.5", u"Timer 0.500000"},
        {u"Timer -1.5", u"Timer -1.500000"},
        {u"Timer", nullptr},
        {u"Timer 1 ", nullptr},  // a trailing space is a third token
        {u"Timer abc", u"Timer 0.000000"},
        {u"Audio 0 0 T1", u"Audio 0 0 T1 2.000000 3.000000 1 0"},
        {u"Audio 0 0 T1 1 2 0", u"Audio 0 0 T1 1.000000 2.000000 0 0"},
        {u"Audio 0 0 T1 1 2 0 1", u"Audio 0 0 T1 1.000000 2.000000 0 1"},
        {u"Audio 1 2", u"Audio 1 2 2.000000 3.000000 1 0"},
        {u"Audio 1 2 4 5 0", u"Audio 1 2 4.000000 5.000000 0 0"},
        {u"MotionAudio 1", u"MotionAudio 1"},
        {u"MotionAudio", u"MotionAudio 0"},
        {u"AudioVolumn 1 0.5", u"AudioVolumn 1 0.500000"},
        {u"AudioVolumn 1", u"AudioVolumn 1 0.000000"},
        {u"RestartScript", u"RestartScript"},
        {u"RestartScript 1", nullptr},
        {u"JumpToScript 0 50 0 0 B", u"JumpToScript 0 50 0.000000 0.000000 B 0 0"},
        {u"JumpToScript 1 0 6 18 B 2 1", u"JumpToScript 1 0 6.000000 18.000000 B 2 1"},
        {u"JumpToScript 0 50 0 0", nullptr},
        {u"Return 0", u"Return 0"},
        {u"Return", nullptr},
        {u"Return 1 2", nullptr},
        {u"WaitEvent 100 x", u"WaitEvent 100"},
        {u"WaitEvent", nullptr},
        {u"TempScene 1 S", u"TempScene 1 S"},
        {u"TempScene 1", nullptr},
        {u"MoveTo 0 10 20 0", u"MoveTo 0 10.000000 20.000000 0.000000"},
        {u"MoveTo 1 2 3", nullptr},
        {u"TurnTo 0 1 2 3", u"TurnTo 0 1.000000 2.000000 3.000000 0.000000 0.000000"},
        {u"TurnTo 0 1 2 3 4", u"TurnTo 0 1.000000 2.000000 3.000000 0.000000 0.000000"},
        {u"TurnTo 0 1 2 3 4 5", u"TurnTo 0 1.000000 2.000000 3.000000 4.000000 5.000000"},
        {u"TurnTo 1 2 0", u"TurnTo 1 2.000000 0.000000"},
        {u"TurnTo 3 1.5", u"TurnTo 3 0.000000 0.000000"},
        {u"TurnTo 7 2 0", u""},
        {u"TurnTo", nullptr},
        {u"PlayMotion 5 True 0.2", u"PlayMotion 5 True 0.200000"},
        {u"PlayMotion 5 yes 0.2", u"PlayMotion 5 False 0.200000"},
        {u"PlayMotion 5 1", nullptr},
        {u"HideAllPlayer True", u"HideAllPlayer True"},
        {u"HideAllPlayer 1", u"HideAllPlayer True"},
        {u"HideAllPlayer yes", u"HideAllPlayer False"},
        {u"HideAllPlayer", nullptr},
        {u"Camera 0 0 0 -100 50 0 0 0", u"Camera 0 0 0.000000 -100.000000 50.000000 0.000000 0.000000 0.000000"},
        {u"Camera 0 0 1 2 3", nullptr},
        {u"Camera 1 KScenePath0", u"Camera 1 KScenePath0"},
        {u"Camera 1", nullptr},
        {u"Camera 5", u""},
        {u"Camera", nullptr},
        {u"CameraBlend 1 0 -10 5 0 0 0 -1",
         u"CameraBlend 1 0.000000 -10.000000 5.000000 0.000000 0.000000 0.000000 -1.000000"},
        {u"CameraBlend 1 0 -10 5", nullptr},
        {u"Zoom 0 0 0.8 1", u"Zoom 0 0 0.800000 1"},
        {u"Zoom 1 1 0 False extra", u"Zoom 1 1 0.000000 0"},
        {u"Zoom 0 0 0.8", nullptr},
        {u"CameraShader 1 True", u"CameraShader 1 True"},
        {u"CameraShader 2 True", u"CameraShader 0 True"},
        {u"CameraShader 1", nullptr},
        {u"PauseInput 0", u"PauseInput 0.000000"},
        {u"PauseInput", nullptr},
        {u"PauseLoginMouse 1.5", u"PauseLoginMouse 1.500000"},
        {u"PauseLoginMouse 1 2", nullptr},
        {u"MoveToForLogin 2 10 0 0", u"MoveToForLogin 2.000000 10.000000 0.000000 0.000000"},
        {u"MoveToForLogin 2 10 0", nullptr},
        {u"SetBoundingBoxForLogin 3 0 Bip01", u"SetBoundingBoxForLogin 3.000000 0 Bip01"},
        {u"SetBoundingBoxForLogin 3 0", nullptr},
        {u"Board 1 0 3 2 1 2 3", u"Board 1 0 3 2 1.000000 2.000000 3.000000"},
        {u"Board 1 1 3 1 0 2 1 0 5 1 2 3", u"Board 1 1 3 1 0 2 1 0 5 1.000000 2.000000 3.000000"},
        {u"Board 0 1 1 0 0 SYS.A 0 2 0.5 1 0.5",
         u"Board 0 1 1 0 0 SYS.A 0 2 0.500000 1.000000 0.500000"},
        {u"Board 0 0 1 2 0 SYS.A 1 4 3 1 0.1 0.2 0.3 0.4 0.5 0.6 7 1 2 3",
         u"Board 0 0 1 2 0 SYS.A 1 4 3 1 0.100000 0.200000 0.300000 0.400000 0.500000 0.600000 7 1.000000 2.000000 "
         u"3.000000"},
        {u"Board", u"Board 0 0 0 0 0  0 0 0.000000 0.000000 0.000000"},
    };
    for (const Row& row : rows) {
        const std::string text(row.line.begin(), row.line.end());
        KScriptCmd* cmd = ReadWrittenAs(row.line, row.written);
        if (!cmd) continue;
        const KBasicString written = cmd->ToScript(0);
        if (written.IsEmpty()) continue;
        // Read back, the line writes itself again.
        KScriptCmd* again = Read(std::u16string(written.View()));
        // The written form has to be a fixed point: Timer 0.5 becomes Timer 0.500000, and reading
        // that gives Timer 0.500000 again. A value lost or moved on the way through either
        // direction would break this.
        ASSERT_NE(again, nullptr) << text;
        EXPECT_EQ(std::u16string(again->ToScript(0).View()), std::u16string(row.written)) << text;
    }
}

TEST_F(ScriptCommandsTest, NumbersAndWordsAreReadLeniently) {
    // A number is read as far as it goes and the rest is dropped, so 12abc is 12; text with no
    // number at its start is 0. A wrong digit therefore gives a zero or a cut value, not an error.
    EXPECT_EQ(KScriptCmd::ReadInt(KBasicString(u"12abc")), 12);
    EXPECT_EQ(KScriptCmd::ReadInt(KBasicString(u"abc")), 0);
    EXPECT_EQ(KScriptCmd::ReadInt(KBasicString(u" -7")), -7);
    EXPECT_EQ(KScriptCmd::ReadInt(KBasicString(u"")), 0);
    EXPECT_FLOAT_EQ(KScriptCmd::ReadFloat(KBasicString(u"1.5x")), 1.5f);
    EXPECT_FLOAT_EQ(KScriptCmd::ReadFloat(KBasicString(u"x")), 0.0f);
    // Case counts: the three spellings of true given here are taken, as is 1, while tRUE reads as
    // false.
    for (const char16_t* word : {u"1", u"TRUE", u"true", u"True"}) EXPECT_EQ(KScriptCmd::ReadBool(KBasicString(word)), 1);
    for (const char16_t* word : {u"0", u"yes", u"", u"tRUE"}) EXPECT_EQ(KScriptCmd::ReadBool(KBasicString(word)), 0);
}

TEST_F(ScriptCommandsTest, OptionalTailsKeepTheDefaults) {
    auto* audio = ReadAs<KScriptAudio>(u"Audio 0 0 T1");
    ASSERT_NE(audio, nullptr);
    EXPECT_FLOAT_EQ(audio->m_fFadeInTime, 2.0f);
    EXPECT_FLOAT_EQ(audio->m_fFadeOutTime, 3.0f);
    EXPECT_EQ(audio->m_bRepeat, 1);
    EXPECT_EQ(audio->m_bStopEnvironmentSound, 0);
    auto* jump = ReadAs<KScriptJumpToScript>(u"JumpToScript 0 100 0 0 B");
    ASSERT_NE(jump, nullptr);
    EXPECT_EQ(jump->m_nLine, 0);
    EXPECT_EQ(jump->m_nIsRunByManager, 0);
    // This short form carries only the default board's slot 3, its effect 2 and the three times.
    // Place and alignment are not in the line, so those fields must still hold the values they
    // started with.
    auto* board = ReadAs<KScriptBoard>(u"Board 1 0 3 2 1 2 3");
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(board->m_bTop, 1);
    EXPECT_EQ(board->m_bFront, 1);
    EXPECT_EQ(board->m_byDefaultIndex, 3);
    EXPECT_EQ(board->m_nVAlign, 2);
}

TEST_F(ScriptCommandsTest, MusicAndPicturesTakeTheRegionsForm) {
    KAudioManager* audio = Singletons().Fresh<KAudioManager>();
    // Only T1 has an _EN form in the music list, so in region 3 T1 is renamed and T2 keeps its
    // name.
    audio->m_MusicFileList.InsertUnique(KBasicString(u"T1_EN"), 1);
    // The name is settled while the line is read, so the region has to be set before each ReadAs.
    // Regions 0 and 9 bring no suffix, and the plain name is kept.
    Region().Set(3);
    EXPECT_EQ(ReadAs<KScriptAudio>(u"Audio 0 0 T1")->m_strResourceName, u"T1_EN");
    EXPECT_EQ(ReadAs<KScriptAudio>(u"Audio 0 0 T2")->m_strResourceName, u"T2");
    Region().Set(0);
    EXPECT_EQ(ReadAs<KScriptAudio>(u"Audio 0 0 T1")->m_strResourceName, u"T1");
    Region().Set(9);
    EXPECT_EQ(ReadAs<KScriptAudio>(u"Audio 0 0 T1")->m_strResourceName, u"T1");
}

// ---- engine commands ----

TEST_F(ScriptCommandsTest, TheTimerWaitsItsTime) {
    auto* timer = ReadAs<KScriptTimer>(u"Timer 0.5");
    ASSERT_NE(timer, nullptr);
    // 0.5 - 0.3 leaves 0.2, and the second 0.3 s goes past the end. The remaining time lives in
    // the command, so without Reset() a script run again would find it used up.
    EXPECT_EQ(timer->Run(0.3, nullptr), eScriptRun_Wait);
    EXPECT_NEAR(timer->m_fRemainTime, 0.2f, 1e-6);
    EXPECT_EQ(timer->Run(0.3, nullptr), eScriptRun_Next);
    timer->Reset();
    EXPECT_FLOAT_EQ(timer->m_fRemainTime, 0.5f);
    EXPECT_EQ(ReadAs<KScriptTimer>(u"Timer 0")->Run(0.0, nullptr), eScriptRun_Next);
}

// Channel 0 is the one the automatic music program plays on, so an Audio command there blocks
// sound effects and turns the program off until a stop on the same channel gives both back.
// Channel 2 leaves both alone.
TEST_F(ScriptCommandsTest, ChannelZeroMusicMutesEffectsAndStopsTheMusicProgram) {
    RecordingSoundInterface sound;
    ValueScope<KSoundInterface*> installed(g_pKSoundInterface, &sound);
    KAudioManager* audio = Singletons().Fresh<KAudioManager>();
    audio->m_bDeviceReady = 1;
    EXPECT_EQ(RunLine(u"Audio 0 0 T1", nullptr), eScriptRun_Next);
    EXPECT_EQ(audio->m_bSoundsBlocked, 1);
    EXPECT_EQ(audio->m_bAutoMusic, 0);
    // At least two stops are expected, and the ASSERT also makes the reads of call 0 below valid.
    // The first stop must be the program's own, with its 0.5 s fade; the fade-out time of the line
    // itself is 3 s by default.
    ASSERT_GE(sound.Count("StopMusic"), 2u);
    EXPECT_EQ(sound.m_vecCall[0].name, "StopMusic");  // the music program's fade
    EXPECT_EQ(sound.m_vecCall[0].channel, 0);
    EXPECT_FLOAT_EQ(sound.m_vecCall[0].fadeOut, 0.5f);
    EXPECT_EQ(sound.Count("PlayMusic"), 1u);
    // Effects are refused meanwhile.
    int32_t channel = -1, playId = -1;
    EXPECT_EQ(audio->Play2DSound(nullptr, KBasicString(u"P"), KBasicString(u"O"), 1, &channel, &playId, 0.0, 0), 0);
    EXPECT_EQ(channel, -1);
    // A stop on channel 0 gives both back.
    EXPECT_EQ(RunLine(u"Audio 1 0", nullptr), eScriptRun_Next);
    EXPECT_EQ(audio->m_bSoundsBlocked, 0);
    EXPECT_EQ(audio->m_bAutoMusic, 1);
    // Another channel plays beside the program.
    EXPECT_EQ(RunLine(u"Audio 0 2 T2", nullptr), eScriptRun_Next);
    EXPECT_EQ(audio->m_bSoundsBlocked, 0);
    EXPECT_EQ(audio->m_bAutoMusic, 1);
    EXPECT_EQ(RunLine(u"MotionAudio 0", nullptr), eScriptRun_Next);
    EXPECT_EQ(audio->m_bSoundsBlocked, 1);
    EXPECT_EQ(RunLine(u"MotionAudio 1", nullptr), eScriptRun_Next);
    EXPECT_EQ(audio->m_bSoundsBlocked, 0);
}

TEST_F(ScriptCommandsTest, LoweringTwiceStillRestoresThePlayersVolume) {
    KAudioManager* audio = Singletons().Fresh<KAudioManager>();
    // 0.8 x 0.5 gives 0.4. The second lowering changes nothing, because the player's own 0.8 is
    // already put aside; if it saved the volume again, 0.4 would be kept and the restore would end
    // there.
    audio->m_dMusicVolume = 0.8;
    RunLine(u"AudioVolumn 1 0.5", nullptr);
    EXPECT_DOUBLE_EQ(audio->m_dMusicVolume, 0.4);
    RunLine(u"AudioVolumn 1 0.5", nullptr);
    EXPECT_DOUBLE_EQ(audio->m_dMusicVolume, 0.4);
    RunLine(u"AudioVolumn 0 0", nullptr);
    EXPECT_DOUBLE_EQ(audio->m_dMusicVolume, 0.8);
    EXPECT_DOUBLE_EQ(audio->m_fSavedMusicVolume, 0.0);
    RunLine(u"AudioVolumn 1 1.5", nullptr);  // outside 0..1: no change
    EXPECT_DOUBLE_EQ(audio->m_dMusicVolume, 0.8);
}

TEST_F(ScriptCommandsTest, BoardRectanglesInBothUnitsAndEveryAlignment) {
    // Horizontal 0 is left, 1 right and 4 centred; vertical 2 is top, 3 bottom and 4 centred. The
    // margins come in the order left, right, top, bottom, then width and height. Unit 0 counts
    // pixels, unit 1 fractions of the screen.
    struct Row {
        std::u16string line;  // Board 0 1 1 0 1 1 h v unit l r t b w h 2 0 0 0
        int32_t w, h;
        int32_t rect[4];
    };
    // Right and bottom: 1024 - 20 - 200 = 804 and 768 - 40 - 100 = 628. Centred, the margins shift
    // the board by their difference: 412 + 10 - 20 = 402 and 334 + 30 - 40 = 324. Horizontal 2 and
    // vertical 5 give 0. In fractions: 800 - 80 - 400 = 320. A margin of -1 becomes 65535 because
    // margins are kept in 16 bits without a sign.
    const Row rows[] = {
        {u"4 2 0 0 0 0 0 200 100", 1024, 768, {412, 0, 200, 100}},
        {u"0 2 0 10 20 30 40 200 100", 1024, 768, {10, 30, 200, 100}},
        {u"1 3 0 10 20 30 40 200 100", 1024, 768, {804, 628, 200, 100}},
        {u"4 4 0 10 20 30 40 200 100", 1024, 768, {402, 324, 200, 100}},
        {u"2 5 0 10 20 30 40 200 100", 1024, 768, {0, 0, 200, 100}},
        {u"0 2 1 0.1 0 0.1 0 0.5 0.5", 800, 600, {80, 60, 400, 300}},
        {u"1 3 1 0 0.1 0 0.1 0.5 0.5", 800, 600, {320, 240, 400, 300}},
        {u"0 2 0 -1 0 0 0 10 10", 800, 600, {65535, 0, 10, 10}},
        // Past int32's range, or no number: the processor's INT32_MIN (a margin keeps its low 16 bits, 0).
        {u"0 2 0 1e10 0 5 0 1e10 nan", 800, 600, {0, 5, INT32_MIN, INT32_MIN}},
        {u"0 2 1 0 0 0 0 1e10 0.5", 800, 600, {0, 0, INT32_MIN, 300}},
    };
    for (const Row& row : rows) {
        // The fixed front part asks for a new board in the top list, without a picture and with a
        // rectangle; the tail is effect 2 with three times of 0. Just the middle varies from row
        // to row.
        auto* board = ReadAs<KScriptBoard>(u"Board 0 1 1 0 1 1 " + row.line + u" 2 0 0 0");
        ASSERT_NE(board, nullptr);
        int32_t rect[4];
        board->ComputeRect(row.w, row.h, rect);
        EXPECT_EQ(std::vector<int32_t>(rect, rect + 4), std::vector<int32_t>(row.rect, row.rect + 4))
            << std::string(row.line.begin(), row.line.end());
    }
}

TEST_F(ScriptCommandsTest, ABoardWithANegativeDurationShowsForNoTime) {
    CTransitionManager* transitions = Singletons().Fresh<CTransitionManager>();
    KLogCapture log;
    // The in time of -1 is raised to 0 and logged once. The command still returns Next and the
    // board is still added to the top list, so a wrong time does not cost the script its board.
    EXPECT_EQ(RunLine(u"Board 0 1 1 0 1 0 2 -1 2 1", nullptr), eScriptRun_Next);
    EXPECT_EQ(log.Count(u"KScriptBoard::Run in duration -1.000000 is below 0: 0\n"), 1u) << log.Dump();
    EXPECT_EQ(transitions->m_vecTopLevel.Count(), 1);
}

// A default board set up anew takes the line's place, picture and rectangle;
// one only shown again keeps them and takes just the new times and effect.
TEST_F(ScriptCommandsTest, ADefaultBoardIsSetUpAnewOrOnlyShownAgain) {
    CTransitionManager* transitions = Singletons().Fresh<CTransitionManager>();
    // Slot 3 made anew, in the normal list, blended additively, at (10, 20) 100 x 50.
    EXPECT_EQ(RunLine(u"Board 1 1 3 0 1 1 0 SYS.A 1 0 2 0 10 0 20 0 100 50 4 1 2 3"), eScriptRun_Next);
    ASSERT_GT(transitions->m_vecDefaultBoard.Count(), 3);
    KBoardTransition* board = transitions->m_vecDefaultBoard[3];
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(transitions->m_vecNormal.Count(), 1);
    EXPECT_EQ(transitions->m_vecTopLevel.Count(), 0);
    EXPECT_EQ(board->m_nBlendMode, 1);
    ASSERT_NE(board->m_pMaterialProp, nullptr);
    EXPECT_EQ(board->m_pMaterialProp->GetFullName(), u"SYS.A");
    EXPECT_EQ(board->m_bUseRect, 1);
    EXPECT_EQ((std::vector<int32_t>{board->m_rcBoard.nX, board->m_rcBoard.nY, board->m_rcBoard.nWidth,
                                    board->m_rcBoard.nHeight}),
              (std::vector<int32_t>{10, 20, 100, 50}));
    EXPECT_EQ(board->m_nInType, 4);
    EXPECT_FLOAT_EQ(board->m_fHoldTime, 2.0f);

    // Shown again: the same board, where it was, with its picture and rectangle.
    EXPECT_EQ(RunLine(u"Board 1 0 3 5 0.5 0.25 0.75"), eScriptRun_Next);
    // The second number, 0, picks the short form: slot 3, effect 5 and the times 0.5, 0.25 and
    // 0.75. The pointer must be the same and the normal list still hold one entry, or the board
    // would have been made or listed twice.
    EXPECT_EQ(transitions->m_vecDefaultBoard[3], board);
    EXPECT_EQ(transitions->m_vecNormal.Count(), 1);
    EXPECT_EQ(board->m_nBlendMode, 1);
    EXPECT_EQ(board->m_pMaterialProp->GetFullName(), u"SYS.A");
    EXPECT_EQ(board->m_rcBoard.nX, 10);
    EXPECT_EQ(board->m_rcBoard.nWidth, 100);
    EXPECT_EQ(board->m_nInType, 5);
    EXPECT_EQ(board->m_nOutType, 5);
    EXPECT_FLOAT_EQ(board->m_fInTime, 0.5f);
    EXPECT_FLOAT_EQ(board->m_fHoldTime, 0.25f);
    EXPECT_FLOAT_EQ(board->m_fOutTime, 0.75f);

    // A new board (not a default one) goes where the line says: the top list.
    EXPECT_EQ(RunLine(u"Board 0 1 1 0 1 0 2 1 1 1"), eScriptRun_Next);
    EXPECT_EQ(transitions->m_vecTopLevel.Count(), 1);
    EXPECT_EQ(transitions->m_vecNormal.Count(), 1);
}

// The board's picture takes the region's package ("JP" region 2, "EN"
// region 3, no underscore) only when that package holds the picture.
TEST_F(ScriptCommandsTest, ABoardPictureTakesTheRegionsPackageWhenItHoldsThePicture) {
    ResourceTestEnvironment resources(false);
    // Each regional package holds one picture and lacks the other, so for regions 2 and 3 the rows
    // below have one hit and one miss each.
    ASSERT_NE(resources.AddTexture(u"SYSEN", u"A"), nullptr);
    ASSERT_NE(resources.AddTexture(u"SYSJP", u"B"), nullptr);
    struct Row {
        int32_t region;
        const char16_t* picture;
        const char16_t* read;
    };
    const Row rows[] = {
        {3, u"SYS.A", u"SYSEN.A"}, {3, u"SYS.B", u"SYS.B"}, {2, u"SYS.B", u"SYSJP.B"}, {2, u"SYS.A", u"SYS.A"},
        {0, u"SYS.A", u"SYS.A"},   {1, u"SYS.A", u"SYS.A"}, {9, u"SYS.A", u"SYS.A"},   {3, u"SYSA", u"SYSA"},
    };
    for (const Row& row : rows) {
        Region().Set(row.region);
        auto* board = ReadAs<KScriptBoard>(u"Board 0 1 1 0 0 " + std::u16string(row.picture) + u" 0 2 1 1 1");
        ASSERT_NE(board, nullptr);
        const std::u16string picture(row.picture);
        EXPECT_EQ(board->m_strTexResName, row.read)
            << row.region << " " << std::string(picture.begin(), picture.end());
    }
}

// ---- flow ----

TEST_F(ScriptCommandsTest, JumpToScriptByChanceAndByTheHour) {
    ScopedRandomTables random(0.0f);
    // The draws are 0 up to this point, so a chance of 100 jumps and a chance of 0 does not: 0 is
    // below 100, but not below 0.
    ScriptTestPawn* pawn = NewPawn();
    EXPECT_EQ(RunLine(u"JumpToScript 0 100 0 0 B", pawn), eScriptRun_Jump);
    EXPECT_EQ(pawn->m_strJumpScriptName, u"B");
    EXPECT_EQ(RunLine(u"JumpToScript 0 0 0 0 B", pawn), eScriptRun_Next);
    auto* clamped = ReadAs<KScriptJumpToScript>(u"JumpToScript 0 250 0 0 B");
    EXPECT_EQ(clamped->Run(0.0, pawn), eScriptRun_Jump);
    EXPECT_EQ(clamped->m_unRandomNum, 100u);
    // The draw: GetRandomNumber(0, 99) below the chance.
    random.SetNumber(3, 0.00049f);  // the fourth draw: 49
    // The indices count the draws since the start of this test: the three runs above used up 0 to
    // 2. Another chance run added before this point would shift them. With a chance of 50, a draw
    // of 49 jumps and 50 does not.
    random.SetNumber(4, 0.0005f);   // the fifth: 50
    EXPECT_EQ(RunLine(u"JumpToScript 0 50 0 0 B", pawn), eScriptRun_Jump);
    EXPECT_EQ(RunLine(u"JumpToScript 0 50 0 0 B", pawn), eScriptRun_Next);
    // By the hour: the window [6, 18).
    EXPECT_EQ(RunLine(u"JumpToScript 1 0 6 18 B", pawn), eScriptRun_Next);  // no level
    // Without a level there is no hour to ask, so the hour form just went on. Now a level with a
    // weather controller supplies it.
    KLevel* level = static_cast<KLevel*>(KObject::CreateObject(KRUNTIME_CLASS(KLevel)));
    ActiveLevelScope active(level);
    auto* weather = static_cast<KWeatherController*>(KObject::CreateObject(KRUNTIME_CLASS(KWeatherController)));
    level->m_pWeatherController = weather;
    // The start counts and the end does not: 6.0 and 17.9 jump, 18.0 and 5.9 go on.
    for (const auto& [hour, result] : {std::pair{6.0f, eScriptRun_Jump}, {17.9f, eScriptRun_Jump},
                                       {18.0f, eScriptRun_Next}, {5.9f, eScriptRun_Next}}) {
        weather->m_fHourOfDay = hour;
        EXPECT_EQ(RunLine(u"JumpToScript 1 0 6 18 B", pawn), result) << hour;
    }
    level->m_pWeatherController = nullptr;
    // No pawn owner: the script goes on.
    EXPECT_EQ(RunLine(u"JumpToScript 0 100 0 0 B", nullptr), eScriptRun_Skip);
    EXPECT_EQ(RunLine(u"Return 1", nullptr), eScriptRun_Skip);
    EXPECT_EQ(RunLine(u"Return 0", pawn), eScriptRun_Return);
    EXPECT_EQ(pawn->m_byScriptReturnLevel, 1);
    EXPECT_EQ(RunLine(u"RestartScript", nullptr), eScriptRun_Restart);
}

TEST_F(ScriptCommandsTest, TempSceneNamesMustBePlainNames) {
    KGamePlayEngine engine;
    ValueScope<KEngine*> current(g_pKEngine, &engine);
    KLogCapture log;
    // Two parent-directory forms and an absolute path, one with a backslash and two with slashes.
    // The command ignores the name but returns Next, so a wrong line does not stop the script.
    for (const char16_t* line : {u"TempScene 0 ..\\Other", u"TempScene 0 ../Other", u"TempScene 0 /tmp"}) {
        log.Clear();
        EXPECT_EQ(RunLine(line, nullptr), eScriptRun_Next);
        EXPECT_EQ(log.Count(u"is not a plain name, ignored\n"), 1u) << log.Dump();
    }
}

// ---- the owner pawn ----

class ScriptPawnCommandsTest : public ScriptCommandsTest {
protected:
    void SetUp() override {
        // A level with a 512 x 512 terrain, because the movement record holds positions counted
        // from the terrain's corner: the centre, 0, lies 256 units in.
        m_pLevel = static_cast<KLevel*>(KObject::CreateObject(KRUNTIME_CLASS(KLevel)));
        m_pTerrain = static_cast<KTerrain*>(KObject::CreateObject(KRUNTIME_CLASS(KTerrain)));
        m_pTerrain->m_nTerrainWidth = 512;
        m_pTerrain->m_nTerrainHeight = 512;
        m_pLevel->m_pTerrain = m_pTerrain;
        m_Active.Set(m_pLevel);
    }
    void TearDown() override { m_pLevel->m_pTerrain = nullptr; }
    KLevel* m_pLevel = nullptr;
    KTerrain* m_pTerrain = nullptr;
    ActiveLevelScope m_Active;
};

// The expected record: four zero bytes, then start and target as 16-bit values with the low byte
// first. A coordinate is (position + 256) x 8, so 100 gives 2848, which goes out as 0x20, 0x0B.
std::vector<uint8_t> ScriptMoveBytes(uint16_t sx, uint16_t sy, uint16_t tx, uint16_t ty) {
    return {0, 0, 0, 0, uint8_t(sx), uint8_t(sx >> 8), uint8_t(sy), uint8_t(sy >> 8),
            uint8_t(tx), uint8_t(tx >> 8), uint8_t(ty), uint8_t(ty >> 8)};
}

TEST_F(ScriptPawnCommandsTest, MoveToHandsTheOwnerTheExactRecord) {
    // x = -256.05 lies just outside the terrain: (-256.05 + 256) x 8 = -0.4 has to end up as 0 and
    // not wrap to a large unsigned number. The target is (10, 20): 266 x 8 = 2128 and 276 x 8 =
    // 2208.
    ScriptTestPawn* pawn = NewPawn(KVector3{-256.05f, 0.0f, 0.0f});
    EXPECT_EQ(RunLine(u"MoveTo 0 10 20 0", pawn), eScriptRun_Next);
    ASSERT_EQ(pawn->moves.size(), 1u);
    EXPECT_EQ(pawn->moves[0], ScriptMoveBytes(0, 2048, 2128, 2208));
    // Relative to the owner: the offset turned by its rotation.
    ScriptTestPawn* turned = NewPawn(KVector3{100.0f, 100.0f, 0.0f});
    EXPECT_EQ(RunLine(u"MoveTo 2 0 5 0", turned), eScriptRun_Next);
    EXPECT_EQ(turned->moves[0], ScriptMoveBytes(2848, 2848, 2848, 2888));
    // 16384 is a quarter of the 65536 units in a turn. The same 5 units, 40 in the record, now
    // come off x: 2848 - 40 = 2808, while y stays at 2848.
    turned->m_Rot.yaw = 16384;  // a quarter turn: +y becomes -x
    EXPECT_EQ(RunLine(u"MoveTo 2 0 5 0", turned), eScriptRun_Next);
    EXPECT_EQ(turned->moves[1], ScriptMoveBytes(2848, 2848, 2808, 2848));
    // Relative to a main player that is not there: nothing is sent.
    MainPlayerScope noPlayer(nullptr);
    EXPECT_EQ(RunLine(u"MoveTo 1 0 5 0", turned), eScriptRun_Skip);
    EXPECT_EQ(turned->moves.size(), 2u);
    EXPECT_EQ(RunLine(u"MoveTo 0 1 1 0", nullptr), eScriptRun_Skip);
}

TEST_F(ScriptPawnCommandsTest, TurnToEndsFacingTheTargetExactly) {
    ScriptTestPawn* pawn = NewPawn();
    // A turn of 2 s in steps of 0.3 s: six steps make 1.8 s and the seventh goes past 2 s, hence 7
    // ticks. The limit of 10 keeps a turn that did not end from looping for good.
    auto* turn = ReadAs<KScriptTurnTo>(u"TurnTo 0 10 10 0 2 0");
    ASSERT_NE(turn, nullptr);
    int result = eScriptRun_Wait;
    int ticks = 0;
    int32_t previous = pawn->m_Rot.yaw;
    while (result == eScriptRun_Wait && ticks < 10) {
        result = turn->Run(0.3, pawn);
        ++ticks;
        if (result == eScriptRun_Wait) {
            EXPECT_NE(pawn->m_Rot.yaw, previous);  // on its way
            previous = pawn->m_Rot.yaw;
        }
    }
    EXPECT_EQ(result, eScriptRun_Next);
    EXPECT_EQ(ticks, 7);
    // The pawn's front (the figure's -x) towards the point: half a turn
    // from the direction's own yaw.
    EXPECT_EQ(uint16_t(pawn->m_Rot.yaw), uint16_t(KVector3(10.0f, 10.0f, 0.0f).ToRotation().yaw + 32768));
    // At once, and to the initial facing.
    pawn->m_nOrgYaw = 1234;
    EXPECT_EQ(RunLine(u"TurnTo 3", pawn), eScriptRun_Next);
    EXPECT_EQ(pawn->m_Rot.yaw, 1234);
    // Type 7 turns nothing but holds the script for its time.
    auto* none = ReadAs<KScriptTurnTo>(u"TurnTo 7 2 0");
    EXPECT_EQ(none->Run(1.0, pawn), eScriptRun_Wait);
    EXPECT_EQ(none->Run(1.0, pawn), eScriptRun_Next);
    EXPECT_EQ(pawn->m_Rot.yaw, 1234);
}

TEST_F(ScriptPawnCommandsTest, MoveToForLoginSlidesAndSnaps) {
    ScriptTestPawn* pawn = NewPawn();
    // 10 units in 2 s is 5 units a second: 2.5 after 0.5 s and 7.5 after 1.5 s. The last step
    // reaches 2.1 s, which would be 10.5, so the command sets the target itself when time is up.
    auto* move = ReadAs<KScriptMoveToForLogin>(u"MoveToForLogin 2 10 0 0");
    EXPECT_EQ(move->Run(0.5, pawn), eScriptRun_Wait);
    EXPECT_FLOAT_EQ(pawn->m_Pos.x, 2.5f);
    EXPECT_EQ(move->Run(1.0, pawn), eScriptRun_Wait);
    EXPECT_FLOAT_EQ(pawn->m_Pos.x, 7.5f);
    EXPECT_EQ(move->Run(0.6, pawn), eScriptRun_Next);
    EXPECT_EQ(pawn->m_Pos, (KVector3{10.0f, 0.0f, 0.0f}));
    // The minimum speed: 0.5 units in 6 s crawl; raised to 0.2 units/s.
    ScriptTestPawn* slow = NewPawn();
    // 0.5 / 6 is about 0.083 units a second, below the minimum, so the time is shortened to 0.5 /
    // 0.2 = 2.5 s. A first run with 0 s is enough to work out speed and time.
    auto* crawl = ReadAs<KScriptMoveToForLogin>(u"MoveToForLogin 6 0.5 0 0");
    EXPECT_EQ(crawl->Run(0.0, slow), eScriptRun_Wait);
    EXPECT_FLOAT_EQ(crawl->m_fTime, 2.5f);
    EXPECT_FLOAT_EQ(crawl->m_vVelocity.x, 0.2f);
    // Time 0 places the owner at once; so does a Reset's minimum of 1 s.
    ScriptTestPawn* at = NewPawn();
    auto* now = ReadAs<KScriptMoveToForLogin>(u"MoveToForLogin 0 3 4 0");
    EXPECT_EQ(now->Run(0.1, at), eScriptRun_Next);
    EXPECT_EQ(at->m_Pos, (KVector3{3.0f, 4.0f, 0.0f}));
    // Distance divided by a time of 0 would give an infinite speed; the command has to avoid the
    // division.
    EXPECT_TRUE(std::isfinite(now->m_vVelocity.x));
    auto* reset = ReadAs<KScriptMoveToForLogin>(u"MoveToForLogin 0.5 10 0 0");
    reset->Reset();
    EXPECT_EQ(reset->ToScript(0), u"MoveToForLogin 1.000000 10.000000 0.000000 0.000000");
}

TEST_F(ScriptPawnCommandsTest, BoundingBoxAndPauses) {
    ScriptTestPawn* pawn = NewPawn(KVector3{5.0f, 6.0f, 7.0f});
    // With the flag at 1 the world centre is the box's local centre moved by the pawn's position,
    // and does not come from a bone. The command holds the script for its 1 s, here two runs of
    // 0.5 s.
    auto* box = ReadAs<KScriptSetBoundingBoxForLogin>(u"SetBoundingBoxForLogin 1 1 x");
    EXPECT_EQ(box->Run(0.5, pawn), eScriptRun_Wait);
    EXPECT_EQ(pawn->m_vWorldCenter, pawn->m_OBB.m_vLocalCenter + pawn->m_Pos);
    EXPECT_EQ(box->Run(0.5, pawn), eScriptRun_Next);
    // A bone the skeleton lacks: the box stays, the time still runs.
    auto* bone = ReadAs<KScriptSetBoundingBoxForLogin>(u"SetBoundingBoxForLogin 1 0 Nope");
    EXPECT_EQ(bone->Run(0.5, pawn), eScriptRun_Wait);
    EXPECT_EQ(bone->m_bBoneFound, 0);
    EXPECT_EQ(bone->Run(0.5, pawn), eScriptRun_Next);

    CFrameTimer* timer = Singletons().Fresh<CFrameTimer>();
    // The clock is set by hand, so the pause of 2 s begun at 10 ends at 12 and is over at the 12.5
    // tested below. The input lock further down takes 12.5 as its start.
    timer->m_dTotalTime = 10.0;
    CLoginManager* login = CLoginManager::Instance();
    EXPECT_EQ(RunLine(u"PauseLoginMouse 2", pawn), eScriptRun_Next);
    EXPECT_TRUE(login->IsOnPauseTime());
    timer->m_dTotalTime = 12.5;
    EXPECT_FALSE(login->IsOnPauseTime());
    EXPECT_EQ(login->m_bPause, 0);
    EXPECT_EQ(RunLine(u"PauseLoginMouse 0", pawn), eScriptRun_Next);
    EXPECT_FALSE(login->IsOnPauseTime());
    EXPECT_EQ(RunLine(u"PauseLoginMouse 2", nullptr), eScriptRun_Skip);
    EXPECT_EQ(RunLine(u"PauseInput 0.5", nullptr), eScriptRun_Skip);

    CInputManager* input = Singletons().Fresh<CInputManager>();
    EXPECT_EQ(RunLine(u"PauseInput 0", pawn), eScriptRun_Next);  // locks nothing
    EXPECT_EQ(input->m_dLockLength, 0.0);
    EXPECT_EQ(RunLine(u"PauseInput 1.5", pawn), eScriptRun_Next);
    EXPECT_EQ(input->m_dLockLength, 1.5);
    EXPECT_EQ(input->m_dLockStart, 12.5);
}

TEST_F(ScriptPawnCommandsTest, PlayMotionAsksForTheMotionByNumber) {
    ScriptTestPawn* pawn = NewPawn();
    // The motion is read by the lenient number rule: abc asks for motion 0 and 12x for motion 12,
    // and neither line is refused.
    EXPECT_EQ(RunLine(u"PlayMotion 5 yes 0.2", pawn), eScriptRun_Next);
    EXPECT_EQ(RunLine(u"PlayMotion abc True 0.2", pawn), eScriptRun_Next);
    EXPECT_EQ(RunLine(u"PlayMotion 12x True 0.2", pawn), eScriptRun_Next);
    EXPECT_EQ(pawn->askedMotions, (std::vector<int32_t>{5, 0, 12}));
    EXPECT_EQ(RunLine(u"PlayMotion 5 True 0.2", nullptr), eScriptRun_Skip);
}

TEST_F(ScriptPawnCommandsTest, HideAllPlayerSetsTheEnginesFlag) {
    ValueScope<int32_t> hidden(KPawnBase::s_bHideAllPawns, 0);
    EXPECT_EQ(RunLine(u"HideAllPlayer True", nullptr), eScriptRun_Next);
    EXPECT_EQ(KPawnBase::s_bHideAllPawns, 1);
    // The players count as hidden; another pawn (an NPC, a movie actor)
    // stays shown.
    auto* player = static_cast<KPlayerBase*>(KObject::CreateObject(KRUNTIME_CLASS(KPlayerBase)));
    // Hiding depends on what the pawn is, not on a mark set on each one: the player made after the
    // command is hidden too.
    EXPECT_EQ(player->IsReallyHide(), 1);
    EXPECT_EQ(NewPawn()->IsReallyHide(), 0);
    player->Destroy();
    EXPECT_EQ(RunLine(u"HideAllPlayer yes", nullptr), eScriptRun_Next);
    EXPECT_EQ(KPawnBase::s_bHideAllPawns, 0);
}

// ---- the camera ----

class ScriptCameraTest : public ScriptPawnCommandsTest {
protected:
    void SetUp() override {
        ScriptPawnCommandsTest::SetUp();
        m_pCamera = static_cast<KViewport*>(KObject::CreateObject(KRUNTIME_CLASS(KViewport)));
        // The scope can only be made once the viewport exists, so it sits in an optional and is
        // filled here. TearDown() empties it before the base takes its level apart, in the reverse
        // order of SetUp().
        m_Camera.emplace(g_pActiveViewport, m_pCamera);
    }
    void TearDown() override {
        m_Camera.reset();
        ScriptPawnCommandsTest::TearDown();
    }
    KViewport* m_pCamera = nullptr;
    std::optional<ValueScope<KViewport*>> m_Camera;
};

TEST_F(ScriptCameraTest, CamerasAbsoluteAndRelative) {
    // Set to 1 to tell the two commands apart: Camera leaves the mode alone, CameraBlend changes
    // it to 0.
    m_pCamera->SetMode(1);
    EXPECT_EQ(RunLine(u"Camera 0 0 0 -100 50 0 0 0", nullptr), eScriptRun_Next);
    EXPECT_EQ(m_pCamera->m_Pos, (KVector3{0.0f, -100.0f, 50.0f}));
    EXPECT_EQ(m_pCamera->m_vLookAt, (KVector3{0.0f, 0.0f, 0.0f}));
    EXPECT_EQ(m_pCamera->m_nCameraMode, 1);  // the mode stays
    // Relative to the main player at (50, 50, 0): the eye (50, 40, 5).
    auto* player = static_cast<KPlayerBase*>(KObject::CreateObject(KRUNTIME_CLASS(KPlayerBase)));
    player->m_Pos = KVector3{50.0f, 50.0f, 0.0f};
    MainPlayerScope main(player);
    EXPECT_EQ(RunLine(u"CameraBlend 1 0 -10 5 0 0 0 0", nullptr), eScriptRun_Next);
    EXPECT_EQ(m_pCamera->m_nCameraMode, 0);
    // Of the two keys the second is the target, the player's position plus the offset: (50, 50, 0)
    // + (0, -10, 5).
    ASSERT_EQ(m_pCamera->m_vecpBlendKey.Count(), 2);
    EXPECT_EQ(m_pCamera->m_vecpBlendKey[1]->m_vPos, (KVector3{50.0f, 40.0f, 5.0f}));
    EXPECT_EQ(m_pCamera->m_vecpBlendKey[1]->m_fTime, 0.0f);
    // Relative to an owner that is not there: skipped.
    EXPECT_EQ(RunLine(u"Camera 0 2 0 -100 50 0 0 0", nullptr), eScriptRun_Skip);
    auto* negative = ReadAs<KScriptCameraBlend>(u"CameraBlend 0 0 -10 5 0 0 0 -1");
    // The negative time is raised to 0 in the run, which the line written afterwards shows; a
    // command that was only read still writes -1.
    EXPECT_EQ(negative->Run(0.0, nullptr), eScriptRun_Next);
    EXPECT_EQ(negative->ToScript(0),
              u"CameraBlend 0 0.000000 -10.000000 5.000000 0.000000 0.000000 0.000000 0.000000");
}

TEST_F(ScriptCameraTest, CameraRestartsAScenePath) {
    auto* path = static_cast<KScenePath*>(KObject::CreateObject(KRUNTIME_CLASS(KScenePath)));
    path->SetActorName(KBasicString(u"KScenePath0"));
    // Put into the level's active actor list by hand so that the command can find it by name, and
    // taken out again at the end with Resize(0).
    m_pLevel->m_vecpKActor[m_pLevel->m_nActiveActorList].PushBack(path);
    // Marked finished first, so the two checks after the command prove a restart and not just a
    // path in its first state.
    path->m_bFinished = 1;
    EXPECT_EQ(RunLine(u"Camera 1 KScenePath0", nullptr), eScriptRun_Next);
    EXPECT_EQ(path->m_bFinished, 0);
    EXPECT_EQ(path->m_bRunning, 1);
    EXPECT_EQ(RunLine(u"Camera 1 Nowhere", nullptr), eScriptRun_Next);
    m_pLevel->m_vecpKActor[m_pLevel->m_nActiveActorList].Resize(0);
}

TEST_F(ScriptCameraTest, ZoomNeedsAPawnOwnerAndAMainPlayer) {
    ValueScope<int32_t> hidden(KPawnBase::s_bHideAllPawns, 0);
    ScriptTestPawn* pawn = NewPawn(KVector3{10.0f, 0.0f, 0.0f});
    EXPECT_EQ(RunLine(u"Zoom 0 0 0 1", pawn), eScriptRun_Skip);  // no main player
    auto* player = static_cast<KPlayerBase*>(KObject::CreateObject(KRUNTIME_CLASS(KPlayerBase)));
    MainPlayerScope main(player);
    EXPECT_EQ(RunLine(u"Zoom 0 0 0 1", nullptr), eScriptRun_Skip);  // no owner: no fatal error
    // Gives the camera a place and a rotation of its own, which zooming in has to remember and
    // zooming out has to bring back. The last number of the line, 1, also hides all players in
    // between.
    m_pCamera->SetCamera(KVector3{1.0f, 2.0f, 3.0f}, KVector3{0.0f, 0.0f, 0.0f}, KVector3{0.0f, 0.0f, 1.0f});
    const KRotation saved = m_pCamera->m_Rot;
    EXPECT_EQ(RunLine(u"Zoom 0 0 0 1", pawn), eScriptRun_Next);
    EXPECT_EQ(KPawnBase::s_bHideAllPawns, 1);
    EXPECT_EQ(m_pCamera->m_nCameraMode, 0);
    EXPECT_NE(m_pCamera->m_Pos, (KVector3{1.0f, 2.0f, 3.0f}));
    EXPECT_EQ(RunLine(u"Zoom 1 0 0 1", pawn), eScriptRun_Next);
    EXPECT_EQ(KPawnBase::s_bHideAllPawns, 0);
    EXPECT_EQ(m_pCamera->m_Pos, (KVector3{1.0f, 2.0f, 3.0f}));
    EXPECT_EQ(m_pCamera->m_Rot, saved);
    EXPECT_EQ(m_pCamera->m_nCameraMode, 1);
}

// Face type 1 looks at the pawn from the main player's side: the camera
// stands where face type 0 puts it for a pawn turned the way the player
// looks back (the player's yaw plus half a turn).
TEST_F(ScriptCameraTest, ZoomFaceType1LooksFromTheMainPlayer) {
    ValueScope<int32_t> hidden(KPawnBase::s_bHideAllPawns, 0);
    ScriptTestPawn* pawn = NewPawn(KVector3{10.0f, 0.0f, 0.0f});
    pawn->m_OBB.m_vExtent = KVector3{2.0f, 2.0f, 5.0f};
    auto* player = static_cast<KPlayerBase*>(KObject::CreateObject(KRUNTIME_CLASS(KPlayerBase)));
    MainPlayerScope main(player);
    // 0x1000 plus half a turn, 0x8000, is 0x9000. The pawn's first yaw of 0x3000 makes face types
    // 0 and 1 differ; once it is turned to 0x9000 they must agree.
    player->m_Rot.yaw = 0x1000;
    pawn->m_Rot.yaw = 0x3000;
    EXPECT_EQ(RunLine(u"Zoom 0 1 0 0", pawn), eScriptRun_Next);
    const KVector3 fromPlayer = m_pCamera->m_Pos;
    EXPECT_EQ(RunLine(u"Zoom 0 0 0 0", pawn), eScriptRun_Next);
    EXPECT_NE(m_pCamera->m_Pos, fromPlayer) << "the pawn's own facing differs";
    pawn->m_Rot.yaw = 0x9000;
    EXPECT_EQ(RunLine(u"Zoom 0 0 0 0", pawn), eScriptRun_Next);
    EXPECT_NEAR(m_pCamera->m_Pos.x, fromPlayer.x, 1e-3f);
    EXPECT_NEAR(m_pCamera->m_Pos.y, fromPlayer.y, 1e-3f);
    EXPECT_NEAR(m_pCamera->m_Pos.z, fromPlayer.z, 1e-3f);
    EXPECT_EQ(RunLine(u"Zoom 1 0 0 0", pawn), eScriptRun_Next);
}

// A renderer that keeps its appended effects by name.
class ScriptEffectRenderer : public RecordingRenderInterface {
public:
    // Adds a name even if it is already there. So a single entry after two commands shows that the
    // command asked first, and not that the renderer filtered it.
    int AppendEffect(const KBasicString& name) override {
        appended.emplace_back(name.View());
        return 1;
    }
    int RemoveEffect(const KBasicString& name) override {
        for (auto it = appended.begin(); it != appended.end(); ++it)
            if (*it == name.View()) {
                appended.erase(it);
                return 1;
            }
        return 0;
    }
    int CheckAppendEffectByName(const KBasicString& name) override {
        for (const auto& n : appended)
            if (n == name.View()) return 1;
        return 0;
    }
    std::vector<std::u16string> appended;
};

TEST_F(ScriptCommandsTest, ACameraShaderIsAppendedOnce) {
    ScriptEffectRenderer renderer;
    ValueScope<KRenderInterface*> installed(g_KRenderInterface, &renderer);
    EXPECT_EQ(RunLine(u"CameraShader 0 True", nullptr), eScriptRun_Next);
    // The second True must find shan2 already in place. One False is then enough to leave the list
    // empty.
    EXPECT_EQ(RunLine(u"CameraShader 0 True", nullptr), eScriptRun_Next);
    EXPECT_EQ(renderer.appended, (std::vector<std::u16string>{u"shan2"}));
    EXPECT_EQ(RunLine(u"CameraShader 0 False", nullptr), eScriptRun_Next);
    EXPECT_TRUE(renderer.appended.empty());
}

}  // namespace
