#pragma once
// KScriptCmd: one line of a script. The script manager keeps one prototype
// per keyword; a line is read into a clone of its keyword's prototype
// (FromScript), and every controller runs clones of its script's commands,
// so a command keeps its run-time state (remaining time, flags) in its own
// members (docs/scripts.md).
//
// A command class:
//
//     class KScriptFoo : public KScriptCmd {
//         DECLARE_KRUNTIME_CLASS(KScriptFoo)
//     public:
//         void class_PropertiesSetup() override;
//         KScriptCmd* Clone() override { return CloneAs(*this); }
//         KBasicString GetName() override { return KBasicString(u"Foo"); }
//         int FromScript(int32_t count, const KBasicString* tokens) override;
//         KBasicString ToScript(int32_t useStringIds) override;
//         int Run(double dt, KPawnBase* owner) override;
//         float m_fValue = 1.0f;
//     };
//
// Clone copies every member through the class's copy assignment (KScriptCmd
// keeps the object part out of it), so a new member needs no clone code.
#include <cstdint>

#include "base/ScriptTokens.h"
#include "core/KBasicString.h"
#include "core/KObject.h"
#include "core/KVector.h"

class KPawnBase;
class KActor;
struct KVector3;

// What Run tells the controller.
enum EScriptRunResult : int32_t {
    eScriptRun_Next = 0,     // the next command runs in the same tick
    eScriptRun_Wait = 1,     // stay here, in progress; run again next tick
    eScriptRun_Done = 2,     // in progress ends; the next command runs in the same tick
    eScriptRun_Skip = 3,     // as Next: the command does not apply to its owner
    eScriptRun_Restart = 4,  // every command re-armed, back to the first; the tick ends
    eScriptRun_End = 5,      // the script is finished
    eScriptRun_Jump = 6,     // past this command; the owner starts its jump target
    eScriptRun_Return = 7,   // stay here; the owner returns from jumped scripts
};

// Events a script waits for.
enum EScriptEvent : int32_t {
    eScriptEvent_MoveArrived = 0,
    eScriptEvent_MotionEnd = 1,
    eScriptEvent_ManagerScriptEnd = 100,
};

// Tokens a script line is split into, keyword included.
constexpr int32_t kScriptMaxTokens = 32;

// Commands start on a cache line: a command that waits is run on every
// tick of its owner, and its class header and the first members it reads
// then lie in one line.
class alignas(64) KScriptCmd : public KObject {
    DECLARE_KRUNTIME_CLASS(KScriptCmd)
public:
    KScriptCmd() = default;
    // Copies nothing of the object part (its registry flags stay the
    // copy's own): the derived classes' copy assignment copies the members.
    KScriptCmd& operator=(const KScriptCmd&) { return *this; }
    void class_PropertiesSetup() override;

    // Runs the command for its owner (null for the manager's and the
    // tutorial's scripts): an EScriptRunResult.
    virtual int Run(double dt, KPawnBase* owner);
    // Re-arms the run-time state (remaining time, arrived flags).
    virtual void Reset() {}
    // An event reaches the controller's current command.
    virtual void OnEvent(int32_t event) { (void)event; }
    // A new command of the class with this one's values (script-string ids
    // 0); null for the base.
    virtual KScriptCmd* Clone() { return nullptr; }
    // The keyword: the class name without "KScript".
    virtual KBasicString GetName() { return KBasicString(); }
    // The line back: keyword and values, single spaces, floats as "%f".
    virtual KBasicString ToScript(int32_t useStringIds);
    // Reads a line: count tokens (keyword included) of the 32. 0, or -1
    // when the command refuses the count (the loader logs the class's
    // "::FromScript() error!" text and drops the line).
    virtual int FromScript(int32_t count, const KBasicString* tokens);
    // The name a refused line's "::FromScript() error!" line begins with:
    // the class name.
    virtual KBasicString GetFromScriptErrorName();

    // ---- the shared line conventions ----
    // The token readers of base/ScriptTokens.h, which the world's ghost
    // files share: the engine's decimal reader; atof of the token narrowed
    // to 8 bits (0 for no number); 1 for "1", "TRUE", "true" and "True".
    static int32_t ReadInt(const KBasicString& token) { return ScriptTokenInt(token); }
    static float ReadFloat(const KBasicString& token) { return ScriptTokenFloat(token); }
    static int32_t ReadBool(const KBasicString& token) { return ScriptTokenBool(token); }
    // " " and the value, as ToScript writes it.
    static void Write(KBasicString& line, int32_t value);
    static void Write(KBasicString& line, float value);
    static void Write(KBasicString& line, const KBasicString& text);
    static void WriteBoolWord(KBasicString& line, int32_t value);
    // The finished line: without the separators an empty last value left
    // at its end (a line never ends in a space).
    static KBasicString EndScriptLine(const KBasicString& line);
    // A display text token: a non-zero number is a script-string id (its
    // text looked up), any other non-empty token other than "0" the text
    // itself, stored under a script-string id (one id per distinct text
    // while a list loads; the script manager frees them with the list).
    static void ReadScriptText(const KBasicString& token, int32_t& id, KBasicString& text);
    // A display text token "with rest": when tokens[first] is the text
    // itself, every later token of the line joins it after one space each
    // (so repeated spaces survive), and the whole text takes the id. Tokens
    // past the count read as empty. With zeroIsText a token "0" is text too.
    static void ReadScriptTextWithRest(int32_t count, const KBasicString* tokens, int32_t first, int32_t& id,
                                       KBasicString& text, int32_t zeroIsText = 0);
    // tokens[index], or an empty token past the count.
    static KBasicString TokenAt(int32_t count, const KBasicString* tokens, int32_t index);
    // The token of a display text: its id with useStringIds (an id taken
    // for a text without one), else the text.
    static void WriteScriptText(KBasicString& line, int32_t useStringIds, int32_t& id, const KBasicString& text);

    // The owner as a pawn: null when absent or its kind is not a pawn's.
    static KPawnBase* AsPawn(KPawnBase* owner);
    // The point of an offset in a reference's frame: turned by the
    // reference's rotation and added to its position.
    static KVector3 RelativePoint(const KActor& reference, const KVector3& offset);

protected:
    // Makes a command of T through its runtime class and copies this one
    // into it.
    template <class T>
    static KScriptCmd* CloneAs(const T& self) {
        T* copy = static_cast<T*>(KObject::CreateObject(self.GetRuntimeClass()));
        if (copy) *copy = self;
        return copy;
    }
};

using KScriptCmdList = KVector<KScriptCmd*>;
