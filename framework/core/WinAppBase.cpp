/*
 * Keeps a stack of live application objects so that AfxGetApp finds the newest, falling back to a
 * headless instance. It routes profile reads and writes either straight to the profile file or,
 * while a CProfileTransaction is open, through that transaction's batch. The profile path is
 * worked out at each call from XDG_CONFIG_HOME or the home folder, plus the program's name. A
 * transaction installs its own batch only when none is open. Commit or the destructor detaches
 * that batch from the application before deleting it.
 */
#include "WinAppBase.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <pwd.h>
#include <unistd.h>

namespace {

// Live application objects, oldest first; AfxGetApp answers the newest.
std::vector<CWinAppBase*>& Registry() {
    // As a function-local static, the registry exists before any application object's constructor
    // uses it.
    static std::vector<CWinAppBase*> apps;
    return apps;
}

std::string HomeFolder() {
    // A set, non-empty HOME wins. Otherwise the password entry of the effective user is used, with
    // a 16384-byte buffer when sysconf gives no size.
    const char* home = std::getenv("HOME");
    if (home && *home) return home;
    long n = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buf(n > 0 ? static_cast<size_t>(n) : 16384);
    passwd pw{};
    passwd* result = nullptr;
    if (::getpwuid_r(::geteuid(), &pw, buf.data(), buf.size(), &result) == 0 && result && result->pw_dir)
        return result->pw_dir;
    return {};
}

// The file name of the running program; empty when the system does not tell.
const std::string& ExecutableName() {
    // This is worked out once, on first use. readlink writes no terminator, so only its n bytes
    // are kept. When there is no slash, npos + 1 wraps to 0 and the whole path is the name.
    static const std::string s_name = [] {
        std::string path(4096, '\0');
        const ssize_t n = ::readlink("/proc/self/exe", path.data(), path.size());
        path.resize(n > 0 ? size_t(n) : 0);
        return path.substr(path.find_last_of('/') + 1);
    }();
    return s_name;
}

} // namespace

// Only registered instances are removed in the destructor. The headless instance is never pushed.
CWinAppBase::CWinAppBase() : m_bRegistered(true) {
    Registry().push_back(this);
}

CWinAppBase::CWinAppBase(HeadlessTag) {}

CWinAppBase::~CWinAppBase() {
    if (m_bRegistered) {
        auto& apps = Registry();
        // Erasing by value lets applications be destroyed in any order.
        apps.erase(std::remove(apps.begin(), apps.end(), this), apps.end());
    }
}

CWinAppBase* AfxGetApp() {
    auto& apps = Registry();
    if (!apps.empty()) return apps.back();
    // Created on first need, and only when no application object is alive.
    static CWinAppBase headless{CWinAppBase::HeadlessTag{}};
    return &headless;
}

CString CWinAppBase::GetProfilePath() const {
    const std::string name = m_pszExeName ? m_pszExeName : ExecutableName();
    if (name.empty()) return CString();
    std::string base;
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    // A relative XDG_CONFIG_HOME is ignored in favour of ~/.config.
    if (xdg && xdg[0] == '/') {
        base = xdg;
    } else {
        std::string home = HomeFolder();
        if (home.empty()) return CString();
        base = home + "/.config";
    }
    // Example: "/cfg/" with name "app" gives "/cfg/app/app.ini".
    while (base.size() > 1 && base.back() == '/')
        base.pop_back();
    return CString(base + "/" + name + "/" + name + ".ini");
}

UINT CWinAppBase::GetProfileInt(const char* lpszSection, const char* lpszEntry, int nDefault) {
    // With no batch the read goes to the file. With a batch it sees the held writes, and a missing
    // entry gives nDefault.
    if (!m_pBatch) return GetPrivateProfileInt(lpszSection, lpszEntry, nDefault, GetProfilePath());
    CString value;
    if (!m_pBatch->Read(lpszSection, lpszEntry, value)) return static_cast<UINT>(nDefault);
    return static_cast<UINT>(ParseProfileInt(value, nDefault));
}

CString CWinAppBase::GetProfileString(const char* lpszSection, const char* lpszEntry,
                                      const char* lpszDefault) {
    CString value;
    bool bFound = m_pBatch ? m_pBatch->Read(lpszSection, lpszEntry, value)
                           : ReadProfileValue(GetProfilePath(), lpszSection, lpszEntry, value);
    return bFound ? value : CString(lpszDefault ? lpszDefault : "");
}

BOOL CWinAppBase::WriteProfileInt(const char* lpszSection, const char* lpszEntry, int nValue) {
    char text[16];
    // 16 bytes holds any 32-bit int, such as "-2147483648" and its terminator.
    std::snprintf(text, sizeof text, "%d", nValue);
    return WriteProfileString(lpszSection, lpszEntry, text);
}

BOOL CWinAppBase::WriteProfileString(const char* lpszSection, const char* lpszEntry, const char* lpszValue) {
    if (m_pBatch) return m_pBatch->WriteString(lpszSection, lpszEntry, lpszValue);
    return WritePrivateProfileString(lpszSection, lpszEntry, lpszValue, GetProfilePath());
}

CProfileTransaction::CProfileTransaction(CWinAppBase* pApp) : m_pApp(pApp ? pApp : AfxGetApp()) {
    // When another transaction's batch is installed, this one joins it and m_pOwnBatch stays null.
    if (!m_pApp->m_pBatch) {
        m_pOwnBatch = new CProfileBatch(m_pApp->GetProfilePath());
        m_pApp->m_pBatch = m_pOwnBatch;
    }
}

CProfileTransaction::~CProfileTransaction() {
    if (m_pOwnBatch) {
        // The batch is detached only while it is still the application's current one.
        if (m_pApp->m_pBatch == m_pOwnBatch) m_pApp->m_pBatch = nullptr;
        delete m_pOwnBatch;
    }
}

BOOL CProfileTransaction::Commit() {
    // A second Commit returns TRUE and writes nothing.
    if (m_bDone) return TRUE;
    m_bDone = true;
    if (!m_pOwnBatch) return TRUE; // the outer transaction writes
    // Detaching before writing sends later profile writes to the file.
    if (m_pApp->m_pBatch == m_pOwnBatch) m_pApp->m_pBatch = nullptr;
    BOOL bResult = m_pOwnBatch->Commit();
    delete m_pOwnBatch;
    m_pOwnBatch = nullptr;
    return bResult;
}
