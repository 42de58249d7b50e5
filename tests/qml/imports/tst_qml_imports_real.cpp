#include <QDir>
#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QUrl>
#include <QtQuickTest>

#include "data/Database.h"
#include "integrations/IntegrationSetup.h"
#include "models/CalendarViewModel.h"
#include "models/EventViewModel.h"
#include "models/TaskViewModel.h"
#include "tests/common/QmlTestSetup.h"
#include "tests/common/TestMain.h"
#include "tests/integrations/PdfFixtures.h"
#include "tests/models/ModelTestSupport.h"

namespace {

// Local times are written as they read, in one zone with a daylight-saving change.
const ModelTest::NewYorkZone newYorkZone;

QString urlOf(const QString &path)
{
    return QUrl::fromLocalFile(path).toString();
}

} // namespace

// The files the dialogs are given and a look into the private database.
class ImportFixtures : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    // A committed printout: a schedule or syllabus page printed to PDF.
    Q_INVOKABLE QString printout(const QString &name) const
    {
        return urlOf(QStringLiteral(TANDRY_PRINTOUTS_DIR "/") + name);
    }
    // A committed file named by the case it shows ("empty.pdf", "not-a-pdf.pdf").
    Q_INVOKABLE QString caseFile(const QString &name) const
    {
        return urlOf(QStringLiteral(TANDRY_IMPORT_CASES_DIR "/") + name);
    }
    // A printout that reads perfectly once decrypted, written with an encryption dictionary in
    // its trailer, so only the encryption can make it fail.
    Q_INVOKABLE QString encryptedCopy(const QString &printoutName)
    {
        QFile source(QStringLiteral(TANDRY_PRINTOUTS_DIR "/") + printoutName);
        QFile out(m_dir.filePath(QStringLiteral("encrypted.pdf")));
        if (!source.open(QIODevice::ReadOnly) || !out.open(QIODevice::WriteOnly))
            return {};
        out.write(PdfFixtures::encrypted(source.readAll()));
        return urlOf(out.fileName());
    }
    // A copy of a printout or case file under another name, as users name their files.
    Q_INVOKABLE QString copyAs(const QString &url, const QString &name)
    {
        const QString target = m_dir.filePath(name);
        QFile::remove(target);
        return QFile::copy(QUrl(url).toLocalFile(), target) ? urlOf(target) : QString();
    }
    // The first column of every row of a query, as text.
    Q_INVOKABLE QStringList rows(const QString &sql) const
    {
        QStringList values;
        QSqlQuery query(Database::instance().connection());
        if (!query.exec(sql))
            return {QStringLiteral("query failed: ") + sql};
        while (query.next())
            values.append(query.value(0).toString());
        return values;
    }
    Q_INVOKABLE bool exec(const QString &sql)
    {
        QSqlQuery query(Database::instance().connection());
        return query.exec(sql);
    }

private:
    QTemporaryDir m_dir;
};

// The real importers, event, task and calendar models on a private database, wired the way
// start-up wires them; the rest of the main window's services are the shared stand-ins.
class ImportsRealSetup : public TandryTest::QmlTestSetup
{
protected:
    // Before the printed weeks, so every shift and removal in them lies ahead.
    void prepareApplication() override { Clock::setNow(ModelTest::at(2026, 12, 10, 9, 0)); }
    void publish(QQmlEngine *engine, QQmlContext *root) override
    {
        auto *events = new EventViewModel(engine);
        auto *calendar = new CalendarViewModel(engine);
        auto *tasks = new TaskViewModel(engine);
        root->setContextProperty(QStringLiteral("eventVM"), events);
        root->setContextProperty(QStringLiteral("calendarVM"), calendar);
        root->setContextProperty(QStringLiteral("taskVM"), tasks);
        registerIntegrations([root](const QString &name,
                                    QObject *object) { root->setContextProperty(name, object); },
                             engine, events, tasks);
        root->setContextProperty(QStringLiteral("fixtures"), new ImportFixtures(engine));
    }
};

TANDRY_QML_TEST_MAIN(tst_qml_imports_real, ImportsRealSetup)

#include "tst_qml_imports_real.moc"
