#pragma once

#include <QDate>
#include <QList>
#include <QObject>
#include <QString>
#include <QVariantList>
#include <QVariantMap>

// US holidays and observances of a year, each with a sticker, computed on demand. A switch in
// the key-value store turns the whole feature off.
class HolidayProvider : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool enabled READ enabled WRITE setEnabled NOTIFY enabledChanged)

public:
    struct Holiday
    {
        QDate date;
        QString name;
        QString sticker;
    };

    explicit HolidayProvider(QObject *parent = nullptr);

    bool enabled() const { return m_enabled; }
    void setEnabled(bool on);

    Q_INVOKABLE QVariantList inMonth(int year, int month) const;
    Q_INVOKABLE QVariantMap on(int year, int month, int day) const;

    static QList<Holiday> holidaysForYear(int year);
    static QDate easterSunday(int year);

signals:
    void enabledChanged();

private:
    bool m_enabled = true;
};
