// The one place that puts the tests' windows on the offscreen platform.
#pragma once

#include <QByteArray>
#include <QtGlobal>

namespace brolvent::testing {

// Called from a test's initMain(), before the application object exists, so no
// display is needed; a platform named in QT_QPA_PLATFORM (say xcb, to watch a
// test run) is kept.
inline void use_offscreen_platform()
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

} // namespace brolvent::testing
