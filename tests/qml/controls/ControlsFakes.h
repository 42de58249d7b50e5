#pragma once

#include <QColor>
#include <QQmlPropertyMap>
#include <QQuickImageProvider>

// Stand-ins for the appearance services, so the controls are tested (and drawn) on their own.

// The design tokens the controls read, with light and dark values close to the default theme.
class FakeTheme : public QQmlPropertyMap
{
    Q_OBJECT
public:
    explicit FakeTheme(bool dark = false, QObject *parent = nullptr);

    // The text scale comes from the "textScale" token, as the real theme's does.
    Q_INVOKABLE int px(int size) const;
    Q_INVOKABLE QColor textOn(const QColor &background) const;
    Q_INVOKABLE void setOverride(const QString &key, const QVariant &value);

    void setDark(bool dark);
    // Motion durations; tests run with 0 so that every look change is immediate.
    void setDurations(int fast, int normal, int slow);
};

// Turns a sticker id into an address of the "fake" image provider; empty for unknown ids.
class FakeStickers : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
    Q_INVOKABLE QString url(const QString &id) const;
};

// Serves a plain square of the requested size for any id (icons and stickers alike).
class FakeImages : public QQuickImageProvider
{
public:
    FakeImages();
    QImage requestImage(const QString &id, QSize *size, const QSize &requestedSize) override;
};
