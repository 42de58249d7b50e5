#include "app/PipelineCache.h"

#include <QDir>
#include <QFile>
#include <QString>

namespace PipelineCache {

QString filePath(const QString &folder)
{
    return QDir(folder).filePath(QStringLiteral("pipelines.bin"));
}

void keepIn(const QString &folder)
{
    if (folder.isEmpty() || !QDir().mkpath(folder))
        return;
    const QByteArray file = QFile::encodeName(filePath(folder));
    // A first start has nothing to load yet (Qt would warn of a missing file).
    if (qEnvironmentVariableIsEmpty("QSG_RHI_PIPELINE_CACHE_LOAD") &&
        QFile::exists(filePath(folder)))
        qputenv("QSG_RHI_PIPELINE_CACHE_LOAD", file);
    if (qEnvironmentVariableIsEmpty("QSG_RHI_PIPELINE_CACHE_SAVE"))
        qputenv("QSG_RHI_PIPELINE_CACHE_SAVE", file);
}

} // namespace PipelineCache
