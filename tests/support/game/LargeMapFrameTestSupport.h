#pragma once
// The large map windows' frame in their suites: a layout of the window
// with its lower strip (a close button, two captions with their check
// boxes, 'extraChildren' after them) and the seven hidden frame pieces
// listed at places other than the frame's, and the check that each piece
// draws its picture at the frame's own place before a given call.
//
//     const std::string layout = LargeMapFrameLayout("KOrvanLargeMapDlg");
//     ...
//     ExpectFramePiecesBefore(renderer.m_vecCalls, *zone, caption, "the piece lies under the caption");
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "RecordingRenderInterface.h"
#include "ui/KWindowBase.h"

inline std::string LargeMapFrameLayout(const std::string& dialogClass, const std::string& extraChildren = {}) {
    std::string layout =
        R"(<Layout><Dialog Class=")" + dialogClass + R"(" X="212" Y="84" Width="600" Height="600">)";
    layout += R"(<Child Kind="KButton" X="566" Y="10" Width="20" Height="20"/>)";
    layout += R"(<Child Kind="KWindowBase" X="60" Y="566" Width="70" Height="16" Title="Monsters" TitleX="0"/>)";
    layout += R"(<Child Kind="KCheckBox" X="132" Y="566" Width="16" Height="16" ID="100"/>)";
    layout += R"(<Child Kind="KWindowBase" X="170" Y="566" Width="50" Height="16" Title="NPCs" TitleX="0"/>)";
    layout += R"(<Child Kind="KCheckBox" X="222" Y="566" Width="16" Height="16" ID="101"/>)";
    layout += extraChildren;
    for (int32_t i = 0; i < 7; ++i)
        layout += "<Child Kind=\"KSimplePicture\" Hidden=\"1\" X=\"" + std::to_string(3 * i) +
                  R"(" Y="0" Width="44" Height="44" CutPicSet="FRAME.P)" + std::to_string(i) +
                  R"(" CutPicWidth="44" CutPicHeight="44"/>)";
    layout += "</Dialog></Layout>";
    return layout;
}

// Each piece FRAME.P0 to FRAME.P6 is drawn (though hidden), before the call
// at 'before', at the frame's place of that piece from (x0, y0): the
// window's place, or (0, 0) for a window that draws its frame into its
// cache.
inline void ExpectFramePiecesBeforeFrom(const std::vector<RecordingRenderInterface::Call>& calls, int32_t x0,
                                        int32_t y0, size_t before, const char* beforeWhat) {
    const int32_t places[7][2] = {{0, 0}, {556, 0}, {0, 44}, {556, 44}, {0, 556}, {44, 556}, {556, 556}};
    for (int32_t i = 0; i < 7; ++i) {
        SCOPED_TRACE(i);
        const std::u16string name = u"FRAME.P" + std::u16string(1, char16_t(u'0' + i));
        size_t at = calls.size();
        for (size_t k = 0; k < calls.size(); ++k)
            if (calls[k].text == name) {
                at = k;
                break;
            }
        ASSERT_LT(at, calls.size()) << "the piece draws though hidden";
        EXPECT_LT(at, before) << beforeWhat;
        ASSERT_GE(calls[at].args.size(), 4u);
        EXPECT_EQ(calls[at].args[2], double(x0 + places[i][0]));
        EXPECT_EQ(calls[at].args[3], double(y0 + places[i][1]));
    }
}

inline void ExpectFramePiecesBefore(const std::vector<RecordingRenderInterface::Call>& calls,
                                    const KWindowBase& window, size_t before, const char* beforeWhat) {
    ExpectFramePiecesBeforeFrom(calls, window.m_nX, window.m_nY, before, beforeWhat);
}
