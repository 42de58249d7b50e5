#include "appearance/FontLibrary.h"

#include "resources/Resources.h"

#include <QFontDatabase>
#include <QHash>
#include <QResource>
#include <QStringList>

namespace {

// "Baloo 2" and the files "Baloo2-400.ttf", "Baloo2-700.ttf" share the key "baloo2".
QString familyKey(QStringView family)
{
    QString key;
    key.reserve(family.size());
    for (const QChar c : family) {
        if (c.isLetterOrNumber())
            key.append(c.toLower());
    }
    return key;
}

struct BundledFamily
{
    QStringList files;
    bool registered = false;
};

// Family key to its files.
QHash<QString, BundledFamily> &bundledFamilies()
{
    static QHash<QString, BundledFamily> bundled = [] {
        QHash<QString, BundledFamily> files;
        for (const QString &path : tandryFontFiles()) {
            const QStringView name = QStringView(path).mid(path.lastIndexOf(QLatin1Char('/')) + 1);
            const qsizetype hyphen = name.indexOf(QLatin1Char('-'));
            files[familyKey(name.left(hyphen < 0 ? name.size() - 4 : hyphen))].files.append(path);
        }
        return files;
    }();
    return bundled;
}

void registerFile(const QString &path)
{
    // The resources are stored uncompressed and stay mapped for the life of the process.
    const QResource resource(path);
    if (resource.isValid() && resource.compressionAlgorithm() == QResource::NoCompression) {
        QFontDatabase::addApplicationFontFromData(QByteArray::fromRawData(
            reinterpret_cast<const char *>(resource.data()), resource.size()));
    } else {
        QFontDatabase::addApplicationFont(path);
    }
}

void registerOnce(BundledFamily &family)
{
    if (family.registered)
        return;
    family.registered = true;
    for (const QString &path : std::as_const(family.files))
        registerFile(path);
}

} // namespace

bool FontLibrary::ensureFamily(const QString &family)
{
    auto &bundled = bundledFamilies();
    const auto it = bundled.find(familyKey(family));
    if (it == bundled.end())
        return false;
    registerOnce(*it);
    return true;
}

void FontLibrary::ensureAll()
{
    for (BundledFamily &family : bundledFamilies())
        registerOnce(family);
}
