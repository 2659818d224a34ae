#pragma once

// What every fuzz target shares: an application object for the Qt classes that want one, quiet
// logging (warnings about bad input are expected by the million), and a check that turns a
// broken promise into a crash libFuzzer keeps.

#include <QCoreApplication>
#include <cstdio>
#include <cstdlib>

#define FUZZ_REQUIRE(condition)                                                                    \
    do {                                                                                           \
        if (!(condition)) {                                                                        \
            std::fprintf(stderr, "fuzz: broken promise: %s (%s:%d)\n", #condition, __FILE__,       \
                         __LINE__);                                                                \
            std::abort();                                                                          \
        }                                                                                          \
    } while (false)

inline void quietMessages(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    if (type == QtFatalMsg) {
        std::fprintf(stderr, "fatal: %s\n", qPrintable(message));
        std::abort();
    }
}

// For LLVMFuzzerInitialize: an application object that lives until the process ends.
template <typename Application = QCoreApplication> inline void startQt(int *argc, char ***argv)
{
    qInstallMessageHandler(quietMessages);
    static Application *app = new Application(*argc, *argv);
    (void)app;
}
