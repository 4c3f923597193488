#include "AuthorPage.h"

#include "Framework.h"
#include "ProfileKeys.h"

#include <string>

void OpenAuthorHomePage() {
    // The address is a setting; anything but http and https is refused. Either way, and when no
    // browser could be started, the user hears of it.
    const CString strAddress = VuxProfile::GetString(VuxProfile::AuthorPage);
    if (!AfxOpenWebAddress(strAddress.GetString())) {
        const std::string text =
            std::string("ブラウザでホームページを開けませんでした(;_;)\n") + strAddress.GetString();
        AfxMessageBox(text.c_str(), MB_OK | MB_ICONEXCLAMATION);
    }
}
