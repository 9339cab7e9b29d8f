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
