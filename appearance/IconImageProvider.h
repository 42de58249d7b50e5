#pragma once

#include <QByteArray>
#include <QHash>
#include <QMutex>
#include <QQuickImageProvider>
#include <QString>

// Serves "image://icon/<weight>/<name>/<RRGGBB or AARRGGBB>": the compiled-in monochrome SVG
// icon rendered in that colour at the requested size. The engine may call it from its
// image-loading thread, so the cache of SVG texts sits behind a mutex.
class IconImageProvider : public QQuickImageProvider
{
public:
    explicit IconImageProvider(const QString &resourceRoot = QStringLiteral(":/icons"));

    QImage requestImage(const QString &id, QSize *size, const QSize &requestedSize) override;

private:
    QByteArray svgText(const QString &weight, const QString &name);

    const QString m_resourceRoot;
    QHash<QString, QByteArray> m_svgCache;
    QMutex m_cacheMutex;
};
