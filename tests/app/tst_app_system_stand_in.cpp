#include <QMetaMethod>
#include <QMetaProperty>
#include <QtTest>

#include "app/AppSystem.h"
#include "tests/common/PageFakes.h"
#include "tests/common/TestMain.h"

// The QML tests of the window and its pages run over a stand-in of the desktop side. A member
// the real one has and the stand-in lacks would fail only in the planner; one the stand-in has
// and the real one lacks (a name changed on one side) would let a screen pass its tests and fail
// in the planner.
class TestAppSystemStandIn : public QObject
{
    Q_OBJECT

    // What QML reaches of an object: its properties, and its public functions and signals.
    static QStringList members(const QMetaObject &type)
    {
        QStringList out;
        for (int i = QObject::staticMetaObject.propertyCount(); i < type.propertyCount(); ++i)
            out << QStringLiteral("property %1 %2")
                       .arg(QLatin1String(type.property(i).typeName()),
                            QLatin1String(type.property(i).name()));
        for (int i = QObject::staticMetaObject.methodCount(); i < type.methodCount(); ++i) {
            const QMetaMethod method = type.method(i);
            if (method.access() != QMetaMethod::Public)
                continue;
            out << QStringLiteral("%1 %2 %3")
                       .arg(method.methodType() == QMetaMethod::Signal ? QStringLiteral("signal")
                                                                       : QStringLiteral("method"),
                            QLatin1String(method.typeName()),
                            QLatin1String(method.methodSignature()));
        }
        return out;
    }

    static QStringList missingFrom(const QStringList &from, const QStringList &in)
    {
        QStringList missing;
        for (const QString &member : from) {
            if (!in.contains(member))
                missing << member;
        }
        return missing;
    }

private slots:
    void standInOffersWhatTheRealOneOffers()
    {
        const QStringList real = members(AppSystem::staticMetaObject);
        const QStringList standIn = members(FakeAppSystem::staticMetaObject);
        QVERIFY(real.size() > 20);
        const QStringList lacking = missingFrom(real, standIn);
        QVERIFY2(lacking.isEmpty(), qPrintable(lacking.join(QStringLiteral(", "))));
        // Only what a test reads of the stand-in itself.
        const QStringList extra = missingFrom(standIn, real);
        QCOMPARE(extra, QStringList{QStringLiteral("property int titleBarCalls")});
    }
};

TANDRY_TEST_MAIN(TestAppSystemStandIn)

#include "tst_app_system_stand_in.moc"
