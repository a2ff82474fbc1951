/*
 * Holds publishing state shared by the publish windows: server time, last puzzle link, and e-mail
 * and browser flags. It also gathers a hosting identity from settings, the sanitized user name and
 * the executable's file age stamp.
 */
#include "hostingstate.h"

#include "document.h"
#include "httpclient.h"
#include "paths.h"
#include "preferences.h"
#include "sysinfo.h"
#include "webtext.h"

#include <QCoreApplication>

qint64 ServerTime = 0;
QString LastPuzzleLink;
bool EmailPublishing = false;
bool BrowserLaunched = false;

THostingIdentity HostingIdentity()
{
    THostingIdentity id;
    id.Server = HostingBaseUrl();
    id.Group = HostingGroup();
    id.Account = SanitizeName(GetWindowsUserName());
    id.InstallNumber = Doc().prefs().InstallNumber;
    id.InstallDate = Doc().prefs().InstallDate;
    id.ExeTimeStamp = FileAgeStamp(QCoreApplication::applicationFilePath());
    id.PostingEmail = HostingPostingEmail();
    return id;
}

bool HostingConfigured()
{
    // Both parts must hold: the group must differ from the text "0" and the base URL must pass
    // IsWebAddress.
    return HostingGroup() != QLatin1String("0") && HostingProtocol::IsWebAddress(HostingBaseUrl());
}
