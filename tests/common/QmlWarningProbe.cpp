#include "tests/common/QmlWarningProbe.h"

#include <QByteArray>

namespace {

QmlWarningProbe *theProbe = nullptr;
QtMessageHandler previousHandler = nullptr;

void recordWarnings(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    const bool fromQml = QByteArray(context.file ? context.file : "").endsWith(".qml") ||
                         message.contains(QLatin1String(".qml:"));
    if (theProbe && type != QtDebugMsg && type != QtInfoMsg && fromQml)
        theProbe->record(message);
    if (previousHandler)
        previousHandler(type, context, message);
}

} // namespace

QmlWarningProbe::QmlWarningProbe(QObject *parent)
    : QObject(parent)
{
    theProbe = this;
    previousHandler = qInstallMessageHandler(recordWarnings);
}

QmlWarningProbe::~QmlWarningProbe()
{
    qInstallMessageHandler(previousHandler);
    theProbe = nullptr;
}

QStringList QmlWarningProbe::take()
{
    const QStringList out = m_warnings;
    m_warnings.clear();
    return out;
}
