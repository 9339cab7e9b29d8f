// The login scene of the login manager: LoginData.KDat, the two preview
// models, their looks, the cameras, the camera path, the race and gender
// choice and the scene's controller.
#include <cmath>
#include <cstdlib>
#include <string>

#include "core/FrameTimer.h"
#include "core/KException.h"
#include "core/KMath.h"
#include "core/LogManager.h"
#include "engine/KGamePlayEngine.h"
#include "base/SysFunctionManager.h"
#include "files/FileIO.h"
#include "input/InputManager.h"
#include "items/ItemManager.h"
#include "login/KOrvanCreateCharDlg.h"
#include "login/LoginManager.h"
#include "pawn/KPlayerBase.h"
#include "render/KBoardTransition.h"
#include "render/TransitionManager.h"
#include "scene/KLevel.h"
#include "scene/KScenePath.h"
#include "scene/KViewport.h"
#include "scene/KWeatherController.h"
#include "ui/KWindowManager.h"

namespace {

// Besides a lookup result that is not negative, attr must have been filled in. The look methods
// ask this before they hand an item to AttachEquip.
bool SceneItemKnown(uint32_t item) {
    const SITEMATTR* attr = nullptr;
    return CItemManager::Exists() && CItemManager::Instance()->GetItemData(item, attr) >= 0 && attr;
}

template <class... A>
void SceneLog(int level, const char16_t* format, const A&... args) {
    CLogManager::Instance()->LogMessage(level, kLogCategory, format, args...);
}

// The global active level wins and the engine's level is the fallback. The result can be null, so
// callers test it before use.
KLevel* SceneLevel() {
    if (g_pActiveLevel) return g_pActiveLevel;
    KGamePlayEngine* engine = GetGamePlayEngine();
    return engine ? engine->GetActiveKLevel() : nullptr;
}

KOrvanCreateCharDlg* SceneCreateDialog() {
    if (!KWindowManager::Exists()) return nullptr;
    return KWindowManager::Instance()->FindDialog<KOrvanCreateCharDlg>(KOrvanCreateCharDlg::kKind);
}

double SceneNow() { return CFrameTimer::Instance()->m_dTotalTime; }

// The numbers of a space-separated list (at most 16 are read).
int SceneNumbers(const KBasicString& text, float* out, int limit) {
    // count runs on past limit, so a caller with a small buffer still learns how many words there
    // were: "1 2 3" with limit 1 stores 1 and returns 3.
    int count = 0;
    std::string token;
    auto flush = [&]() {
        if (token.empty()) return;
        if (count < limit) out[count] = std::strtof(token.c_str(), nullptr);
        ++count;
        token.clear();
    };
    for (char16_t unit : text.View()) {
        if (unit == u' ' || unit == u'\t' || unit == u'\r' || unit == u'\n') {
            flush();
            // Sixteen is a hard stop. The word just flushed was the last one taken, and the rest
            // of the text is ignored.
            if (count >= 16) break;
        } else {
            // strtof needs narrow text. A unit outside ASCII becomes '?', where the number ends,
            // and a word with no number at its start counts as 0.
            token.push_back(unit < 0x80 ? char(unit) : '?');
        }
    }
    // The last word usually has no separator behind it, so it is still in token when the loop
    // ends.
    if (count < 16) flush();
    return count;
}

// The words of a space-separated list.
int SceneWords(const KBasicString& text, KBasicString* out, int limit) {
    // Tab is not a separator here, unlike in SceneNumbers. Words beyond limit are counted but not
    // stored, and with too few words the remaining entries of out keep their values.
    int count = 0;
    std::u16string word;
    auto flush = [&]() {
        if (word.empty()) return;
        if (count < limit) out[count] = KBasicString(word.c_str());
        ++count;
        word.clear();
    };
    for (char16_t unit : text.View()) {
        if (unit == u' ' || unit == u'\r' || unit == u'\n')
            flush();
        else
            word.push_back(unit);
    }
    flush();
    return count;
}

// Six numbers, eye first and then target, with the sign of both y values turned: "10 20 30 0 5 0"
// gives eye (10, -20, 30) and target (0, -5, 0). With fewer than six, out is left alone.
bool SceneCamera(const KBasicString& text, SLoginCameraSetup& out) {
    float v[16] = {};
    if (SceneNumbers(text, v, 16) < 6) return false;
    out.vEye = KVector3(v[0], -v[1], v[2]);
    out.vTarget = KVector3(v[3], -v[4], v[5]);
    return true;
}

bool BlankLine(const char16_t* line) {
    for (const char16_t* p = line; *p; ++p)
        if (*p != u' ' && *p != u'\t' && *p != u'\r' && *p != u'\n') return false;
    return true;
}

}  // namespace

// ---- the table ------------------------------------------------------------------------------------

int CLoginManager::ReadLoginDataRow(const KBasicString& line, int32_t lineNumber, int32_t& previousRace) {
    // Returns 1 for a row taken over and 0 for a refused one. Everything is parsed into locals
    // first, and previousRace moves on only with an accepted row, so a refused row leaves no trace
    // in the scene tables.
    K_GUARD_BEGIN
    KBasicString columns[kLoginDataColumns];
    const int count = KParseWideStringToToken(line.c_str(), columns, u'\t', kLoginDataColumns);
    if (count < kLoginDataColumns) {
        SceneLog(LOG_ERROR, u"CLoginManager::LoadLoginData line %d: Field Count=%d, Max=%d: the row is refused\n",
                 lineNumber, count, int32_t(kLoginDataColumns));
        return 0;
    }
    float raceValue[1] = {};
    // An empty first column leaves -1 here, which the range test below then refuses.
    int32_t race = -1;
    if (SceneNumbers(columns[0], raceValue, 1) >= 1) race = TruncToInt32(raceValue[0]);
    // Race numbers must rise strictly, though gaps are allowed: after race 1, a row for race 3 is
    // accepted, while a second row for 1 or a later one for 0 is refused.
    if (race < 0 || race <= previousRace) {
        SceneLog(LOG_ERROR, u"CLoginManager::LoadLoginData line %d: race %d does not follow race %d: the row is "
                            u"refused\n",
                 lineNumber, race, previousRace);
        return 0;
    }
    // A number past the last race marks a row that carries only the overview camera, in column 3.
    // Column 2 must also hold six values, but they are not kept. Since previousRace is raised
    // here, no row for a playable race can be accepted after this one.
    if (race >= kRaces) {
        float unused[16];
        SLoginCameraSetup overview;
        if (SceneNumbers(columns[2], unused, 16) < 6 || !SceneCamera(columns[3], overview)) {
            SceneLog(LOG_ERROR, u"CLoginManager::LoadLoginData line %d: fewer than six values: the row is refused\n",
                     lineNumber);
            return 0;
        }
        m_OverviewCamera = overview;
        previousRace = race;
        return 1;
    }
    SLoginRaceScene scene;
    // Model places start at column 2, each with a position (y sign turned as for the cameras)
    // followed by three rotation values that are cut to integers.
    for (int place = 0; place < SLoginRaceScene::kPlaces; ++place) {
        float v[16] = {};
        if (SceneNumbers(columns[2 + place], v, 16) < 6) {
            SceneLog(LOG_ERROR, u"CLoginManager::LoadLoginData line %d: model place %d has fewer than six values: "
                                u"the row is refused\n",
                     lineNumber, place);
            return 0;
        }
        scene.aPos[place] = KVector3(v[0], -v[1], v[2]);
        for (int r = 0; r < 3; ++r) scene.aRot[place][r] = TruncToInt32(v[3 + r]);
    }
    // The word count is not checked: a row with fewer scripts is still accepted, and the missing
    // entries stay as scene was constructed.
    SceneWords(columns[5], scene.astrScript, SLoginRaceScene::kScripts);
    float unused[16];
    SLoginCameraSetup overview;
    SLoginCameraSetup cameras[kCameraSetups];
    // Column 6 is only checked for six values, while column 7 is the overview camera. The race's
    // own setups start at column 8, and the loop ends at the first bad one.
    bool ok = SceneNumbers(columns[6], unused, 16) >= 6 && SceneCamera(columns[7], overview);
    for (int c = 0; ok && c < kCameraSetups; ++c) ok = SceneCamera(columns[8 + c], cameras[c]);
    if (!ok) {
        SceneLog(LOG_ERROR, u"CLoginManager::LoadLoginData line %d: a camera has fewer than six values: the row is "
                            u"refused\n",
                 lineNumber);
        return 0;
    }
    // From here on nothing can fail. m_OverviewCamera is shared by all races, so the last accepted
    // row decides it.
    m_RaceScene[race] = scene;
    m_OverviewCamera = overview;
    for (int c = 0; c < kCameraSetups; ++c) m_RaceCamera[race][c] = cameras[c];
    previousRace = race;
    return 1;
    K_GUARD_END(u"CLoginManager::ReadLoginDataRow")
}

// Returns -1 only when the table cannot be opened. Refused rows do not change the result 0; they
// show up in the log.
int CLoginManager::LoadLoginData() {
    K_GUARD_BEGIN
    CU16TableReader reader(2048);
    if (reader.Open(kLoginDataPath) != 0) {
        SceneLog(LOG_ERROR, u"CLoginManager::LoadLoginData cannot open %s\n", kLoginDataPath);
        return -1;
    }
    // Starting at -1 lets race 0 be the first accepted row.
    int32_t previousRace = -1;
    for (;;) {
        const int read = reader.ReadLineSkippingLong(true);
        if (read != 0) break;
        // Blank lines (an empty last line, a line of spaces) are passed over.
        if (BlankLine(reader.Line())) continue;
        // The result is ignored on purpose of the loop: a refused row has already been logged, and
        // the next line is judged against the same previousRace.
        ReadLoginDataRow(KBasicString(reader.Line()), reader.LineNumber(), previousRace);
    }
    reader.Close();
    return 0;
    K_GUARD_END(u"CLoginManager::LoadLoginData")
}

// ---- the models -----------------------------------------------------------------------------------

void CLoginManager::InitLoginModel() {
    // Only empty slots are filled, so a repeated call keeps the models that already exist and
    // retries those whose spawn failed.
    K_GUARD_BEGIN
    KLevel* level = SceneLevel();
    if (!level) return;
    for (KPlayerBase*& slot : m_pLoginModel) {
        if (slot) continue;
        KActor* actor = level->SpawnKActor(KRUNTIME_CLASS(KPlayerBase), KVector3(), KRotation{}, 1, 1, 0);
        auto* model = dynamic_cast<KPlayerBase*>(actor);
        if (!model) {
            // An actor of the wrong type would otherwise stay in the level with nothing here
            // pointing to it.
            if (actor) level->DestroyKActor(actor);
            SceneLog(LOG_ERROR, u"CLoginManager::InitLoginModel the level spawned no player model\n");
            continue;
        }
        model->SetCharacterType(1);
        model->InitMeshData();
        model->DirectQueryResource();
        model->m_bRenderFlag = 0;
        // The model stays hidden until one of the SetLoginModelLook overloads dresses and shows
        // it.
        model->SetHide(1);
        slot = model;
    }
    K_GUARD_END(u"CLoginManager::InitLoginModel")
}

// The slots are emptied even when no level is found, so no stale pointer is left and
// InitLoginModel can spawn new models later.
void CLoginManager::DestroyLoginModel() {
    K_GUARD_BEGIN
    KLevel* level = SceneLevel();
    for (KPlayerBase*& slot : m_pLoginModel) {
        if (slot && level) level->DestroyKActor(slot);
        slot = nullptr;
    }
    K_GUARD_END(u"CLoginManager::DestroyLoginModel")
}

// States are compared by the address of their single instance. With no current state, both this
// test and InChosCharState are false.
bool CLoginManager::InCreateState() const {
    K_GUARD_BEGIN
    return m_pCurLoginState && m_pCurLoginState == static_cast<CLoginState*>(CLoginCreateChar::Instance());
    K_GUARD_END(u"CLoginManager::InCreateState")
}

bool CLoginManager::InChosCharState() const {
    K_GUARD_BEGIN
    return m_pCurLoginState && m_pCurLoginState == static_cast<CLoginState*>(CLoginChosChar::Instance());
    K_GUARD_END(u"CLoginManager::InChosCharState")
}

// The low bit of gender is the slot index, so gender 1 selects m_pLoginModel[1]. A race outside
// the table leaves the selection as it was.
void CLoginManager::SetLoginCurrentModel(int32_t race, int32_t gender) {
    K_GUARD_BEGIN
    m_nCurModel &= 1;
    if (!m_pLoginModel[m_nCurModel]) {
        SceneLog(LOG_ERROR, u"CLoginManager::SetLoginCurrentModel without a model\n");
        return;
    }
    if (race >= 0 && race < kRaces) m_nCurModel = gender & 1;
    K_GUARD_END(u"CLoginManager::SetLoginCurrentModel")
}

void CLoginManager::SetLoginModelPos(int32_t race) {
    K_GUARD_BEGIN
    m_nCurModel &= 1;
    KPlayerBase* model = m_pLoginModel[m_nCurModel];
    if (!model || race < 0 || race >= kRaces) {
        SceneLog(LOG_ERROR, u"CLoginManager::SetLoginModelPos error! race %d\n", race);
        return;
    }
    // Character choice has a place of its own, 2. Elsewhere the slot index doubles as the place,
    // so the two models can stand side by side at places 0 and 1.
    const int place = InChosCharState() ? 2 : m_nCurModel;
    const SLoginRaceScene& scene = m_RaceScene[race];
    if (KLevel* level = SceneLevel())
        level->MoveKActorPos(model, scene.aPos[place]);
    else
        model->m_Pos = scene.aPos[place];
    model->SetRotation(KRotation{scene.aRot[place][0], scene.aRot[place][1], scene.aRot[place][2]});
    K_GUARD_END(u"CLoginManager::SetLoginModelPos")
}

// Look for character creation, chosen by race and gender. dress rebuilds meshes and clothing;
// after that the camera either fades in, blends within the same race or cuts to a new race.
void CLoginManager::SetLoginModelLook(int32_t race, int32_t gender, int32_t dress, int32_t fade,
                                      int32_t fadeArgument) {
    K_GUARD_BEGIN
    m_nCurModel &= 1;
    if (!m_pLoginModel[m_nCurModel]) {
        SceneLog(LOG_ERROR, u"CLoginManager::SetLoginModelLook without a model\n");
        return;
    }
    if (race < 0 || race >= kRaces) {
        // kRaces is no valid race, so the camera lookup answers with the overview camera. The
        // models themselves are not touched.
        DirectSetLoginModelCamera(kRaces);
        return;
    }
    m_nCurModel = gender & 1;
    KPlayerBase* model = m_pLoginModel[m_nCurModel];
    if (!model) {
        SceneLog(LOG_ERROR, u"CLoginManager::SetLoginModelLook without model %d\n", m_nCurModel);
        return;
    }
    // Read before the dressing step gives the model a new type, so that the comparison further
    // down is with the race shown until now.
    const int32_t previousRace = model->GetRace();
    if (dress) {
        // Two types per race, with the odd one for gender 0: race 2 gives type 5 for gender 0 and
        // type 4 for gender 1. Halving the type gives the race back, which the other overload
        // relies on.
        model->SetCharacterType(uint8_t(race * 2 + (gender == 0 ? 1 : 0)));
        model->InitMeshData();
        SetLoginModelPos(race);
        for (int piece = 0; piece < 2; ++piece) {
            const uint32_t item = CreationDressItem(race, piece);
            // An unknown item costs only its own piece; the other piece is still attached.
            if (!SceneItemKnown(item)) {
                SceneLog(LOG_ERROR, u"CLoginManager::SetLoginModelLook dress item %d is not in the item table\n",
                         int32_t(item));
                continue;
            }
            model->AttachEquip(item, 17);
        }
        // The new meshes bind the animation afresh (bones of the dress).
        model->m_bAnimationRestored = 0;
        model->DirectQueryResource();
        model->GetCurrentKeyFrame(0);
        for (KActor* attachment : model->m_apAttachment)
            if (attachment) attachment->DirectQueryResource();
    }
    model->SetHide(0);
    if (fade) {
        SetLoginModelPos(race);
        FadeInLoginModel(race, fadeArgument);
        return;
    }
    // Same race, so at most the gender changed: the current zoom value is passed back in and the
    // camera blends to the setup of the now selected slot. ZoomLoginModel does this only in the
    // create state.
    if (race == previousRace) {
        ZoomLoginModel(m_bZoomIn);
        return;
    }
    // A different race stands at another place, so the model is moved first and the camera then
    // jumps there without a blend.
    SetLoginModelPos(race);
    DirectSetLoginModelCamera(race);
    K_GUARD_END(u"CLoginManager::SetLoginModelLook")
}

// Look for a character from the player list. It uses the slot that is already current, whatever
// the character's type, and hides the other slot.
void CLoginManager::SetLoginModelLook(int32_t playerIndex) {
    K_GUARD_BEGIN
    m_nCurModel &= 1;
    KPlayerBase* model = m_pLoginModel[m_nCurModel];
    if (!model || playerIndex < 0 || playerIndex >= m_vecPlayerList.Count()) {
        SceneLog(LOG_ERROR, u"CLoginManager::SetLoginModelLook no model or character %d of %d\n", playerIndex,
                 m_vecPlayerList.Count());
        return;
    }
    // Must be set before FadeInLoginModel, because GetLoginCameraSetupIndex reads it to pick the
    // camera for this character's type.
    m_nLookCharIndex = playerIndex;
    // No item of the character shown before stays in the model's places.
    model->ClearRegionItemID_Client();
    SLoginPlayerInfo& player = m_vecPlayerList[playerIndex];
    // A character type outside the ten player types shows the default look.
    if (player.byCharType > 9) {
        SceneLog(LOG_ERROR, u"CLoginManager::SetLoginModelLook character %d has type %d: the default look is "
                            u"shown\n",
                 playerIndex, int32_t(player.byCharType));
        // Both models are hidden and kRaces selects the overview camera, so the scene is shown
        // without a character.
        for (KPlayerBase* other : m_pLoginModel)
            if (other) other->SetHide(1);
        FadeInLoginModel(kRaces, 1);
        return;
    }
    for (KPlayerBase* other : m_pLoginModel)
        if (other && other != model) other->SetHide(1);
    model->SetCharacterType(player.byCharType);
    model->InitMeshData();
    model->SetupFace(player.dwFaceID);
    model->SetupHair(player.dwHairID);
    // The low byte is fixed at 0xFF and the three colour bytes sit above it: 0x10, 0x20, 0x30
    // become 0x302010FF. GetLoginModelHairColor skips the first byte for the same reason.
    const uint32_t colour = 0xFFu | uint32_t(player.abyHairColor[0]) << 8 | uint32_t(player.abyHairColor[1]) << 16 |
                            uint32_t(player.abyHairColor[2]) << 24;
    model->SetHairColor(colour);
    // The ten types map to races 0 to 4, for example 8 and 9 both to race 4.
    const int32_t race = player.byCharType / 2;
    SetLoginModelPos(race);
    FadeInLoginModel(race, 1);
    // Pairs a doll place with the offset that HeadAt takes to find that item in the player record.
    // The order is that of the table, not of the place numbers.
    static constexpr struct {
        int32_t place;
        int32_t offset;
    } kDoll[] = {{0, 112}, {1, 128}, {2, 144}, {4, 80}, {7, 96}, {8, 160}, {6, 176}, {12, 192}, {9, 208}, {10, 224}};
    bool dollRefused = false;
    for (const auto& entry : kDoll) {
        const SLoginItemHead* head = player.HeadAt(entry.offset);
        // A place without a head is passed over. The first place the model refuses ends the loop
        // and also skips all the attaching below, but the rest of the look is still completed.
        if (head && model->SetDollEquip(entry.place, head->abyData, 0) != 0) {
            dollRefused = true;
            break;
        }
    }
    if (!dollRefused) {
        // The same offsets as above without the last two, 208 and 224, whose places 9 and 10 get
        // no attached mesh here. Offset 160 is the one entry with argument 8 instead of 17.
        static constexpr struct {
            int32_t offset;
            int32_t argument;
        } kAttach[] = {{112, 17}, {128, 17}, {144, 17}, {80, 17}, {96, 17}, {160, 8}, {176, 17}, {192, 17}};
        for (const auto& entry : kAttach) {
            const SLoginItemHead* head = player.HeadAt(entry.offset);
            const uint32_t item = head ? head->ItemID() : 0;
            // Item ID 0 stands for an empty place and is skipped without a log entry.
            if (!item) continue;
            if (!SceneItemKnown(item)) {
                SceneLog(LOG_ERROR, u"CLoginManager::SetLoginModelLook item %d of character %d is not in the item "
                                    u"table\n",
                         int32_t(item), playerIndex);
                continue;
            }
            model->AttachEquip(item, entry.argument);
        }
    }
    // Follows the attaching, so the hair is refreshed with the equipment already on the model.
    model->RefreshHairType(0, 0);
    model->SetMotion(105, 0.0, 0, 0.1f);
    for (KActor* attachment : model->m_apAttachment)
        if (attachment) attachment->DirectQueryResource();
    model->m_bAnimationRestored = 0;
    model->DirectQueryResource();
    model->GetCurrentKeyFrame(0);
    // Emitters left from the look shown before are erased first; then places 4, 9 and 10 get new
    // ones for this character's items.
    model->EraseAllEmitter(1);
    for (int32_t place : {4, 9, 10}) model->CreateDefenseItemEmitter(place, 1);
    model->RefreshMeshSectionEffectAttachment();
    // The character's deity-key aura (record bytes 12, 13 and 14).
    model->SetEffectForLogin(player.abyDeityKey[0], player.abyDeityKey[1], player.abyDeityKey[2]);
    model->SetMotion(105, 0.0, 0, 0.1f);
    // Lifts the hide set by InitLoginModel, or by an earlier look that used the other slot or the
    // default.
    model->SetHide(0);
    K_GUARD_END(u"CLoginManager::SetLoginModelLook")
}

// ---- cameras --------------------------------------------------------------------------------------

int32_t CLoginManager::GetLoginCameraSetupIndex(int32_t race) {
    // Chooses a camera setup from the state, the current slot and the zoom. A race outside the
    // table gives kCameraSetups, which GetLoginCameraSetup turns into the overview camera.
    K_GUARD_BEGIN
    if (race < 0 || race >= kRaces) return kCameraSetups;
    if (InChosCharState()) {
        // The list may have become shorter since the look was set, so the index falls back to the
        // selected character. That one can be out of range too, hence the second test; the type
        // then counts as even.
        if (m_nLookCharIndex >= m_vecPlayerList.Count()) m_nLookCharIndex = m_bySelChar;
        bool odd = false;
        if (m_nLookCharIndex >= 0 && m_nLookCharIndex < m_vecPlayerList.Count())
            odd = (m_vecPlayerList[m_nLookCharIndex].byCharType & 1) != 0;
        return odd ? 5 : 6;
    }
    // Until a first choice is made, setup 0 serves both models and the zoom has no influence.
    if (m_bFirstChoose) return 0;
    const int32_t model = m_nCurModel & 1;
    // Zoomed in, slots 0 and 1 use setups 1 and 2; zoomed out they use 4 and 3. The order is
    // reversed in the second pair.
    if (m_bZoomIn) return model == 0 ? 1 : 2;
    return model == 0 ? 4 : 3;
    K_GUARD_END(u"CLoginManager::GetLoginCameraSetupIndex")
}

const SLoginCameraSetup& CLoginManager::GetLoginCameraSetup(int32_t race) {
    K_GUARD_BEGIN
    const int32_t index = GetLoginCameraSetupIndex(race);
    // Tested before the array access, since a race outside the table would otherwise index
    // m_RaceCamera out of bounds.
    if (index >= kCameraSetups) return m_OverviewCamera;
    return m_RaceCamera[race][index];
    K_GUARD_END(u"CLoginManager::GetLoginCameraSetup")
}

// Turns the chosen setup into target, rotation and distance. On -1 the three outputs are not
// written, so callers must return without using them.
int CLoginManager::GetLoginModelCamera(int32_t race, KVector3& target, KRotation& rotation, float& distance) {
    K_GUARD_BEGIN
    m_nCurModel &= 1;
    // The camera looks at the current model: without one it stays where it is.
    if (!m_pLoginModel[m_nCurModel]) {
        SceneLog(LOG_ERROR, u"CLoginManager::SetLoginModelCamera error! model %d is missing: the camera stays\n",
                 m_nCurModel);
        return -1;
    }
    const SLoginCameraSetup& setup = GetLoginCameraSetup(race);
    target = setup.vTarget;
    // Points from eye to target, so its length is the viewing distance: eye (0, 0, 0) and target
    // (3, 4, 0) give 5. Callers get the eye back by going that distance from the target against
    // the rotation's X axis.
    const KVector3 direction = setup.vTarget - setup.vEye;
    rotation = direction.ToRotation();
    distance = std::sqrt(direction.LengthSquared());
    return 0;
    K_GUARD_END(u"CLoginManager::GetLoginModelCamera")
}

void CLoginManager::DirectSetLoginModelCamera(int32_t race) {
    K_GUARD_BEGIN
    KVector3 target;
    KRotation rotation;
    float distance = 0.0f;
    if (GetLoginModelCamera(race, target, rotation, distance) != 0 || !g_pActiveViewport) return;
    // A blend still in progress is ended first, so that it does not compete with the position set
    // next.
    g_pActiveViewport->StopMoveBlend();
    g_pActiveViewport->SetCamera(target, rotation, distance);
    K_GUARD_END(u"CLoginManager::DirectSetLoginModelCamera")
}

// The second parameter is unnamed and has no effect, so the fade argument passed by callers
// changes nothing. Without a transition manager the black board is left out, but the camera move
// still runs.
void CLoginManager::FadeInLoginModel(int32_t race, int32_t) {
    K_GUARD_BEGIN
    if (CTransitionManager::Exists())
        if (KBoardTransition* board = CTransitionManager::Instance()->GetDefaultBoardTransition(0, 0)) {
            board->SetMaterial(0, 0, KBasicString(u"SYS.BLK"));
            board->ShowOut(2.0f, 2, 1);
        }
    KVector3 target;
    KRotation rotation;
    float distance = 0.0f;
    if (GetLoginModelCamera(race, target, rotation, distance) != 0 || !g_pActiveViewport) return;
    g_pActiveViewport->StopMoveBlend();
    // The camera starts off its final pose, turned by 1024 in pitch and -2400 in yaw with the
    // target 12 higher, and the blend below brings it to the real setup.
    const KRotation raised{rotation.roll, rotation.pitch + 1024, rotation.yaw - 2400};
    g_pActiveViewport->SetCamera(KVector3(target.x, target.y, target.z + 12.0f), raised, distance);
    // SetCamera works from the target, whereas MoveBlend is given the eye, so the eye has to be
    // worked out here.
    const KVector3 eye = target - rotation.GetXAxis() * distance;
    g_pActiveViewport->MoveBlend(eye, rotation, 2.5f);
    K_GUARD_END(u"CLoginManager::FadeInLoginModel")
}

// Has an effect only in the create state and with a current model; otherwise even m_bZoomIn stays
// unchanged, so callers such as the mouse wheel need no test of their own.
void CLoginManager::ZoomLoginModel(int32_t zoomIn) {
    K_GUARD_BEGIN
    KPlayerBase* model = m_pLoginModel[m_nCurModel & 1];
    if (!model || !InCreateState()) return;
    const int32_t before = m_bZoomIn;
    // Must precede GetLoginModelCamera, whose setup index depends on m_bZoomIn. The old value is
    // kept in before to choose the blend.
    m_bZoomIn = zoomIn;
    KVector3 target;
    KRotation rotation;
    float distance = 0.0f;
    if (GetLoginModelCamera(model->GetRace(), target, rotation, distance) != 0) return;
    const KVector3 eye = target - rotation.GetXAxis() * distance;
    float blend = 0.05f;
    if (!m_bFirstChoose) {
        // Staying zoomed out means the camera only swings between the two models, with blend value
        // 3. If the view is or was zoomed in, 0.8 is used and the dialog is told, which can stop
        // the move with a nonzero result. Before the first choice the value remains 0.05.
        if (!zoomIn && !before) {
            blend = 3.0f;
        } else {
            KOrvanCreateCharDlg* dialog = SceneCreateDialog();
            if (dialog && dialog->SetZoomPicState(zoomIn) != 0) return;
            blend = 0.8f;
        }
    }
    if (g_pActiveViewport) g_pActiveViewport->MoveBlend(eye, rotation, blend);
    K_GUARD_END(u"CLoginManager::ZoomLoginModel")
}

void CLoginManager::ToggleZoom() { K_GUARD_BEGIN ZoomLoginModel(m_bZoomIn ? 0 : 1);  K_GUARD_END(u"CLoginManager::ToggleZoom") }

void CLoginManager::RotateLoginModel(int32_t step) {
    K_GUARD_BEGIN
    KPlayerBase* model = m_pLoginModel[m_nCurModel & 1];
    if (!model || step == 0) return;
    KRotation rotation = model->m_Rot;
    // Each step is 256 rotation units. OnMouseMove passes -dx, so moving the mouse 4 to the right
    // changes yaw by -1024.
    rotation.yaw += step * 256;
    model->SetRotation(rotation);
    K_GUARD_END(u"CLoginManager::RotateLoginModel")
}

// ---- race and gender ------------------------------------------------------------------------------

void CLoginManager::ChooseRace() {
    K_GUARD_BEGIN
    KOrvanCreateCharDlg* dialog = SceneCreateDialog();
    // The key holds the race in its ones digit and the gender in its tens: 13 is race 3 in the
    // second group. Without a dialog it is 0, which means race 0.
    const int32_t key = dialog && dialog->m_pSettingDlg ? dialog->m_pSettingDlg->GetRaceGenderKey() : 0;
    const int32_t race = key % 10;
    if (race >= 0 && race < kRaces) {
        const SLoginRaceScene& scene = m_RaceScene[race];
        // Both models get a script of the new race, entry 1 for slot 0 and entry 4 for slot 1,
        // whichever of them is current.
        if (KPlayerBase* model = m_pLoginModel[0]) {
            model->SetScript(scene.astrScript[1]);
            model->EnableScript(1, 0);
        }
        if (KPlayerBase* model = m_pLoginModel[1]) {
            model->SetScript(scene.astrScript[4]);
            model->EnableScript(1, 0);
        }
    }
    KLevel* level = SceneLevel();
    // Weather time slots for races start at 1, so race 0 copies slot 1.
    if (level && level->m_pWeatherController) level->m_pWeatherController->CopyFlowToStaticTimeSlot(race + 1);
    K_GUARD_END(u"CLoginManager::ChooseRace")
}

// Starts the scripts that go with a change of gender. keepOther leaves the model that is not
// current without a new script.
void CLoginManager::ChooseGender(int32_t keepOther, int32_t gender) {
    // A call during a running pause is dropped; the lines below then start a new pause of 0.2, so
    // quick repeated clicks do not restart the scripts.
    K_GUARD_BEGIN
    if (IsOnPauseTime()) return;
    m_dPauseTime = double(0.2f);
    m_bPause = 1;
    m_dPauseStart = SceneNow();
    m_nCurModel &= 1;
    KOrvanCreateCharDlg* dialog = SceneCreateDialog();
    KCharSettingDlg* setting = dialog ? dialog->m_pSettingDlg : nullptr;
    // Runs before the models and the key are read below, so these reflect the dialog's new choice.
    if (setting) setting->OnChooseGender(gender);
    KPlayerBase* current = m_pLoginModel[m_nCurModel];
    KPlayerBase* other = m_pLoginModel[m_nCurModel ^ 1];
    const int32_t key = setting ? setting->GetRaceGenderKey() : 0;
    int currentScript = -1, otherScript = -1;
    // Keys below kRaces play script 0 on the current model and 5 on the other; keys from 10 on
    // play 3 and 2. Key 12, for example, takes scripts 3 and 2 of race 2.
    if (key >= 0 && key < kRaces) {
        currentScript = 0;
        otherScript = 5;
    } else if (key >= 10 && key < 10 + kRaces) {
        currentScript = 3;
        otherScript = 2;
    } else {
        return;
    }
    const SLoginRaceScene& scene = m_RaceScene[key % 10];
    if (current) {
        current->SetScript(scene.astrScript[currentScript]);
        current->EnableScript(1, 0);
    }
    if (other && !keepOther) {
        other->SetScript(scene.astrScript[otherScript]);
        other->EnableScript(1, 0);
    }
    K_GUARD_END(u"CLoginManager::ChooseGender")
}

void CLoginManager::FirstChooseIsFalse() {
    K_GUARD_BEGIN
    m_bFirstChoose = 0;
    if (KOrvanCreateCharDlg* dialog = SceneCreateDialog()) {
        dialog->SetAllSettingDlgButtonState(0);
        dialog->RefreshEnableButton();
    }
    K_GUARD_END(u"CLoginManager::FirstChooseIsFalse")
}

// One bit per race, limited to the low five. Without the function manager or its options the mask
// is 0, so no race counts as released.
uint32_t CLoginManager::GetReleaseRaceMask() {
    K_GUARD_BEGIN
    if (!CSysFunctionManager::Exists()) return 0;
    const CFunctionOption* options = CSysFunctionManager::Instance()->m_pFunctionOption;
    return options ? uint32_t(options->GetValue(FO_RACEMASK)) & 0x1Fu : 0u;
    K_GUARD_END(u"CLoginManager::GetReleaseRaceMask")
}

// 0 is also the answer for an empty mask, so the result alone does not prove that race 0 is
// released. The three methods after this one behave the same way.
int32_t CLoginManager::GetFirstEnableCreateRace() {
    K_GUARD_BEGIN
    const uint32_t mask = GetReleaseRaceMask();
    for (int32_t r = 0; r < kRaces; ++r)
        if (mask & (1u << r)) return r;
    return 0;
    K_GUARD_END(u"CLoginManager::GetFirstEnableCreateRace")
}

int32_t CLoginManager::GetLastEnableCreateRace() {
    K_GUARD_BEGIN
    const uint32_t mask = GetReleaseRaceMask();
    for (int32_t r = kRaces - 1; r >= 0; --r)
        if (mask & (1u << r)) return r;
    return 0;
    K_GUARD_END(u"CLoginManager::GetLastEnableCreateRace")
}

// Searches upwards and wraps after the last race: with mask 0x09 (races 0 and 3), race 0 leads to
// 3. The starting race is tested last, so a single released race returns itself.
int32_t CLoginManager::GetNextEnableCreateRace(int32_t race) {
    K_GUARD_BEGIN
    const uint32_t mask = GetReleaseRaceMask();
    int32_t r = race;
    for (int step = 0; step < kRaces; ++step) {
        r = r >= kRaces - 1 ? 0 : r + 1;
        if (mask & (1u << r)) return r;
    }
    return 0;
    K_GUARD_END(u"CLoginManager::GetNextEnableCreateRace")
}

int32_t CLoginManager::GetPrevEnableCreateRace(int32_t race) {
    K_GUARD_BEGIN
    const uint32_t mask = GetReleaseRaceMask();
    int32_t r = race;
    for (int step = 0; step < kRaces; ++step) {
        // The same search downwards, where race 0 or less wraps to the last race.
        r = r <= 0 ? kRaces - 1 : r - 1;
        if (mask & (1u << r)) return r;
    }
    return 0;
    K_GUARD_END(u"CLoginManager::GetPrevEnableCreateRace")
}

void CLoginManager::GetLoginModelHairColor(uint8_t out[3]) {
    K_GUARD_BEGIN
    KPlayerBase* model = m_pLoginModel[m_nCurModel & 1];
    const uint8_t* colour = model ? model->GetHairColor() : nullptr;
    for (int i = 0; i < 3; ++i) out[i] = colour ? colour[i + 1] : 0;
    K_GUARD_END(u"CLoginManager::GetLoginModelHairColor")
}

// Copies only type, face, hair and hair colour; the other fields of m_CreateInfo keep their
// values.
void CLoginManager::SetNewCharAppearance(const SCreateGamePlayerInfo& look) {
    K_GUARD_BEGIN
    m_CreateInfo.byCharType = look.byCharType;
    m_CreateInfo.dwFaceID = look.dwFaceID;
    m_CreateInfo.dwHairID = look.dwHairID;
    for (int i = 0; i < 3; ++i) m_CreateInfo.abyHairColor[i] = look.abyHairColor[i];
    K_GUARD_END(u"CLoginManager::SetNewCharAppearance")
}

// ---- the path -------------------------------------------------------------------------------------

void CLoginManager::PlayPath() {
    K_GUARD_BEGIN
    KLevel* level = SceneLevel();
    auto* path = level ? dynamic_cast<KScenePath*>(level->FindKActorByName(KBasicString(u"KScenePath0"))) : nullptr;
    if (!path) return;
    // Stopped first, so that a path that is running or finished begins again. The flags are set
    // afterwards, where Stop can no longer change them.
    path->Stop();
    path->m_bFinished = 0;
    path->m_bRunning = 1;
    m_bPathPlaying = 1;
    K_GUARD_END(u"CLoginManager::PlayPath")
}

void CLoginManager::StopPath() {
    K_GUARD_BEGIN
    if (KLevel* level = SceneLevel())
        for (int i = 0; i < 10; ++i) {
            KBasicString name;
            name.sprintf(u"KScenePath%d", i);
            if (auto* path = dynamic_cast<KScenePath*>(level->FindKActorByName(name))) path->Stop();
        }
    m_bPathPlaying = 0;
    K_GUARD_END(u"CLoginManager::StopPath")
}

// ---- the controller -------------------------------------------------------------------------------

void CLoginManager::SetController() {
    K_GUARD_BEGIN
    if (!m_pController) m_pController = new CLoginManagerController();
    if (CInputManager::Exists()) CInputManager::Instance()->m_pController = m_pController;
    K_GUARD_END(u"CLoginManager::SetController")
}

int CLoginManagerController::OnLButtonDown(SClientPoint*) {
    K_GUARD_BEGIN
    if (CInputManager::Exists()) CInputManager::Instance()->SetWin32MouseCapture(1);
    return 1;
    K_GUARD_END(u"CLoginManagerController::OnLButtonDown")
}

int CLoginManagerController::OnLButtonUp(SClientPoint*) {
    K_GUARD_BEGIN
    if (CInputManager::Exists()) CInputManager::Instance()->SetWin32MouseCapture(0);
    return 1;
    K_GUARD_END(u"CLoginManagerController::OnLButtonUp")
}

int CLoginManagerController::OnMouseMove(SClientPoint*, int32_t dx, int32_t) {
    K_GUARD_BEGIN
    CLoginManager* login = CLoginManager::Instance();
    const bool held = CInputManager::Exists() && (CInputManager::Instance()->m_byInputState & 0x01) != 0;
    // Turning needs the button bit, a first choice already made and no running pause, so a drag
    // does not disturb the scripts that ChooseGender has just started.
    if (held && !login->m_bFirstChoose && !login->IsOnPauseTime()) login->RotateLoginModel(-dx);
    return 1;
    K_GUARD_END(u"CLoginManagerController::OnMouseMove")
}

int CLoginManagerController::OnMouseWheel(SClientPoint*, int32_t delta) {
    K_GUARD_BEGIN
    CLoginManager::Instance()->ZoomLoginModel(delta < 0 ? 1 : 0);
    return 1;
    K_GUARD_END(u"CLoginManagerController::OnMouseWheel")
}
