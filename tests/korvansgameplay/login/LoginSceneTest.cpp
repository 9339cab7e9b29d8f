// The login scene of the login manager: the table LoginData.KDat (good,
// blank, short and misordered rows), the camera setups by state, model,
// zoom and character type, race stepping over the release masks, the model
// turning, the gender pause and the creation dress items.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "EngineScopes.h"
#include "EngineTestRenderer.h"
#include "GameFolderTestSupport.h"
#include "GameTestFixture.h"
#include "GameTreeWriter.h"
#include "KLogCapture.h"
#include "KSingletonScope.h"
#include "TestPaths.h"
#include "ValueScope.h"
#include "WindowTestSupport.h"
#include "core/FrameTimer.h"
#include "base/SysFunctionManager.h"
#include "files/KSystemConfig.h"
#include "input/InputManager.h"
#include "login/LoginManager.h"
#include "character/HeadInfo.h"
#include "deity/PlayerDeityState.h"
#include "items/CompItemData.h"
#include "pawn/KPlayerBase.h"
#include "pawn/PlayerEquipState.h"
#include "render/KBoardTransition.h"
#include "render/TransitionManager.h"
#include "scene/KLevel.h"
#include "scene/KScenePath.h"
#include "scene/KViewport.h"

namespace {

// A race row: race, name, places (x y z r0 r1 r2), scripts, pair, overview,
// then seven camera setups whose eye x is 100 x race + setup.
std::string SceneRaceRow(int race) {
    std::string row = std::to_string(race) + "\tRace";
    for (int place = 0; place < 3; ++place)
        row += "\t" + std::to_string(10 * race + place) + " 20 30 1.9 2.7 " + std::to_string(1000 + place) + ".5";
    row += "\tS" + std::to_string(race) + "a S1 S2 S3 S4 S5";
    row += "\t0 0 0 0 0 0";
    row += "\t1 2 3 4 5 " + std::to_string(race);
    for (int setup = 0; setup < 7; ++setup)
        row += "\t" + std::to_string(100 * race + setup) + " 10 20 0 -40 5";
    return row;
}

class LoginSceneTest : public GameTestFixture {
protected:
    LoginSceneTest() { m_pLogin = Singletons().Fresh<CLoginManager>(); }
    ~LoginSceneTest() override {
        for (KPlayerBase*& model : m_pLogin->m_pLoginModel) {
            if (model) model->Destroy();
            model = nullptr;
        }
    }
    void Models() {
        for (KPlayerBase*& model : m_pLogin->m_pLoginModel)
            model = static_cast<KPlayerBase*>(KObject::CreateObject(KRUNTIME_CLASS(KPlayerBase)));
    }
    int Row(const std::string& utf8, int32_t line, int32_t& previous) {
        const std::u16string text(utf8.begin(), utf8.end());
        return m_pLogin->ReadLoginDataRow(KBasicString(text.c_str()), line, previous);
    }
    CLoginManager* m_pLogin;
};

TEST_F(LoginSceneTest, RaceRowsFillPlacesScriptsAndCamerasWithYNegatedAndRotationsTruncated) {
    int32_t previous = -1;
    ASSERT_EQ(Row(SceneRaceRow(0), 1, previous), 1);
    ASSERT_EQ(Row(SceneRaceRow(2), 2, previous), 1);
    EXPECT_EQ(previous, 2);
    const SLoginRaceScene& scene = m_pLogin->m_RaceScene[2];
    EXPECT_FLOAT_EQ(scene.aPos[1].x, 21.0f);
    EXPECT_FLOAT_EQ(scene.aPos[1].y, -20.0f);
    EXPECT_FLOAT_EQ(scene.aPos[1].z, 30.0f);
    EXPECT_EQ(scene.aRot[2][0], 1);
    EXPECT_EQ(scene.aRot[2][1], 2);
    EXPECT_EQ(scene.aRot[2][2], 1002);
    EXPECT_EQ(scene.astrScript[0], u"S2a");
    EXPECT_EQ(scene.astrScript[5], u"S5");
    EXPECT_FLOAT_EQ(m_pLogin->m_RaceCamera[2][6].vEye.x, 206.0f);
    EXPECT_FLOAT_EQ(m_pLogin->m_RaceCamera[2][6].vEye.y, -10.0f);
    EXPECT_FLOAT_EQ(m_pLogin->m_RaceCamera[2][6].vTarget.y, 40.0f);
    EXPECT_FLOAT_EQ(m_pLogin->m_OverviewCamera.vTarget.z, 2.0f);  // the last race row's column 7

    // A row above race 4 sets the overview camera from its column 3.
    std::string overview = "5\tOverview\t0 0 0 0 0 0\t7 8 9 10 11 12";
    for (int i = 0; i < 11; ++i) overview += "\tx";
    ASSERT_EQ(Row(overview, 3, previous), 1);
    EXPECT_FLOAT_EQ(m_pLogin->m_OverviewCamera.vEye.x, 7.0f);
    EXPECT_FLOAT_EQ(m_pLogin->m_OverviewCamera.vEye.y, -8.0f);
    EXPECT_FLOAT_EQ(m_pLogin->m_OverviewCamera.vTarget.z, 12.0f);
}

// Bad rows are refused with a line naming them; the rows around them stay.
TEST_F(LoginSceneTest, ShortAndMisorderedRowsAreRefusedWithTheirLineNumber) {
    std::string fewValues = SceneRaceRow(3);
    fewValues.replace(fewValues.find("\t30 20 30"), 9, "\t30 20");  // place 0 with five values
    struct Case {
        const char* name;
        std::string row;
        int32_t previous;
    } const cases[] = {
        {"misordered", SceneRaceRow(1), 2},
        {"repeated", SceneRaceRow(2), 2},
        {"negative", "-1" + SceneRaceRow(0).substr(1), -1},
        {"few columns", "1\tRace\t1 2 3 4 5 6", -1},
        {"few values", fewValues, -1},
        {"empty", "", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KLogCapture log;
        int32_t previous = c.previous;
        EXPECT_EQ(Row(c.row, 17, previous), 0);
        EXPECT_EQ(previous, c.previous);
        EXPECT_TRUE(log.Contains(u"line 17")) << log.Dump();
    }
    EXPECT_FLOAT_EQ(m_pLogin->m_RaceScene[3].aPos[0].x, 0.0f);  // the refused row left nothing
}

// Numbers past an int (a race of 1e11, a turn of -1e11) become int32's
// lowest value, as the processor converts them: such a race is refused as
// out of order, such a turn is kept as that value.
TEST_F(LoginSceneTest, NumbersPastAnIntAreTakenAsInt32sLowest) {
    {
        KLogCapture log;
        int32_t previous = -1;
        EXPECT_EQ(Row("1e11" + SceneRaceRow(0).substr(1), 9, previous), 0);
        EXPECT_EQ(previous, -1);
        EXPECT_TRUE(log.Contains(u"line 9: race -2147483648 does not follow race -1")) << log.Dump();
    }
    std::string row = SceneRaceRow(1);
    row.replace(row.find(" 1.9 2.7 1000.5"), 15, " -1e11 2.7 3e10");
    int32_t previous = -1;
    ASSERT_EQ(Row(row, 10, previous), 1);
    EXPECT_EQ(m_pLogin->m_RaceScene[1].aRot[0][0], INT32_MIN);
    EXPECT_EQ(m_pLogin->m_RaceScene[1].aRot[0][1], 2);
    EXPECT_EQ(m_pLogin->m_RaceScene[1].aRot[0][2], INT32_MIN);
}

TEST_F(LoginSceneTest, TheTableFileSkipsBlankLinesAndReadsPastABadRow) {
    ScratchGameTree tree("loginscene");
    const std::string text = "# model places\n" + SceneRaceRow(0) + "\n\n   \n" + SceneRaceRow(2) + "\n" +
                             SceneRaceRow(1) + "\n" + SceneRaceRow(4) + "\n";
    ASSERT_TRUE(GameTreeWriter::WriteFileBytes(tree.Path("RiriData/ClientSide1/LoginData.KDat"),
                                               GameTreeWriter::Utf16TextFromUtf8(text, true)));
    KLogCapture log;
    ASSERT_EQ(m_pLogin->LoadLoginData(), 0) << log.Dump();
    EXPECT_TRUE(log.Contains(u"line 6")) << log.Dump();  // race 1 after race 2
    EXPECT_EQ(m_pLogin->m_RaceScene[0].astrScript[0], u"S0a");
    EXPECT_EQ(m_pLogin->m_RaceScene[2].astrScript[0], u"S2a");
    EXPECT_TRUE(m_pLogin->m_RaceScene[1].astrScript[0].IsEmpty());
    EXPECT_EQ(m_pLogin->m_RaceScene[4].astrScript[0], u"S4a");

    ScratchGameTree empty("loginscene-missing");
    m_pLogin = Singletons().Fresh<CLoginManager>();  // the fixture's end reads it
    EXPECT_EQ(m_pLogin->LoadLoginData(), -1);
}

// Setups 0-4 on the creation screen by first choice, zoom and model; 5 and
// 6 on the choice screen by the shown character's type; 7 the overview.
TEST_F(LoginSceneTest, TheCameraSetupFollowsStateModelZoomAndCharacterType) {
    SLoginPlayerInfo player;
    for (uint8_t type : {3, 2, 12}) {
        player.byCharType = type;
        m_pLogin->m_vecPlayerList.PushBack(player);
    }
    struct Case {
        bool choice;
        int32_t first, zoom, model, look;
        int32_t race;
        int32_t setup;
    } const cases[] = {
        {false, 1, 1, 1, 0, 1, 0}, {false, 1, 0, 0, 0, 1, 0}, {false, 0, 1, 0, 0, 1, 1},
        {false, 0, 1, 1, 0, 1, 2}, {false, 0, 0, 1, 0, 1, 3}, {false, 0, 0, 0, 0, 1, 4},
        {true, 0, 0, 0, 0, 1, 5},  {true, 1, 1, 1, 1, 1, 6},  {true, 0, 0, 0, -1, 1, 6},
        {false, 0, 0, 0, 0, 5, 7}, {true, 0, 0, 0, 0, 9, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "choice " << c.choice << " first " << c.first << " zoom " << c.zoom
                                        << " model " << c.model << " look " << c.look << " race " << c.race);
        m_pLogin->m_pCurLoginState = c.choice ? static_cast<CLoginState*>(CLoginChosChar::Instance())
                                              : static_cast<CLoginState*>(CLoginCreateChar::Instance());
        m_pLogin->m_bFirstChoose = c.first;
        m_pLogin->m_bZoomIn = c.zoom;
        m_pLogin->m_nCurModel = c.model;
        m_pLogin->m_nLookCharIndex = c.look;
        EXPECT_EQ(m_pLogin->GetLoginCameraSetupIndex(c.race), c.setup);
    }
    // A shown index past the list takes the selected character.
    m_pLogin->m_pCurLoginState = CLoginChosChar::Instance();
    m_pLogin->m_nLookCharIndex = 40;
    m_pLogin->m_bySelChar = 0;
    EXPECT_EQ(m_pLogin->GetLoginCameraSetupIndex(1), 5);
    EXPECT_EQ(m_pLogin->m_nLookCharIndex, 0);
    m_pLogin->m_pCurLoginState = nullptr;

    // The camera looks from the eye at the target (of the current model).
    Models();
    m_pLogin->m_RaceCamera[1][3] = SLoginCameraSetup{KVector3(0.0f, 0.0f, 0.0f), KVector3(30.0f, 40.0f, 0.0f)};
    m_pLogin->m_nCurModel = 1;
    m_pLogin->m_bFirstChoose = 0;
    m_pLogin->m_bZoomIn = 0;
    KVector3 target;
    KRotation rotation;
    float distance = 0.0f;
    m_pLogin->GetLoginModelCamera(1, target, rotation, distance);
    EXPECT_FLOAT_EQ(target.y, 40.0f);
    EXPECT_NEAR(distance, 50.0f, 0.01f);
}

TEST_F(LoginSceneTest, RaceSteppingWrapsOverTheReleasedRacesOnly) {
    struct Case {
        int32_t mask;
        int32_t first, last;
        int32_t from, next, prev;
    } const cases[] = {
        {0x09, 0, 3, 0, 3, 3}, {0x09, 0, 3, 3, 0, 0}, {0x1F, 0, 4, 4, 0, 3},
        {0x1F, 0, 4, 0, 1, 4}, {0x0A, 1, 3, 3, 1, 1}, {0x10, 4, 4, 4, 4, 4}, {0x00, 0, 0, 2, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mask " << c.mask << " from " << c.from);
        Switches().Set(FO_RACEMASK, c.mask);
        EXPECT_EQ(m_pLogin->GetFirstEnableCreateRace(), c.first);
        EXPECT_EQ(m_pLogin->GetLastEnableCreateRace(), c.last);
        EXPECT_EQ(m_pLogin->GetNextEnableCreateRace(c.from), c.next);
        EXPECT_EQ(m_pLogin->GetPrevEnableCreateRace(c.from), c.prev);
    }
}

TEST_F(LoginSceneTest, TheControllerTurnsTheModelWhileTheButtonIsHeldOutsidePauseAndFirstChoice) {
    Models();
    ValueScope<double> clock(CFrameTimer::Instance()->m_dTotalTime, 100.0);
    Singletons().Fresh<CInputManager>();
    m_pLogin->SetController();
    KControllerBase* controller = CInputManager::Instance()->m_pController;
    ASSERT_EQ(controller, m_pLogin->m_pController);
    ValueScope<uint8_t> buttons(CInputManager::Instance()->m_byInputState, uint8_t(0x01));
    KPlayerBase* model = m_pLogin->m_pLoginModel[0];
    SClientPoint point;
    EXPECT_EQ(controller->OnMouseMove(&point, 10, 3), 1);
    EXPECT_EQ(model->m_Rot.yaw, -2560);

    m_pLogin->m_bFirstChoose = 1;
    controller->OnMouseMove(&point, 10, 0);
    EXPECT_EQ(model->m_Rot.yaw, -2560);
    m_pLogin->m_bFirstChoose = 0;
    m_pLogin->StartPause(0.5f);
    controller->OnMouseMove(&point, 10, 0);
    EXPECT_EQ(model->m_Rot.yaw, -2560);
    CFrameTimer::Instance()->m_dTotalTime = 100.5;  // the pause has run its length
    controller->OnMouseMove(&point, -1, 0);
    EXPECT_EQ(model->m_Rot.yaw, -2304);
    CInputManager::Instance()->m_byInputState = 0;
    controller->OnMouseMove(&point, 10, 0);
    EXPECT_EQ(model->m_Rot.yaw, -2304);
    CInputManager::Instance()->m_pController = nullptr;
}

TEST_F(LoginSceneTest, ASecondGenderChoiceWithinTheShortPauseDoesNothing) {
    Models();
    ValueScope<double> clock(CFrameTimer::Instance()->m_dTotalTime, 10.0);
    m_pLogin->ChooseGender(0, 1);
    EXPECT_TRUE(m_pLogin->m_bPause);
    EXPECT_DOUBLE_EQ(m_pLogin->m_dPauseTime, double(0.2f));
    EXPECT_DOUBLE_EQ(m_pLogin->m_dPauseStart, 10.0);
    CFrameTimer::Instance()->m_dTotalTime = 10.1;
    m_pLogin->ChooseGender(0, 1);
    EXPECT_DOUBLE_EQ(m_pLogin->m_dPauseStart, 10.0);
    CFrameTimer::Instance()->m_dTotalTime = 10.3;
    m_pLogin->ChooseGender(0, 1);
    EXPECT_DOUBLE_EQ(m_pLogin->m_dPauseStart, 10.3);
}

// The sample tree's table reads without a refusal, and every script it
// names is in the sample script list.
TEST_F(LoginSceneTest, TheSampleTableReadsWholeAndNamesScriptsOfTheScriptList) {
    auto source = [](const char* relative) {
        std::ifstream in(KorvansSourceDir() / "data" / relative, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    };
    ScratchGameTree tree("loginscene-sample");
    ASSERT_TRUE(GameTreeWriter::WriteFileBytes(tree.Path("RiriData/ClientSide1/LoginData.KDat"),
                                               GameTreeWriter::Utf16TextFromUtf8(source("RiriData/ClientSide1/LoginData.KDat"), true)));
    KLogCapture log;
    ASSERT_EQ(m_pLogin->LoadLoginData(), 0);
    EXPECT_EQ(log.CountAtLevel(LOG_ERROR), 0u) << log.Dump();
    const std::string scripts = source("RiriData/ClientSide1/ScriptList.sav");
    for (int race = 0; race < CLoginManager::kRaces; ++race)
        for (const KBasicString& name : m_pLogin->m_RaceScene[race].astrScript) {
            ASSERT_FALSE(name.IsEmpty()) << race;
            const std::string narrow(name.View().begin(), name.View().end());
            EXPECT_NE(scripts.find("BEGIN_SCRIPT " + narrow + "\n"), std::string::npos) << narrow;
        }
    // Every camera setup looks somewhere (eye and target differ).
    for (int race = 0; race < CLoginManager::kRaces; ++race)
        for (const SLoginCameraSetup& setup : m_pLogin->m_RaceCamera[race])
            EXPECT_GT((setup.vTarget - setup.vEye).LengthSquared(), 1.0f) << race;
}

TEST_F(LoginSceneTest, CreationDressItemsFollowTheRace) {
    EXPECT_EQ(CLoginManager::CreationDressItem(0, 0), 30851u);
    EXPECT_EQ(CLoginManager::CreationDressItem(0, 1), 35851u);
    EXPECT_EQ(CLoginManager::CreationDressItem(3, 0), 33851u);
    EXPECT_EQ(CLoginManager::CreationDressItem(4, 1), 39851u);
}

// A character whose type byte is not a player type shows the default look
// with a line, and a row past the list changes nothing.
// Choosing a character shows the current model with its greeting script;
// one waiting for its deletion stands grey ("Monochrome") with the waiting
// script of its character type's parity; no choice hides the model and
// clears the screen effects.
TEST_F(LoginSceneTest, ChoosingACharacterGreetsOrGreysTheModel) {
    Models();
    EngineTestRenderer renderer;
    SLoginPlayerInfo hero;
    hero.byCharType = 2;
    SLoginPlayerInfo leaving = hero;
    leaving.byWaitDelete = 1;
    SLoginPlayerInfo leavingOdd = leaving;
    leavingOdd.byCharType = 3;
    m_pLogin->m_vecPlayerList.PushBack(hero);
    m_pLogin->m_vecPlayerList.PushBack(leaving);
    m_pLogin->m_vecPlayerList.PushBack(leavingOdd);
    KPlayerBase* model = m_pLogin->m_pLoginModel[0];
    model->SetHide(1);
    m_pLogin->SetSelectChar(0);
    EXPECT_EQ(model->m_bHide, 0);
    EXPECT_EQ(model->m_bRenderFlag, 1);
    EXPECT_EQ(model->m_strScriptName, KBasicString(u"ChooseHello"));
    EXPECT_EQ(renderer.Count("ClearAppendEffect"), 1u);
    EXPECT_EQ(renderer.Count("AppendEffect"), 0u);
    renderer.ClearCalls();
    m_pLogin->SetSelectChar(1);
    EXPECT_EQ(model->m_strScriptName, KBasicString(u"WaitDelete1")) << "an even character type";
    EXPECT_EQ(renderer.Last("AppendEffect").text, u"Monochrome");
    EXPECT_EQ(renderer.Count("ClearAppendEffect"), 0u);
    m_pLogin->SetSelectChar(2);
    EXPECT_EQ(model->m_strScriptName, KBasicString(u"WaitDelete")) << "an odd character type";
    renderer.ClearCalls();
    m_pLogin->SetSelectChar(CLoginManager::kNoSelection);
    EXPECT_EQ(model->m_bHide, 1);
    EXPECT_EQ(model->m_bRenderFlag, 0);
    EXPECT_EQ(renderer.Count("ClearAppendEffect"), 1u);
}

// Dressing a creation model gives it the type of the race and gender and
// binds its animation afresh to the new meshes.
TEST_F(LoginSceneTest, DressingACreationModelTakesTheTypeAndBindsTheAnimationAfresh) {
    Models();
    KPlayerBase* model = m_pLogin->m_pLoginModel[0];
    model->m_bAnimationRestored = 1;
    m_pLogin->SetLoginModelLook(1, 0, 1, 0, 0);
    EXPECT_EQ(m_pLogin->m_nCurModel, 0);
    EXPECT_EQ(model->GetCharacterType(), 3) << "race 1, gender 0";
    EXPECT_EQ(model->m_bAnimationRestored, 0);
}

// The choice model shows the character's deity-key aura (record bytes 12,
// 13 and 14) and keeps no item of the character shown before it.
TEST_F(LoginSceneTest, TheChoiceModelTakesTheAuraAndNoItemOfTheCharacterBefore) {
    Models();
    SLoginPlayerInfo hero;
    hero.byCharType = 2;
    hero.abyDeityKey[0] = 3;
    hero.abyDeityKey[1] = 30;
    hero.abyDeityKey[2] = 4;
    m_pLogin->m_vecPlayerList.PushBack(hero);
    KPlayerBase* model = m_pLogin->m_pLoginModel[0];
    model->CreateUnfixDBData_NonLogin();  // the doll places a spawned pawn has
    ASSERT_GT(model->EquipState().m_vecDollEquip.Count(), 3);
    model->EquipState().m_vecDollEquip[3]->SetItemID(777);
    model->m_bAnimationRestored = 1;
    m_pLogin->SetLoginModelLook(0);
    EXPECT_EQ(model->m_bAnimationRestored, 0) << "the new meshes bind the animation afresh";
    EXPECT_EQ(model->EquipState().m_vecDollEquip[3]->GetItemID(), 0u) << "a place the record does not fill";
    EXPECT_TRUE(model->DeityState().m_bHasDeityKeyEffect);
    EXPECT_EQ(model->DeityState().m_abyDeityKeyEffect[0], 30) << "level";
    EXPECT_EQ(model->DeityState().m_abyDeityKeyEffect[1], 4) << "composed keys";
    EXPECT_EQ(model->DeityState().m_abyDeityKeyEffect[2], 3) << "key";
}

// The camera path flies on the account and the world screens; the choice
// stops it, and going back to the worlds starts it again from its beginning.
TEST_F(LoginSceneTest, TheCameraPathFliesOnTheAccountAndWorldScreensAgain) {
    KLevel* level = static_cast<KLevel*>(KObject::CreateObject(KRUNTIME_CLASS(KLevel)));
    ActiveLevelScope active(level);
    auto* path = static_cast<KScenePath*>(KObject::CreateObject(KRUNTIME_CLASS(KScenePath)));
    path->SetActorName(KBasicString(u"KScenePath0"));
    level->m_vecpKActor[level->m_nActiveActorList].PushBack(path);
    UI().Layouts({{13, 0, 18, 0, 0, 0, 0, 0, 40, 0}});
    ASSERT_NE(UI().Manager()->CreateKDialog(u"KOrvanSelectVWDlg", 0, 0, 100, 100, 2, 1, 1), nullptr);
    m_pLogin->OnEnterIDPwd();
    EXPECT_EQ(path->m_bRunning, 1);
    EXPECT_EQ(m_pLogin->m_bPathPlaying, 1);
    m_pLogin->StopPath();
    EXPECT_EQ(path->m_bRunning, 0);
    path->m_bFinished = 1;
    m_pLogin->OnEnterVWorld();
    EXPECT_EQ(path->m_bRunning, 1);
    EXPECT_EQ(path->m_bFinished, 0);
    EXPECT_EQ(m_pLogin->m_bPathPlaying, 1);
    level->m_vecpKActor[level->m_nActiveActorList].Resize(0);
    path->Destroy();
    level->Destroy();
}

// Leaving the choice hides both models and clears the screen's effects;
// entering the creation shows both; leaving it takes their scripts and
// hides them.
TEST_F(LoginSceneTest, TheModelsFollowTheChoiceAndTheCreationScreens) {
    Models();
    EngineTestRenderer renderer;
    KViewport view;
    ValueScope<KViewport*> active(g_pActiveViewport, &view);
    for (KPlayerBase* model : m_pLogin->m_pLoginModel) {
        model->SetHide(0);
        model->m_bRenderFlag = 1;
    }
    m_pLogin->OnExitChosChar();
    for (KPlayerBase* model : m_pLogin->m_pLoginModel) {
        EXPECT_EQ(model->m_bHide, 1);
        EXPECT_EQ(model->m_bRenderFlag, 0);
    }
    EXPECT_EQ(renderer.Count("ClearAppendEffect"), 1u);
    // The creation shows both models and starts the chosen race's scripts.
    m_pLogin->m_RaceScene[0].astrScript[1] = KBasicString(u"RaceFirst");
    m_pLogin->m_RaceScene[0].astrScript[4] = KBasicString(u"RaceSecond");
    m_pLogin->OnEnterCreateChar();
    for (KPlayerBase* model : m_pLogin->m_pLoginModel) {
        EXPECT_EQ(model->m_bHide, 0);
        EXPECT_EQ(model->m_bRenderFlag, 1);
    }
    EXPECT_EQ(m_pLogin->m_pLoginModel[0]->m_strScriptName, KBasicString(u"RaceFirst"));
    EXPECT_EQ(m_pLogin->m_pLoginModel[1]->m_strScriptName, KBasicString(u"RaceSecond"));
    // Back on the choice no model speaks; the board fades out and the
    // current model stands on the choice place under the choice camera.
    for (KPlayerBase* model : m_pLogin->m_pLoginModel) {
        if (!model->GetHeadInfo()) model->SetHeadInfo(new CHeadInfo(model));
        model->GetHeadInfo()->m_fBubbleTime = 4.0f;
    }
    m_pLogin->m_RaceScene[0].aPos[2] = KVector3(11.0f, 12.0f, 13.0f);
    m_pLogin->m_RaceCamera[0][6] = SLoginCameraSetup{KVector3(0.0f, 0.0f, 0.0f), KVector3(30.0f, 40.0f, 0.0f)};
    m_pLogin->m_pCurLoginState = CLoginChosChar::Instance();
    CTransitionManager::Instance();
    m_pLogin->OnEnterChosChar();
    m_pLogin->m_pCurLoginState = nullptr;
    for (KPlayerBase* model : m_pLogin->m_pLoginModel) EXPECT_FLOAT_EQ(model->GetHeadInfo()->m_fBubbleTime, 0.0f);
    KBoardTransition* board = CTransitionManager::Instance()->GetDefaultBoardTransition(0, 0);
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(board->m_nOutType, KBoardTransition::BOARD_EFFECT_IMMEDIATE);  // a fade of no time
    EXPECT_FLOAT_EQ(m_pLogin->m_pLoginModel[0]->m_Pos.x, 11.0f);
    EXPECT_FLOAT_EQ(view.m_vLookAt.x, 30.0f);
    EXPECT_FLOAT_EQ(view.m_vLookAt.y, 40.0f);
    for (KPlayerBase* model : m_pLogin->m_pLoginModel) model->m_strScriptName = KBasicString(u"S1");
    m_pLogin->OnExitCreateChar();
    for (KPlayerBase* model : m_pLogin->m_pLoginModel) {
        EXPECT_EQ(model->m_bHide, 1);
        EXPECT_EQ(model->m_bRenderFlag, 0);
        EXPECT_TRUE(model->m_strScriptName.IsEmpty());
    }
}

TEST_F(LoginSceneTest, ABadCharacterTypeShowsTheDefaultLookWithALine) {
    Models();
    SLoginPlayerInfo player;
    player.byCharType = 12;
    m_pLogin->m_vecPlayerList.PushBack(player);
    KLogCapture log;
    m_pLogin->SetLoginModelLook(0);
    EXPECT_TRUE(log.Contains(u"type 12")) << log.Dump();
    EXPECT_EQ(m_pLogin->m_pLoginModel[0]->GetCharacterType(), 0);
    m_pLogin->SetLoginModelLook(3);
    EXPECT_TRUE(log.Contains(u"character 3 of 1")) << log.Dump();
}

// Without the current model the camera stays where it is and a line says
// why; with it, the same call moves the camera to the model's setup.
TEST_F(LoginSceneTest, TheModelCameraStaysWithoutTheCurrentModel) {
    KViewport view;
    ValueScope<KViewport*> active(g_pActiveViewport, &view);
    m_pLogin->m_RaceCamera[1][4] = SLoginCameraSetup{KVector3(0.0f, 0.0f, 0.0f), KVector3(30.0f, 40.0f, 0.0f)};
    view.m_vLookAt = KVector3(7.0f, 8.0f, 9.0f);
    KLogCapture log;
    m_pLogin->DirectSetLoginModelCamera(1);
    EXPECT_FLOAT_EQ(view.m_vLookAt.x, 7.0f);
    EXPECT_TRUE(log.Contains(u"CLoginManager::SetLoginModelCamera error!")) << log.Dump();
    KVector3 target(1.0f, 2.0f, 3.0f);
    KRotation rotation;
    float distance = 5.0f;
    EXPECT_EQ(m_pLogin->GetLoginModelCamera(1, target, rotation, distance), -1);
    EXPECT_FLOAT_EQ(target.x, 1.0f);
    EXPECT_FLOAT_EQ(distance, 5.0f);
    Models();
    m_pLogin->DirectSetLoginModelCamera(1);
    EXPECT_FLOAT_EQ(view.m_vLookAt.x, 30.0f);
}

}  // namespace
