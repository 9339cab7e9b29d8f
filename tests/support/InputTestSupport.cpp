/*
 * Turns what the input code calls into lines of text that a test can compare in order. The mapper
 * fills its name, id and key tables from one binding list and logs the commands it is given; the
 * controller passes its handlers through one Log method. The command hooks and most controller
 * handlers return m_nAnswer, so a test can choose how the caller sees the call answered.
 */
#include "InputTestSupport.h"

#include <utility>

#include "input/InputManager.h"

std::vector<CTestInputMapper::SBinding> CTestInputMapper::DefaultBindings() {
    // The low byte of a key word is the key and the high bits are the modifiers: 0x203B is 0x2000
    // (Ctrl) with 0x3B (F1), 0x603B adds 0x4000 (Shift), and 0x1000 is Alt.
    return {
        {u"FUNCTION_1", 1, 0x003B},          // F1
        {u"FUNCTION_2_1", 11, 0x203B},       // Ctrl+F1
        {u"BOTH_MODIFIERS", 12, 0x603B},     // Ctrl+Shift+F1
        {u"PET_5", 13, 0x104C},              // Alt+NUM5
        {u"CHAT_INPUT_FUCUS", 39, 0x001C},   // Enter
        {u"TOGGLE_LARGEMAP", 59, 0x0032},    // M
        {u"TOGGLE_MONSTERBOOK", 62, 0x0030}, // B
        {u"SHOT", 70, 0x00B7},               // Print Screen
        {u"UNBOUND", 90, 0},
    };
}

CTestInputMapper::CTestInputMapper() : CTestInputMapper(DefaultBindings()) {}

CTestInputMapper::CTestInputMapper(std::vector<SBinding> bindings) : m_vecBindings(std::move(bindings)) {
    for (const SBinding& b : m_vecBindings) m_mapCmdName.InsertUnique(KBasicString(b.szName), b.wCommand);
    // The id table is the name table turned round, so the names must be in first.
    for (auto it = m_mapCmdName.Begin(); !it.IsEnd(); it.Next()) m_mapCmdId.InsertUnique(it.Value(), it.Key());
    // Called from a constructor, both calls run this class's versions even when a derived mapper
    // is being built. The keys are bound before LoadMapping derives its tables.
    ResetDefaultMapping();
    LoadMapping();
}

CTestInputMapper::~CTestInputMapper() {
    // The flag belongs to the test and must outlive the mapper.
    if (m_pDeleted) *m_pDeleted = true;
}

// Drops bindings made since and binds the list again. The derived tables stay as they were until
// LoadMapping runs.
int CTestInputMapper::ResetDefaultMapping() {
    m_mapKeyToCmd.Clear();
    for (const SBinding& b : m_vecBindings)
        if (b.wKey) m_mapKeyToCmd.InsertUnique(b.wKey, b.wCommand);
    return 0;
}

int CTestInputMapper::LoadMapping() {
    CreateCmdToKeyMap();
    CreateCmdToStrMap();
    return 0;
}

int CTestInputMapper::ProcessCommand(uint16_t command) {
    m_vecLog.push_back("down " + std::to_string(command));
    return m_nAnswer;
}

int CTestInputMapper::ProcessKeyUpCommand(uint16_t command) {
    m_vecLog.push_back("up " + std::to_string(command));
    return m_nAnswer;
}

int CTestInputMapper::PreProcessCommand(uint16_t command) {
    m_vecLog.push_back("pre " + std::to_string(command));
    return m_nAnswer;
}

// A null point is logged as "rbutton -1,-1", and the result is 0 whatever m_nAnswer holds.
int CTestInputMapper::OnRButtonUp(SClientPoint* point) {
    m_vecLog.push_back("rbutton " + std::to_string(point ? point->x : -1) + "," +
                       std::to_string(point ? point->y : -1));
    return 0;
}

// Joins the parts that are present with spaces: "Move", point 10,20 and extra "5,5" give "Move
// 10,20 5,5", while a null point leaves "KeyUp 30".
int CInputTestController::Log(const char* what, const SClientPoint* point, const std::string& extra) {
    std::string line = what;
    if (point) line += " " + std::to_string(point->x) + "," + std::to_string(point->y);
    if (!extra.empty()) line += " " + extra;
    m_vecLog.push_back(line);
    return m_nAnswer;
}
void CInputTestController::OnInputLock() { Log("InputLock", nullptr); }
void CInputTestController::UpdateCursorState(SClientPoint* p) { Log("Cursor", p); }
int CInputTestController::OnKeyUp(int32_t key) { return Log("KeyUp", nullptr, std::to_string(key)); }
int CInputTestController::OnKeyDown(int32_t key) { return Log("Key", nullptr, std::to_string(key)); }
int CInputTestController::OnLButtonDown(SClientPoint* p) { return Log("LDown", p); }
int CInputTestController::OnRButtonDown(SClientPoint* p) {
    // Releases the hook while the press is still being handled, before its line is logged.
    if (m_bReleaseHook) CInputManager::Instance()->m_bMouseEventHook = 0;
    return Log("RDown", p);
}
int CInputTestController::OnLButtonUp(SClientPoint* p) { return Log("LUp", p); }
int CInputTestController::OnRButtonUp(SClientPoint* p) { return Log("RUp", p); }
int CInputTestController::OnLButtonClick(SClientPoint* p) { return Log("LClick", p); }
int CInputTestController::OnRButtonClick(SClientPoint* p) { return Log("RClick", p); }
int CInputTestController::OnLButtonDBClick(SClientPoint* p) { return Log("LDouble", p); }
int CInputTestController::OnRButtonDBClick(SClientPoint* p) { return Log("RDouble", p); }
int CInputTestController::OnMouseMove(SClientPoint* p, int32_t dx, int32_t dy) {
    return Log("Move", p, std::to_string(dx) + "," + std::to_string(dy));
}
int CInputTestController::OnMouseWheel(SClientPoint* p, int32_t delta) { return Log("Wheel", p, std::to_string(delta)); }
