/*
 * Renders an SVG icon, tinted and sized as the request asks, into a transparent picture. A request
 * splits its id, fetches the SVG text through a cache keyed by weight and name, puts the colour
 * into a copy of that text and draws it. Size and colour are not part of the key, so one cached
 * text serves them all.
 */
#include "appearance/IconImageProvider.h"

#include <QColor>
#include <QFile>
#include <QImage>
#include <QMutexLocker>
#include <QPainter>
#include <QSvgRenderer>

namespace {

constexpr int kDefaultSide = 48;

} // namespace

IconImageProvider::IconImageProvider(const QString &resourceRoot)
    : QQuickImageProvider(QQuickImageProvider::Image)
    , m_resourceRoot(resourceRoot)
{}

QByteArray IconImageProvider::svgText(const QString &weight, const QString &name)
{
    const QString key = weight + u'/' + name;
    // Held through the file read, so two threads asking for the same icon do not both read it.
    QMutexLocker lock(&m_cacheMutex);
    const auto cached = m_svgCache.constFind(key);
    if (cached != m_svgCache.cend())
        return cached.value();
    QByteArray bytes;
    QFile file(QStringLiteral("%1/%2/%3.svg").arg(m_resourceRoot, weight, name));
    if (file.open(QIODevice::ReadOnly))
        bytes = file.readAll();
    // Misses are remembered too, so a missing icon is looked for only once.
    m_svgCache.insert(key, bytes);
    return bytes;
}

QImage IconImageProvider::requestImage(const QString &id, QSize *size, const QSize &requestedSize)
{
    const QStringList parts = id.split(u'/', Qt::KeepEmptyParts);
    const QString weight = parts.value(0);
    const QString name = parts.value(1);
    const QString colorDigits = parts.size() > 2 ? parts.at(2) : QStringLiteral("000000");

    const int width = requestedSize.width() > 0 ? requestedSize.width() : kDefaultSide;
    // A width of 24 alone gives 24 x 24; no size at all gives 48 x 48.
    const int height = requestedSize.height() > 0 ? requestedSize.height() : width;
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    if (size)
        *size = image.size();

    // A weight that lacks the icon falls back to the regular one; if that fails too, the picture
    // stays transparent.
    QByteArray svg = svgText(weight, name);
    if (svg.isEmpty())
        svg = svgText(QStringLiteral("regular"), name);
    if (svg.isEmpty())
        return image;

    QColor color = QColor::fromString(QString(u'#' + colorDigits));
    if (!color.isValid())
        color = Qt::black;
    // Only red, green and blue go into the text; alpha is applied as the painter's opacity.
    // "80FF0000" becomes "#ff0000" at 128/255.
    svg.replace("currentColor", color.name(QColor::HexRgb).toLatin1());

    QSvgRenderer renderer(svg);
    if (!renderer.isValid())
        return image;
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setOpacity(color.alphaF());
    renderer.render(&painter, QRectF(0, 0, width, height));
    return image;
}
