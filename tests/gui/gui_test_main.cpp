// One QApplication for every widget test, on the offscreen platform so the
// suite runs without a display. The platform must be chosen before the
// application object exists; ctest's discovery run goes through here too.
#include <QApplication>
#include <QFile>
#include <QIcon>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>

#include <dlfcn.h>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define PIGMENTA_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define PIGMENTA_ASAN 1
#endif

#ifdef PIGMENTA_ASAN
// Font and platform libraries keep caches for the life of the process; they
// are not ours to free. Everything of Pigmenta's own is still checked.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig\n"
           "leak:libfreetype\n"
           "leak:libglib-2.0\n"
           "leak:libdbus-1\n"
           "leak:QFontconfigDatabase\n"
           // The scanner library's test backend keeps its read buffer after a
           // simulated device fault.
           "leak:libsane-test\n";
}
#endif

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Settings written by widgets under test must never reach the user's files.
    qputenv("XDG_CONFIG_HOME", "/nonexistent-pigmenta-test-config");
    // Scanners: a private configuration folder without backends, so no test
    // probes real devices. The library takes its folder once per process;
    // the scanning tests write their backend's files into this one.
    QTemporaryDir saneConfig;
    QFile(saneConfig.filePath(QStringLiteral("dll.conf"))).open(QIODevice::WriteOnly);
    qputenv("SANE_CONFIG_DIR", QFile::encodeName(saneConfig.path()));
    // The test backend stays mapped for the whole run. After a simulated
    // device fault its reader thread can outlive the scan, and the library
    // unloads backends whenever the last user ends it.
    dlopen(PIGMENTA_SANE_BACKEND_DIR "/libsane-test.so.1", RTLD_NOW | RTLD_NODELETE);
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
