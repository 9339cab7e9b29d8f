#pragma once
// The game's texts by string id and the system lines of the chat window.
//
// So far only what the server-message handlers need exists: the text
// overload of ShowGameMessage and the debug message level. The chat window
// is not built yet, so a shown line goes to the log (NOTICE) until it is.
#include <cstdint>

#include "core/KBasicString.h"
#include "core/KSingleton.h"
#include "core/ManagerBase.h"

// The process-wide debug message level: 14 at start (debug texts off); the
// game-master command "!Debug" switches it between 14 and 13. Debug texts of
// the server-message handlers are shown only while it is not 14.
extern int32_t DebugMessageLevel;
constexpr int32_t kDebugMessageLevelOff = 14;
constexpr int32_t kDebugMessageLevelOn = 13;

class CStringInfoManager : public CManagerBase, public KSingleton<CStringInfoManager> {
    friend class KSingleton<CStringInfoManager>;

public:
    // Registered in the game's start order; never ticked by the registry
    // until its feature needs it.
    void Tick(double, int32_t) override {}
    // Shows a text as a system line in the chat window.
    void ShowGameMessage(const char16_t* text);
    // True for a translated text that is one of the engine's two
    // "unconfirmed" markers ("(未確認)", "(未确认)"): the translation
    // loader then keeps the untranslated text.
    static bool IsUnconfirmedTranslation(const KBasicString& text);

private:
    CStringInfoManager() = default;
};
