#include "AuthorPage.h"

#include "Framework.h"
#include "ProfileKeys.h"

void OpenAuthorHomePage() {
    // The address is a setting; anything but http and https is refused, and a browser that does
    // not open is not reported.
    const CString strAddress = VuxProfile::GetString(VuxProfile::AuthorPage);
    AfxOpenWebAddress(strAddress.GetString());
}
