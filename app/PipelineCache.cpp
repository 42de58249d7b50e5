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
    if (qEnvironmentVariableIsEmpty("QSG_RHI_PIPELINE_CACHE_LOAD"))
        qputenv("QSG_RHI_PIPELINE_CACHE_LOAD", file);
    if (qEnvironmentVariableIsEmpty("QSG_RHI_PIPELINE_CACHE_SAVE"))
        qputenv("QSG_RHI_PIPELINE_CACHE_SAVE", file);
}

} // namespace PipelineCache
