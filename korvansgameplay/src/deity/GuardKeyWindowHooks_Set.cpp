// The guard key bar's answers to the windows below it
// (base/GuardKeyWindowHooks.h), set when the program loads.
#include "base/GuardKeyWindowHooks.h"
#include "deity/KOrvanGuardKeyDlg.h"

namespace {

// The flag exists for its initializer: the comma expression assigns the three hooks during static
// initialization and then yields true. The outer parentheses keep the commas from being read as
// separators between declarators. The lambdas capture nothing, so they convert to plain function
// pointers. Each looks the guard-key window up again on every call and does nothing while it does
// not exist, so no window pointer is held between calls.
const bool g_bGuardKeyWindowHooksSet = (SGuardKeyWindowHooks::s_pfnHide =
                                            [] {
                                                if (KOrvanGuardKeyDlg* guard = KOrvanGuardKeyDlg::Find())
                                                    guard->ShowWindow(eShow_Hide, 0);
                                            },
                                        SGuardKeyWindowHooks::s_pfnUpdateUI =
                                            [] {
                                                if (KOrvanGuardKeyDlg* guard = KOrvanGuardKeyDlg::Find())
                                                    guard->UpdateGuardKeyUI();
                                            },
                                        SGuardKeyWindowHooks::s_pfnRefreshUI =
                                            [] {
                                                if (KOrvanGuardKeyDlg* guard = KOrvanGuardKeyDlg::Find())
                                                    guard->RefreshUI();
                                            },
                                        true);

}  // namespace
