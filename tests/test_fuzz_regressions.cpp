// SPDX-License-Identifier: GPL-3.0-or-later
// Every input the fuzzers ever broke the program with, and their seeds, run
// through the same checks the fuzz targets make.
#include "fuzz/checks.h"

#include <QDir>
#include <QFile>
#include <QTest>

namespace {

struct InputFolder {
    QString path;
    bool mayBeMissing;
};

// Folders whose every file is one input. The regressions appear with the
// first finding; a seed folder that is missing or empty is a fault of its
// own, since it would leave this test with nothing to run.
const QList<InputFolder> kInputFolders = {
    {QStringLiteral(TUNOVO_TEST_DATA "/fuzz-regressions"), true},
    {QStringLiteral(TUNOVO_FUZZ_CORPUS "/open"), false},
    {QStringLiteral(TUNOVO_FUZZ_CORPUS "/line_reader"), false},
    {QStringLiteral(TUNOVO_FUZZ_CORPUS "/open_window"), false},
    {QStringLiteral(TUNOVO_FUZZ_CORPUS "/export"), false},
};

}  // namespace

class TestFuzzRegressions : public QObject {
    Q_OBJECT

private slots:
    void inputsKeepTheInvariants_data();
    void inputsKeepTheInvariants();
    void cleanupTestCase() { fuzzchecks::closeOpenWindow(); }
};

void TestFuzzRegressions::inputsKeepTheInvariants_data()
{
    QTest::addColumn<QString>("path");
    for (const InputFolder &folder : kInputFolders) {
        const QDir dir(folder.path);
        const QFileInfoList files = dir.entryInfoList(QDir::Files, QDir::Name);
        if (!folder.mayBeMissing)
            QVERIFY2(!files.isEmpty(), qPrintable(folder.path + QStringLiteral(" holds no inputs")));
        for (const QFileInfo &file : files) {
            const QString name = dir.dirName() + QLatin1Char('/') + file.fileName();
            QTest::newRow(qPrintable(name)) << file.filePath();
        }
    }
}

void TestFuzzRegressions::inputsKeepTheInvariants()
{
    QFETCH(QString, path);
    QFile file(path);
    QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(path));
    const QByteArray bytes = file.readAll();

    const QString lineFault = fuzzchecks::checkLineReader(bytes);
    QVERIFY2(lineFault.isEmpty(), qPrintable(lineFault));
    const QString openFault = fuzzchecks::checkOpen(bytes);
    QVERIFY2(openFault.isEmpty(), qPrintable(openFault));
    const QString windowFault = fuzzchecks::checkOpenInWindow(bytes);
    QVERIFY2(windowFault.isEmpty(), qPrintable(windowFault));
    const QString exportFault = fuzzchecks::checkExport(bytes);
    QVERIFY2(exportFault.isEmpty(), qPrintable(exportFault));
}

QTEST_MAIN(TestFuzzRegressions)
#include "test_fuzz_regressions.moc"
