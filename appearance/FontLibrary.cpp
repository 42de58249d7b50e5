#include "appearance/FontLibrary.h"

#include "appearance/ResourcePages.h"
#include "resources/Resources.h"

#include <QFontDatabase>
#include <QResource>

void FontLibrary::registerAll()
{
    static const bool registered = [] {
        // The font files lie side by side in one resource tree, stored uncompressed, mapped
        // for the life of the process.
        const QStringList files = tandryFontFiles();
        for (const QString &path : files) {
            const QResource resource(path);
            if (!resource.isValid() ||
                resource.compressionAlgorithm() != QResource::NoCompression) {
                QFontDatabase::addApplicationFont(path);
                continue;
            }
            QFontDatabase::addApplicationFontFromData(QByteArray::fromRawData(
                reinterpret_cast<const char *>(resource.data()), resource.size()));
        }
        // The database reads the fonts once more when it first lists them: let it do so now.
        // Registering reads scattered tables of every file and about 12 of the 19 MB end up
        // resident; the pages of the few faces a screen draws with come back when first read.
        QFontDatabase::families();
        ResourcePages::handBack(files);
        return true;
    }();
    Q_UNUSED(registered);
}
