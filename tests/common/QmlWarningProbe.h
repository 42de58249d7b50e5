#pragma once

#include <QObject>
#include <QStringList>

// Collects the QML warnings of a run, so each test can require that it caused none.
class QmlWarningProbe : public QObject
{
    Q_OBJECT
public:
    explicit QmlWarningProbe(QObject *parent = nullptr);
    ~QmlWarningProbe() override;

    Q_INVOKABLE QStringList take();
    void record(const QString &line) { m_warnings.append(line); }

private:
    QStringList m_warnings;
};
