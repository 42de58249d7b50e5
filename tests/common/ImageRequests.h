#pragma once

#include <QImage>
#include <QQuickImageProvider>

// Counts what QML asks of it, so a test can show that a text with image markup loads nothing.
class ImageRequests : public QQuickImageProvider
{
    Q_OBJECT
    Q_PROPERTY(int count READ count)
public:
    ImageRequests()
        : QQuickImageProvider(QQuickImageProvider::Image)
    {}
    int count() const { return m_count; }
    QImage requestImage(const QString &, QSize *size, const QSize &) override
    {
        ++m_count;
        QImage image(8, 8, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::red);
        if (size)
            *size = image.size();
        return image;
    }

private:
    int m_count = 0;
};
