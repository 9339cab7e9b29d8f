/*
 * Builds dialog layouts as XML text in memory and picks one text's drawings out of a renderer's
 * recorded calls. A test gives a layout to its loader, gets the dialog named by Class, and changes
 * it through its members. After a render it passes the renderer to the filter to see where the
 * text went. The helpers share no state, but the filter reads the whole recording, so a test that
 * looks at a single frame clears the calls first.
 */
#pragma once
// Layouts of the NPC option, record, function menu and pay windows for the
// tests: the children in the order the windows take them.
#include <cstdint>
#include <string>
#include <vector>

#include "EngineTestRenderer.h"

// The default height is that of the plain content's window, 172.
inline std::string OptionWindowLayout(int height = 172) {
    std::string t = R"(<Layout><Dialog Class="KOrvanCommonOptionDlg" Width="300" Height=")" + std::to_string(height) + R"(">)";
    t += R"(<Child Kind="KRichEditor" X="17" Y="17" Width="266" Height="60" HeightOfRow="16" MaxShowRow="4"/>)";
    t += R"(<Child Kind="KRichEditor" X="17" Y="80" Width="266" Height="48" HeightOfRow="16" MaxShowRow="3"/>)";
    // Y stays 0 because the window sets the tops itself: a plain content of height 172 puts its
    // first button at 172 - 110 = 62.
    for (int i = 0; i < 4; ++i) t += R"(<Child Kind="KTextButton" X="30" Y="0" Width="240" Height="22"/>)";
    t += R"(<Child Kind="KWindowBase" X="10" Y="0" Width="280" Height="2"/>)";
    t += R"(<Child Kind="KTimeBar" X="0" Y="0" Width="10" Height="4"/>)";
    return t + "</Dialog></Layout>";
}

inline std::string RecordWindowLayout() {
    std::string t = R"(<Layout><Dialog Class="KOrvanNPCRecordDlg" Width="330" Height="300">)";
    t += R"(<Child Kind="KWindowBase" X="0" Y="0" Width="330" Height="30"/>)";
    t += R"(<Child Kind="KTextButton" X="30" Y="80" Width="260" Height="22"/>)";
    t += R"(<Child Kind="KTextButton" X="30" Y="110" Width="260" Height="22"/>)";
    t += R"(<Child Kind="KWindowBase" X="0" Y="0" Width="10" Height="10"/>)";
    // Tops at 90, 120, 150 and 180, each 24 high, which leaves gaps of 6; the last ends at 204,
    // within the scroll bar's 90 to 210.
    for (int i = 0; i < 4; ++i)
        t += R"(<Child Kind="KTextButton" X="20" Y=")" + std::to_string(90 + 30 * i) + R"(" Width="270" Height="24"/>)";
    t += R"(<Child Kind="KScrollBar" X="300" Y="90" Width="16" Height="120"/>)";
    t += R"(<Child Kind="KSimplePicture" X="10" Y="10" Width="42" Height="42"/>)";
    t += R"(<Child Kind="KLabel" X="20" Y="60" Width="280" Height="20"/>)";
    return t + "</Dialog></Layout>";
}

// scrollHeight changes only the bar, not the dialog: from 170 the default reaches 320 of 400.
inline std::string CommonMenuLayout(int scrollHeight = 150) {
    std::string t = R"(<Layout><Dialog Class="KOrvanCommonMenuDlg" Width="330" Height="400">)";
    t += R"(<Child Kind="KWindowBase" X="0" Y="0" Width="330" Height="30"/>)";
    t += R"(<Child Kind="KWindowBase" X="0" Y="0" Width="10" Height="10"/>)";
    t += R"(<Child Kind="KRichEditor" X="30" Y="40" Width="270" Height="100" HeightOfRow="16" MaxShowRow="6"/>)";
    t += R"(<Child Kind="KScrollBar" X="300" Y="170" Width="16" Height=")" + std::to_string(scrollHeight) + R"("/>)";
    return t + "</Dialog></Layout>";
}

// The two 10 x 10 windows look alike but hold separate places in the child order, so neither can
// be dropped. By default the bar runs from 160 to 355.
inline std::string PayViewLayout(int scrollHeight = 195) {
    std::string t = R"(<Layout><Dialog Class="KOrvanNPCPayViewDataDlg" Width="330" Height="420">)";
    t += R"(<Child Kind="KWindowBase" X="0" Y="0" Width="330" Height="30"/>)";
    t += R"(<Child Kind="KWindowBase" X="0" Y="0" Width="10" Height="10"/>)";
    t += R"(<Child Kind="KWindowBase" X="0" Y="0" Width="10" Height="10"/>)";
    t += R"(<Child Kind="KRichEditor" X="30" Y="40" Width="270" Height="100" HeightOfRow="16" MaxShowRow="6"/>)";
    t += R"(<Child Kind="KScrollBar" X="300" Y="160" Width="16" Height=")" + std::to_string(scrollHeight) + R"("/>)";
    return t + "</Dialog></Layout>";
}

// One drawing of a text while a window rendered: whether it went into a
// cached picture (between a render target and its restore) or onto the
// screen, its place, its colour (alpha x 2^24 + red x 2^16 + green x 2^8 +
// blue) and its size.
struct SNpcDrawnText {
    bool inCache = false;
    // A double holds a 32-bit colour exactly, so casting argb back to uint32_t loses nothing.
    double x = 0, y = 0, argb = 0, size = 0;
};

// Returns the exact matches in drawing order, empty when there are none. A text drawn once between
// target and restore and once after it gives two entries, inCache true and then false.
inline std::vector<SNpcDrawnText> NpcDrawnTexts(const EngineTestRenderer& renderer, const std::u16string& text) {
    std::vector<SNpcDrawnText> out;
    // A flag and not a depth: the first restore ends the cached state, even after two targets in a
    // row.
    bool inCache = false;
    for (const RecordingRenderInterface::Call& call : renderer.m_vecCalls) {
        if (call.name == "SetRenderTarget") inCache = true;
        else if (call.name == "RestoreRenderTarget") inCache = false;
        else if (call.name == "DrawText" && call.text == text)
            out.push_back({inCache, call.args[0], call.args[1], call.args[2], call.args[5]});
    }
    return out;
}
