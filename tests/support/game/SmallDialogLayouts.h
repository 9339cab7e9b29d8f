#pragma once
// Small layouts of whole dialogs that more than one suite loads (through
// LoadLayoutText): the decompose window with its item slot, and the kept
// bulletins' window with its list, scroll bar and close button.
//
//     const std::vector<KDialogBase*> made = LoadLayoutText(manager, DecomposeDlgLayout());
#include <string>

inline std::string DecomposeDlgLayout() {
    std::string t = R"(<Layout><Dialog Class="KOrvanCrystalizeDlg" X="100" Y="40" Width="240" Height="260">)";
    t += R"(<Child Kind="KWindowBase" X="10" Y="10" Width="32" Height="32"/>)";
    t += R"(<Child Kind="KButton" X="10" Y="200" Width="60" Height="24"/>)";
    t += R"(<Child Kind="KWindowBase" X="10" Y="10" Width="32" Height="32"/>)";
    t += R"(<Child Kind="KItemPicture" X="100" Y="110" Width="32" Height="32"/>)";
    t += "</Dialog></Layout>";
    return t;
}

inline std::string BulletinHistoryDlgLayout() {
    std::string t = R"(<Layout><Dialog Class="KOrvanBulletinHistoryDlg" Width="400" Height="260">)";
    t += R"(<Child Kind="KWindowBase" X="0" Y="0" Width="400" Height="30"/>)";
    t += R"(<Child Kind="KOrvanRichEditor" X="20" Y="40" Width="340" Height="160" HeightOfRow="16" MaxShowRow="10" MaxLine="40"/>)";
    t += R"(<Child Kind="KScrollBar" X="364" Y="40" Width="16" Height="160"/>)";
    t += R"(<Child Kind="KButton" X="160" Y="220" Width="80" Height="24"/>)";
    t += "</Dialog></Layout>";
    return t;
}
