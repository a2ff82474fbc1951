// Details of the computer and its user for support messages and the web features.
#pragma once

#include <QString>

QString GetWindowsVersionName(); // the operating system's name and version
bool IsWorkstation();
int GetMemoryLoad(); // percent of memory in use
qint64 GetUptimeSeconds();
QString FormatUptime();
QString GetWindowsUserName();
QString GetUserInstallName();
