/*
 * Moves the test process into a throwaway profile by creating folders under one temporary root and
 * pointing environment variables at them. The root is static, so it lasts until the program exits
 * and a repeated call reuses the same folders.
 */
#include "tests/common/TestMain.h"

#include <QDir>

namespace TandryTest {

QTemporaryDir &makePrivateProfile()
{
    static QTemporaryDir root;
    const QString base = root.path();
    const struct
    {
        const char *variable;
        const char *folder;
    } places[] = {
        {"HOME", "home"},
        {"XDG_CONFIG_HOME", "config"},
        {"XDG_DATA_HOME", "data"},
        {"XDG_CACHE_HOME", "cache"},
        {"XDG_RUNTIME_DIR", "runtime"},
    };
    for (const auto &place : places) {
        const QString path = base + QLatin1Char('/') + QLatin1String(place.folder);
        QDir().mkpath(path);
        qputenv(place.variable, path.toLocal8Bit());
    }
    // The XDG rules require a runtime folder that its owner alone can enter.
    QFile::setPermissions(base + QStringLiteral("/runtime"),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QDir().mkpath(base + QStringLiteral("/home/Documents"));
    qputenv("XDG_DOCUMENTS_DIR", (base + QStringLiteral("/home/Documents")).toLocal8Bit());
    return root;
}

} // namespace TandryTest
