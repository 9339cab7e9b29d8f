#pragma once
// The game's data managers in their start order, as one table of rows: the
// order matters because later managers read the tables of earlier ones in
// their Init (strings first, then characters, skills, items and so on).
//
// KGamePlayEngine::InitEngine registers the rows in order after the engine
// layer's own managers; the registry destroys them in reverse order at
// shutdown. The logout state destroys and registers again the managers that
// hold one login's data (the two per-login lists below).
//
// Adding a manager is adding its row here (GameManagerStartOrder.cpp); a new
// feature's manager starts as a CManagerBase + KSingleton class in its
// subsystem's area whose Init answers 0.
#include <cstdint>
#include <span>
#include <string>

class CManagerBase;

struct SManagerStartRow {
    const char16_t* pszClass;         // the class name, as the log lines show it
    CManagerBase* (*instance)();      // the class's Instance()
    bool (*exists)();                 // the class's Exists()
    int32_t nFlag;                    // the registration switch
    int32_t nTickType;                // EManagerTickType
    uint32_t dwInterval;              // wheel steps between ticks
    int32_t nGate = -1;               // a feature switch (FO_...) that must be on, or -1
    int32_t nTickGate = -1;           // a feature switch that, when off, registers the row untimed (0, 0, 0)
    const char16_t* pszFailure = nullptr;  // the failure line; null: the standard one
};

// The start order of program start.
std::span<const SManagerStartRow> GameManagerStartOrder();
// The managers the logout destroys, in that order, and those it registers
// again, in that order (their tick settings differ from program start).
std::span<const SManagerStartRow> PerLoginDestroyOrder();
std::span<const SManagerStartRow> PerLoginRegisterOrder();

// The row's failure line: its own, or "<class>::Instance()->Init()
// ERROR!!!ERROR!!!ERROR!!!\n".
std::u16string ManagerStartFailureText(const SManagerStartRow& row);
// The destruction's failure line of a per-login row: "<class>::Instance()->
// Destroy() ERROR!!!ERROR!!!ERROR!!!\n" (with a space before the line end
// where the row's own start line has one).
std::u16string ManagerDestroyFailureText(const SManagerStartRow& row);
// Whether the row's gate is open: no gate, or its switch is on (a missing
// switches record counts as all off).
bool ManagerRowGateOpen(const SManagerStartRow& row);

// Registers one row (its gate closed: skipped, 0). 0, or -1 after logging
// its failure line at ERROR.
int RegisterManagerRow(const SManagerStartRow& row);
