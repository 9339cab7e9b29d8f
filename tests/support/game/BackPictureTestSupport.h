#pragma once
// A window given a back picture by name (a 64 x 64 cut unless told), how
// far a recorded renderer's tiles of a picture reach, where its tiles and
// its first tile sit, where a call stands in the renderer's log and a child
// that draws live over the cache: what the tests of the windows that draw
// pictures into their cache look at.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "EngineTestRenderer.h"
#include "render/KRenderInterface.h"
#include "ui/KSpellTileFun.h"
#include "ui/KWindowBase.h"

inline bool GiveBackPicture(KWindowBase* window, const char16_t* name, float width = 64.0f, float height = 64.0f) {
    if (!window || !window->m_pSpellTile) return false;
    SCutPicData* picture = window->m_pSpellTile->CutPicSetName(0, KBasicString(name));
    if (!picture) return false;
    picture->m_fSrcWidth = width;
    picture->m_fSrcHeight = height;
    return true;
}

struct STileExtent {
    double right = 0;
    double bottom = 0;
};

// The right and bottom edges the named picture's tiles reach (each tile's
// place plus its size times its scale).
inline STileExtent TileExtent(const EngineTestRenderer& renderer, const char16_t* name) {
    STileExtent extent;
    for (const auto& call : renderer.Calls("DrawTileName")) {
        if (call.text != name) continue;
        extent.right = std::max(extent.right, call.args[2] + call.args[4] * call.args[6]);
        extent.bottom = std::max(extent.bottom, call.args[3] + call.args[5] * call.args[7]);
    }
    return extent;
}

// The places (x, y) of the named picture's tiles, in the order drawn.
inline std::vector<std::pair<double, double>> TilePlaces(const RecordingRenderInterface& renderer,
                                                         const char16_t* name) {
    std::vector<std::pair<double, double>> out;
    for (const auto& call : renderer.Calls("DrawTileName"))
        if (call.text == name) out.emplace_back(call.args[2], call.args[3]);
    return out;
}

// Whether the first tile of the named picture the renderer drew has its
// corner at (x, y); a failure says where it was, or that none was drawn.
inline testing::AssertionResult DrewTileAt(const RecordingRenderInterface& renderer, const char16_t* name, double x,
                                           double y) {
    const std::u16string wanted(name);
    const std::string shown(wanted.begin(), wanted.end());
    const std::vector<std::pair<double, double>> places = TilePlaces(renderer, name);
    if (places.empty()) return testing::AssertionFailure() << "no tile of " << shown << " drawn";
    if (places.front() == std::pair<double, double>{x, y}) return testing::AssertionSuccess();
    return testing::AssertionFailure() << shown << " drawn at (" << places.front().first << ", "
                                       << places.front().second << "), not at (" << x << ", " << y << ")";
}

// The place in the renderer's log of its first call of that operation (with
// that text, unless the text is empty); -1 without one.
inline int64_t CallIndex(const RecordingRenderInterface& renderer, const std::string& name,
                         const std::u16string& text = {}) {
    const std::vector<RecordingRenderInterface::Call>& calls = renderer.m_vecCalls;
    for (size_t i = 0; i < calls.size(); ++i)
        if (calls[i].name == name && (text.empty() || calls[i].text == text)) return int64_t(i);
    return -1;
}

// A test's own window that draws the text "live" at its corner on the screen
// each frame, whatever its parent caches: attached to a window, it shows
// what is drawn over that window's cached picture. Detach it before the
// parent goes.
struct SLiveTextChild : KWindowBase {
    SLiveTextChild() {
        m_bDestroyed = 0;
        m_nWidth = m_nHeight = 10;
    }
    void RenderWindow(const KPoint& origin, int32_t mode) override {
        const KColor white{255, 255, 255, 255};
        if (mode == 0 && g_KRenderInterface) g_KRenderInterface->DrawText(origin.x, origin.y, u"live", &white, 0, 1, 12);
    }
    // Takes this window off the end of its parent's children (where
    // AttachClientWindow put it): the window is the test's, not the parent's.
    void DetachFrom(KWindowBase* parent) {
        parent->m_vecChild.Resize(parent->m_vecChild.Count() - 1);
        m_bDestroyed = 1;
    }
};

// Draws a window in the three passes a cached dialog gives it (not yet
// cached, live; into the cache; live over the valid cache) and expects
// `drawn(renderer)` in the first two only: what the window draws into its
// dialog's cache is not drawn again over it.
template <class Drawn>
void ExpectDrawnIntoTheCacheOnly(KWindowBase* window, const char* name, Drawn drawn) {
    struct SPass {
        int32_t cached;
        int32_t mode;
        bool drawn;
    };
    for (const SPass& p : {SPass{0, 0, true}, SPass{1, 1, true}, SPass{1, 0, false}}) {
        SCOPED_TRACE(testing::Message() << name << ", cached " << p.cached << ", mode " << p.mode);
        window->m_bHidden = 0;
        window->m_bCached = p.cached;
        EngineTestRenderer renderer;
        window->RenderWindow(KPoint{5, 6}, p.mode);
        drawn(renderer, p.drawn);
    }
}
