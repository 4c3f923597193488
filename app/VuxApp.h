// CVuxApp: the application object. Start-up builds the main frame and opens the first document;
// the application answers About, New, Open, Print setup and help.
#pragma once

#include "Framework.h"
#include "StringList.h"

class CVuxApp : public CWinApp {
public:
    CVuxApp();
    ~CVuxApp() override;

    // The welcome lines (Shift_JIS, no line ends) that an empty view shows one at a time; filled
    // once at start-up and never changed.
    CStringList m_welcome{10};

    BOOL InitInstance() override;

    void OnAppAbout();

    DECLARE_MESSAGE_MAP()
};

extern CVuxApp theApp;
