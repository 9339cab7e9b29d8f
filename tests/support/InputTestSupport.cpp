#include "InputTestSupport.h"

#include <utility>

std::vector<CTestInputMapper::SBinding> CTestInputMapper::DefaultBindings() {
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
    for (auto it = m_mapCmdName.Begin(); !it.IsEnd(); it.Next()) m_mapCmdId.InsertUnique(it.Value(), it.Key());
    ResetDefaultMapping();
    LoadMapping();
}

CTestInputMapper::~CTestInputMapper() {
    if (m_pDeleted) *m_pDeleted = true;
}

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

int CTestInputMapper::OnRButtonUp(SClientPoint* point) {
    m_vecLog.push_back("rbutton " + std::to_string(point ? point->x : -1) + "," +
                       std::to_string(point ? point->y : -1));
    return 0;
}
