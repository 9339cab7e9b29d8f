#pragma once
// The script suites' fixture: the object system with reflected properties, a
// fresh script manager with the engine's and the game's prototypes, and a
// scratch game tree for script files.
//
//     class FooTest : public ScriptTestFixture {};
//     TEST_F(FooTest, X) {
//         WriteScript("RiriData/ClientSide1/A.Scp", u"BEGIN_SCRIPT A\nTimer 1\nEND_SCRIPT\n");
//         EXPECT_EQ(Scripts()->LoadScript(KBasicString(u"..\\RiriData\\ClientSide1\\A.Scp")), 0);
//     }
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "FileTestTree.h"
#include "GameTestFixture.h"
#include "KObjectSystemScope.h"
#include "pawn/KPawnBase.h"
#include "script/OrvansScriptManager.h"
#include "script/ScriptCmd.h"
#include "script/ScriptManager.h"

// UTF-16 little-endian bytes with a byte-order mark.
inline std::vector<uint8_t> ScriptFileBytes(const std::u16string& text) {
    std::vector<uint8_t> bytes{0xFF, 0xFE};
    for (char16_t c : text) {
        bytes.push_back(static_cast<uint8_t>(c & 0xFF));
        bytes.push_back(static_cast<uint8_t>(c >> 8));
    }
    return bytes;
}

// A pawn that holds its resources and records the move orders it is given.
class ScriptTestPawn : public KPawnBase {
    DECLARE_KRUNTIME_CLASS(ScriptTestPawn)
public:
    void class_PropertiesSetup() override;
    int PossessResource() override { return 1; }
    int S2CSpawnMove(CMessageReader& message) override {
        moves.emplace_back(message.Data(), message.Data() + message.Size());
        return 0;
    }
    // The motions asked about; none exists, so nothing plays.
    int CheckMotionExistence(int32_t motion) override {
        askedMotions.push_back(motion);
        return 0;
    }
    std::vector<std::vector<uint8_t>> moves;
    std::vector<int32_t> askedMotions;
};

// A command whose Run answers the results it is given, one per run (the
// last one again when they run out), and records what reaches it.
class ScriptTestProbe : public KScriptCmd {
    DECLARE_KRUNTIME_CLASS(ScriptTestProbe)
public:
    void class_PropertiesSetup() override;
    int Run(double dt, KPawnBase* owner) override;
    void Reset() override { ++resets; }
    void OnEvent(int32_t event) override { events.push_back(event); }
    KScriptCmd* Clone() override;
    KBasicString GetName() override { return KBasicString(u"Probe"); }
    int FromScript(int32_t count, const KBasicString* tokens) override;
    KBasicString ToScript(int32_t useStringIds) override;

    std::vector<int32_t> results{eScriptRun_Next};
    int32_t runs = 0;
    int32_t resets = 0;
    std::vector<int32_t> events;
    std::vector<double> dts;
    KPawnBase* lastOwner = nullptr;
    int32_t count = 0;
    std::vector<std::u16string> tokens;
    int32_t textId = 0;
    KBasicString text;
    // Ended by the run (a command that ends its own controller).
    KObject* destroyOnRun = nullptr;
    // Runs and destructions of every probe (the test resets them).
    static int32_t s_nDestroyed;
    void Destroy() override {
        ++s_nDestroyed;
        KScriptCmd::Destroy();
    }
};

class ScriptTestFixture : public GameTestFixture {
protected:
    ScriptTestFixture();
    ~ScriptTestFixture() override;

    CScriptManager* Scripts() { return m_pScripts; }
    FileTestTree& Tree() { return m_Tree; }
    // Writes a UTF-16 script file below the tree's root.
    void WriteScript(const std::string& relative, const std::u16string& text) {
        m_Tree.Write(relative, ScriptFileBytes(text));
    }
    // Writes and loads "RiriData/ClientSide1/<name>": LoadScript's result.
    int Load(const std::string& name, const std::u16string& text);
    // The prototype of a keyword reads one line into a fresh clone: the
    // clone (owned by the object system) or null when the line is refused.
    KScriptCmd* Read(const std::u16string& line);
    // Reads `line` and checks that it is refused (`written` null) or that
    // the command writes itself as `written` (ToScript(0)), a failure
    // naming the line otherwise: the command read, or null when it was
    // refused.
    KScriptCmd* ReadWrittenAs(const std::u16string& line, const char16_t* written) {
        const std::string text(line.begin(), line.end());
        KScriptCmd* cmd = Read(line);
        if (!written) {
            EXPECT_EQ(cmd, nullptr) << text;
            return nullptr;
        }
        EXPECT_NE(cmd, nullptr) << text;
        if (!cmd) return nullptr;
        EXPECT_EQ(std::u16string(cmd->ToScript(0).View()), std::u16string(written)) << text;
        return cmd;
    }
    // Read as a command class (null when refused or of another class).
    template <class T>
    T* ReadAs(const std::u16string& line) {
        return dynamic_cast<T*>(Read(line));
    }
    // Reads one command line and runs it for the owner: its result (-1 and
    // a failure when the line is refused).
    int RunLine(const std::u16string& line, KPawnBase* owner = nullptr, double dt = 0.0) {
        KScriptCmd* cmd = Read(line);
        EXPECT_NE(cmd, nullptr) << std::string(line.begin(), line.end());
        return cmd ? cmd->Run(dt, owner) : -1;
    }
    ScriptTestPawn* NewPawn(const KVector3& position = KVector3{});

    KObjectSystemScope m_Objects{true};
    FileTestTree m_Tree;
    CScriptManager* m_pScripts = nullptr;
};
