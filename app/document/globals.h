// All of the document's free helpers at once; includers move to the headers they use.
#pragma once

#include "borderbands.h"
#include "colors.h"
#include "fonts.h"
#include "initglobals.h"
#include "messages.h"
#include "pagegeometry.h"
#include "pagerules.h"
#include "pagesetup.h"
#include "pagetypes.h"
#include "paths.h"
#include "pixelgeometry.h"
#include "sysinfo.h"
#include "texthelpers.h"
#include "valuetext.h"
#include "webtext.h"

#include <QFont>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
