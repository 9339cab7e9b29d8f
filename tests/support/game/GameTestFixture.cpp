/*
 * Creates the bridge and window scopes on first request and answers UI-string look-ups from the
 * fixture's own table, reached through a file-level pointer because the callback carries no
 * context.
 */
#include "GameTestFixture.h"

#include "WindowTestSupport.h"

namespace {

// The strings of the fixture whose UI strings are installed (one at a time).
std::vector<std::pair<int32_t, std::u16string>>* s_pFixtureUIStrings = nullptr;

int32_t FixtureUIString(int32_t id, KBasicString* out) {
    if (!s_pFixtureUIStrings || !out) return -1;
    // With duplicate ids the first entry wins.
    for (const auto& [known, text] : *s_pFixtureUIStrings) {
        if (known != id) continue;
        *out = KBasicString(text.c_str());
        return 0;
    }
    return -1;
}

}  // namespace

GameTestFixture::GameTestFixture() = default;

GameTestFixture::~GameTestFixture() {
    // Left to member destruction, m_UIStrings would go first, while the window manager still had a
    // callback reading it.
    m_pUI.reset();
    s_pFixtureUIStrings = nullptr;
    m_pBridge.reset();
}

GameBridgeScope& GameTestFixture::BridgeScope() {
    if (!m_pBridge) m_pBridge = std::make_unique<GameBridgeScope>();
    return *m_pBridge;
}

WindowTestScope& GameTestFixture::UI() {
    if (!m_pUI) m_pUI = std::make_unique<WindowTestScope>(1024, 768);
    return *m_pUI;
}

void GameTestFixture::SetUIStrings(std::vector<std::pair<int32_t, std::u16string>> strings) {
    m_UIStrings = std::move(strings);
    s_pFixtureUIStrings = &m_UIStrings;
    UI().Manager()->SetUIStringCallback(&FixtureUIString);
}
