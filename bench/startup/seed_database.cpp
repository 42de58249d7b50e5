// Writes a planner database with a returning user's volume of events around today, for the
// start-up benchmark. Usage: bench_startup_seed <database file> <number of events>
#include "data/Database.h"
#include "data/EventRepository.h"
#include "resources/Resources.h"

#include <QCoreApplication>
#include <QRandomGenerator>
#include <QSqlQuery>

#include <cstdio>

int main(int argc, char *argv[])
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s <database file> <number of events>\n", argv[0]);
        return 2;
    }
    tandryInitResources();
    QCoreApplication app(argc, argv);
    Database database;
    if (!database.initialize(QString::fromLocal8Bit(argv[1])))
        return 1;
    QSqlDatabase &db = database.connection();
    EventRepository events(db);
    QRandomGenerator random(7);
    const int count = QByteArray(argv[2]).toInt();
    const QDate today = QDate::currentDate();
    db.transaction();
    for (int i = 0; i < count; ++i) {
        const QDate day = today.addDays(random.bounded(730) - 365);
        const QDateTime start(day, QTime(6 + random.bounded(14), random.bounded(4) * 15));
        Event event(-1, QStringLiteral("Appointment %1").arg(i), start,
                    start.addSecs(60 * (30 + 15 * random.bounded(8))));
        event.location = i % 5 == 0 ? QStringLiteral("Room %1").arg(i % 40) : QString();
        events.create(event);
    }
    if (!db.commit())
        return 1;
    QSqlQuery(db).exec(QStringLiteral("ANALYZE"));
    std::printf("%d events\n", count);
    return 0;
}
