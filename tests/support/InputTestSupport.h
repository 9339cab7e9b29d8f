#pragma once
// Test support for the input subsystem.
//
// CTestInputMapper: a key mapper with a small binding table of its own
// (command names, ids and keys), which records every command it is asked to
// carry out as a line of its log ("down 7", "up 60", "pre 70", "rbutton
// 10,20"). ResetDefaultMapping binds the table; LoadMapping rebuilds the
// derived tables, as the game's mapper does.
//
//     CTestInputMapper mapper({{u"JUMP", 7, 0x0039}});
//     mapper.OnKeyDown(0x39);          // "down 7"
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "input/InputMapper.h"
#include "input/KControllerBase.h"

class CTestInputMapper : public CInputMapper {
public:
    struct SBinding {
        const char16_t* szName;
        uint16_t wCommand;
        uint16_t wKey;  // 0: registered without a default key
    };
    // The table the tests share when they need no other.
    static std::vector<SBinding> DefaultBindings();

    CTestInputMapper();
    explicit CTestInputMapper(std::vector<SBinding> bindings);
    ~CTestInputMapper() override;

    int ResetDefaultMapping() override;
    int LoadMapping() override;
    int SaveMapping() override { return 0; }
    int ProcessCommand(uint16_t command) override;
    int ProcessKeyUpCommand(uint16_t command) override;
    int PreProcessCommand(uint16_t command) override;
    int OnRButtonUp(SClientPoint* point) override;

    std::vector<SBinding> m_vecBindings;
    std::vector<std::string> m_vecLog;
    int m_nAnswer = 1;                 // what the command hooks answer
    bool* m_pDeleted = nullptr;        // set when the mapper is deleted
};

// A controller that records what the input manager hands it, one line per
// call ("LDown 10,20", "Key 30", "KeyUp 30", "Wheel 10,20 960", "Move 10,20
// 5,5", "InputLock", "Cursor 10,20"). Key and button handlers answer
// m_nAnswer; OnRButtonDown clears the input manager's mouse hook when
// m_bReleaseHook is set.
class CInputTestController : public KControllerBase {
public:
    void OnInputLock() override;
    void UpdateCursorState(SClientPoint* point) override;
    int OnKeyUp(int32_t key) override;
    int OnKeyDown(int32_t key) override;
    int OnLButtonDown(SClientPoint* point) override;
    int OnRButtonDown(SClientPoint* point) override;
    int OnLButtonUp(SClientPoint* point) override;
    int OnRButtonUp(SClientPoint* point) override;
    int OnLButtonClick(SClientPoint* point) override;
    int OnRButtonClick(SClientPoint* point) override;
    int OnLButtonDBClick(SClientPoint* point) override;
    int OnRButtonDBClick(SClientPoint* point) override;
    int OnMouseMove(SClientPoint* point, int32_t dx, int32_t dy) override;
    int OnMouseWheel(SClientPoint* point, int32_t delta) override;

    std::vector<std::string> m_vecLog;
    int m_nAnswer = 1;
    bool m_bReleaseHook = false;

private:
    int Log(const char* what, const SClientPoint* point, const std::string& extra = {});
};
