// CWinAppBase: the part of the application object that needs no window system, namely the
// application profile. The desktop program's CWinApp derives from it; headless code and tests use
// the default instance that AfxGetApp returns when no application object exists.
#pragma once

#include "CString.h"
#include "Profile.h"
#include "WinTypes.h"

class CProfileTransaction;

class CWinAppBase {
public:
    // Becomes the application that AfxGetApp returns, until it is destroyed (the one it replaced,
    // if any, comes back then).
    CWinAppBase();
    virtual ~CWinAppBase();
    CWinAppBase(const CWinAppBase&) = delete;
    CWinAppBase& operator=(const CWinAppBase&) = delete;

    // $XDG_CONFIG_HOME/NAME/NAME.ini, or ~/.config/NAME/NAME.ini when XDG_CONFIG_HOME is unset,
    // empty or relative: the profile is named after the program, NAME being m_pszExeName or,
    // while that is null, the executable's file name. Worked out at each call, so a changed
    // environment takes effect at once. Empty when neither XDG_CONFIG_HOME nor a home folder is
    // known (reads then give the defaults and writes fail).
    virtual CString GetProfilePath() const;

    // The profile functions: GetPrivateProfileInt/String and WritePrivateProfileString on the
    // profile file. Inside a CProfileTransaction, writes are held until it commits and reads see
    // them. lpszDefault null means "".
    UINT GetProfileInt(const char* lpszSection, const char* lpszEntry, int nDefault);
    CString GetProfileString(const char* lpszSection, const char* lpszEntry,
                             const char* lpszDefault = nullptr);
    // Both return FALSE when the write failed or was refused (see WritePrivateProfileString); a
    // null value removes the entry, a null entry (WriteProfileString) the whole section.
    BOOL WriteProfileInt(const char* lpszSection, const char* lpszEntry, int nValue);
    BOOL WriteProfileString(const char* lpszSection, const char* lpszEntry, const char* lpszValue);

    // The program's name, set by the program: it names the profile (see GetProfilePath) and the
    // temporary files that saves and profile writes make beside their targets (null: "tmp").
    const char* m_pszExeName = nullptr;

private:
    friend class CProfileTransaction;
    struct HeadlessTag {};
    explicit CWinAppBase(HeadlessTag);
    friend CWinAppBase* AfxGetApp();

    bool m_bRegistered = false;        // false for the headless default instance
    CProfileBatch* m_pBatch = nullptr; // the open transaction's writes, if any
};

// The application object: the last CWinAppBase constructed and still alive, or a headless
// default instance when there is none. Never null.
CWinAppBase* AfxGetApp();

// Makes the application's profile writes within its lifetime one replacement of the file:
//
//     CProfileTransaction tx;                        // AfxGetApp()'s profile
//     AfxGetApp()->WriteProfileInt("Option", "nData", 1);
//     m_fontSetting.Save(section, prefix, &lf, &extra);
//     if (!tx.Commit()) ...                          // nothing written, old file intact
//
// A transaction opened while another is open on the same application joins it: its Commit
// returns TRUE and leaves the writing to the outer one. Destroyed without Commit, the held writes
// are dropped.
class CProfileTransaction {
public:
    explicit CProfileTransaction(CWinAppBase* pApp = AfxGetApp());
    ~CProfileTransaction();
    CProfileTransaction(const CProfileTransaction&) = delete;
    CProfileTransaction& operator=(const CProfileTransaction&) = delete;

    // See CProfileBatch::Commit. Later writes through the application go straight to the file.
    BOOL Commit();

private:
    CWinAppBase* m_pApp;
    CProfileBatch* m_pOwnBatch = nullptr; // null when joined to an outer transaction
    bool m_bDone = false;
};
