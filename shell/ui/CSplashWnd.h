#pragma once

#include "widgets/CShapedDialog.h"

// The start-up picture: a shaped window, centred on the screen and on top, that start-up creates
// first and removes last. It has no timer of its own.
class CSplashWnd : public CShapedDialog
{
    Q_OBJECT

public:
    CSplashWnd();

    // Shows the window and paints it at once, so it is on screen while start-up blocks.
    void ShowNow();
};
