#pragma once

#include <QObject>
#include <QString>
#include <QUrl>
#include <QVariant>

// Free-form preferences of the user interface under dotted names ("pref." rows of the
// key-value store), imported pictures and the clipboard. QML cannot observe a database row,
// so every write bumps `revision`.
class Prefs : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int revision READ revision NOTIFY changed)

public:
    explicit Prefs(QObject *parent = nullptr);

    int revision() const { return m_revision; }

    Q_INVOKABLE QVariant get(const QString &key, const QVariant &fallback) const;
    Q_INVOKABLE QVariant get(const QString &key) const;
    Q_INVOKABLE void set(const QString &key, const QVariant &value);
    Q_INVOKABLE QString importImage(const QUrl &file, const QString &slot);
    Q_INVOKABLE void copyText(const QString &text);

    static bool isValidSlot(const QString &slot);

signals:
    void changed(const QString &key);

private:
    int m_revision = 0;
};
