#include "appearance/FontLibrary.h"

#include <QDir>
#include <QFontDatabase>
#include <QHash>
#include <QResource>
#include <QStringList>

namespace {

const QString kFontFolder = QStringLiteral(":/fonts");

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
        const QDir folder(kFontFolder);
        for (const QString &name : folder.entryList({QStringLiteral("*.ttf")}, QDir::Files)) {
            const qsizetype hyphen = name.indexOf(QLatin1Char('-'));
            files[familyKey(QStringView(name).left(hyphen < 0 ? name.size() - 4 : hyphen))]
                .files.append(folder.filePath(name));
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
