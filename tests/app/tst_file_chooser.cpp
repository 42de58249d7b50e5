#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QQuickWindow>
#include <QStandardPaths>
#include <QStyle>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include "app/AppSystem.h"
#include "app/platform/DesktopPlatform.h"
#include "app/platform/FileChooser.h"
#include "tests/common/TestMain.h"

// The planner's file dialog as Qt gives it on a desktop without a dialog of its own (here: the
// widget dialog), reached as the screens reach it, through the system object.
class TestFileChooser : public QObject
{
    Q_OBJECT

    // What the dialog showed when it opened, and the files "typed" into it.
    struct Seen
    {
        bool opened = false;
        QFileDialog::FileMode mode = QFileDialog::AnyFile;
        QString folder;
        QStringList filters;
        QColor window;
        QString title;
    };

    // Answers the next dialog: notes what it shows, then picks `files` from the folder it opened
    // in (none: cancels).
    static void answerNextDialog(Seen *seen, const QStringList &files)
    {
        QTimer::singleShot(0, [seen, files] {
            auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
            if (!dialog) {
                answerNextDialog(seen, files);
                return;
            }
            seen->opened = true;
            seen->mode = dialog->fileMode();
            seen->folder = dialog->directory().absolutePath();
            seen->filters = dialog->nameFilters();
            seen->window = dialog->palette().color(QPalette::Window);
            seen->title = dialog->windowTitle();
            if (files.isEmpty()) {
                dialog->reject();
                return;
            }
            QStringList quoted;
            for (const QString &file : files)
                quoted << QLatin1Char('"') + file + QLatin1Char('"');
            dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"))
                ->setText(quoted.join(QLatin1Char(' ')));
            QMetaObject::invokeMethod(dialog, "accept");
        });
    }

    std::unique_ptr<AppSystem> makeSystem()
    {
        AppSystemConfig config;
        config.dataFolder = m_dir.filePath(QStringLiteral("data"));
        config.backupFolder = m_dir.filePath(QStringLiteral("backups"));
        config.logFile = m_dir.filePath(QStringLiteral("data/tandry.log"));
        config.connectionName = QStringLiteral("no-database-here");
        config.settingsFile = m_dir.filePath(QStringLiteral("settings.ini"));
        config.appName = QStringLiteral("Tandry");
        return std::make_unique<AppSystem>(config, std::make_unique<DesktopPlatform>());
    }

    QTemporaryDir m_dir;
    QString m_documents;

private slots:
    void initTestCase()
    {
        m_documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        QVERIFY(QDir().mkpath(m_documents));
        for (const char *name : {"week 1.pdf", "week 2.pdf", "week 3.pdf"}) {
            QFile file(QDir(m_documents).filePath(QLatin1String(name)));
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
    }

    // Several PDFs chosen at once come back, every one, from the Documents folder; a dialog for
    // one file takes one.
    void choosesWhatItIsAskedFor_data()
    {
        QTest::addColumn<bool>("several");
        QTest::addColumn<QStringList>("typed");
        QTest::addColumn<int>("mode");
        QTest::addColumn<QStringList>("chosen");
        QTest::newRow("several") << true << QStringList{"week 1.pdf", "week 3.pdf"}
                                 << int(QFileDialog::ExistingFiles)
                                 << QStringList{"week 1.pdf", "week 3.pdf"};
        QTest::newRow("one") << false << QStringList{"week 2.pdf"} << int(QFileDialog::ExistingFile)
                             << QStringList{"week 2.pdf"};
        QTest::newRow("cancelled")
            << true << QStringList() << int(QFileDialog::ExistingFiles) << QStringList();
    }
    void choosesWhatItIsAskedFor()
    {
        QFETCH(bool, several);
        QFETCH(QStringList, typed);
        QFETCH(int, mode);
        QFETCH(QStringList, chosen);
        const auto system = makeSystem();
        Seen seen;
        answerNextDialog(&seen, typed);
        const QVariantList files =
            system->chooseFiles(QStringLiteral("Choose your schedule PDFs"),
                                {QStringLiteral("PDF files (*.pdf)")}, several);
        QVERIFY(seen.opened);
        QCOMPARE(seen.title, QStringLiteral("Choose your schedule PDFs"));
        QCOMPARE(int(seen.mode), mode);
        QCOMPARE(seen.folder, QDir(m_documents).absolutePath());
        QCOMPARE(seen.filters, QStringList{QStringLiteral("PDF files (*.pdf)")});
        QStringList names;
        for (const QVariant &file : files) {
            QVERIFY(file.toUrl().isLocalFile());
            names << QFileInfo(file.toUrl().toLocalFile()).fileName();
        }
        QCOMPARE(names, chosen);
    }

    // The dialog wears the theme's dark colours in dark mode and the style's own in light mode,
    // following every change of the theme.
    void followsDarkMode()
    {
        const auto system = makeSystem();
        const QColor night(0x24, 0x1b, 0x2b);
        system->setTitleBarColors(night, QColor(0xf4, 0xe8, 0xf0), true);
        Seen dark;
        answerNextDialog(&dark, {});
        system->chooseFiles(QStringLiteral("Choose a photo"), {}, false);
        QCOMPARE(dark.window, night);

        system->setTitleBarColors(QColor(0xfd, 0xe8, 0xef), QColor(0x3b, 0x22, 0x36), false);
        Seen light;
        answerNextDialog(&light, {});
        system->chooseFiles(QStringLiteral("Choose a photo"), {}, false);
        QCOMPARE(light.window, QApplication::style()->standardPalette().color(QPalette::Window));
    }
};

TANDRY_TEST_MAIN(TestFileChooser)

#include "tst_file_chooser.moc"
