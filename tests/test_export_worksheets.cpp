// SPDX-License-Identifier: GPL-3.0-or-later
// PDFs engraved by LilyPond read back as text: a melody's title and key, a
// worksheet's every exercise and its answer key, hostile titles and file
// names as plain text; and no output at all without a LilyPond to run.
#include "support/export_process.h"
#include "support/sheet_melodies.h"

#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QTest>

using exportprocess::Run;

namespace {

// The text of each page of a PDF.
QStringList pagesOf(const QString &pdf)
{
    // If sheetmelodies::tool gives an empty path, no pages come back, so the callers' page-count
    // and text checks fail instead of starting a program that is not there.
    const QString pdftotext = sheetmelodies::tool("pdftotext", "poppler-utils");
    if (pdftotext.isEmpty())
        return {};
    const programrun::Run read = programrun::run(pdftotext, {pdf, "-"});
    // pdftotext ends each page with a form feed, so the split leaves one empty piece after the
    // last page; that piece is dropped below so that a one-page PDF counts as one page.
    QStringList pages = read.out.split(u'\f');
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty())
        pages.removeLast();
    return pages;
}

// Runs tunovo-export with PATH set to the folder alone.
Run runWithPath(const QString &path, const QStringList &arguments)
{
    // Only PATH is replaced; the rest of the environment is inherited, so only a lilypond in the
    // given folder can be found.
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("PATH"), path);
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(TUNOVO_EXPORT_PROGRAM), arguments);
    Run result;
    // exitCode is set only when the program ends normally within 60 seconds; after a timeout or a
    // crash it keeps whatever value Run starts with.
    if (process.waitForFinished(60000) && process.exitStatus() == QProcess::NormalExit)
        result.exitCode = process.exitCode();
    result.err = QString::fromLocal8Bit(process.readAllStandardError());
    return result;
}

}  // namespace

// Slots run the export program through exportprocess::run or runWithPath and judge the result by
// its standard error, exit code, the text of the PDF's pages and the files left in the test
// folder.
class TestExportWorksheets : public QObject {
    Q_OBJECT

private slots:
    void pdfShowsTitleAndKey();
    void worksheetShowsEveryExerciseAndItsKey();
    void withoutUsableLilyPondNothingIsWritten_data();
    void withoutUsableLilyPondNothingIsWritten();
    void hostileTextsAreEngravedAsText_data();
    void hostileTextsAreEngravedAsText();
};

void TestExportWorksheets::pdfShowsTitleAndKey()
{
    QTemporaryDir dir;
    // Of the three melodies written, the third is the one the check below expects to read as E
    // Phrygian.
    const QString melody = sheetmelodies::write(QDir(dir.path()), 3).at(2);
    const QString output = dir.filePath(QStringLiteral("phrygian.pdf"));
    const Run exported = exportprocess::run({melody, output});
    QCOMPARE(exported.err, QString());
    QCOMPARE(exported.exitCode, 0);
    const QStringList pages = pagesOf(output);
    QCOMPARE(pages.size(), 1);
    // The key line must directly follow the time signature's line, both on the single page.
    QVERIFY2(pages.at(0).contains(QStringLiteral("four-four\nE Phrygian\n")), qPrintable(pages.at(0)));
}

void TestExportWorksheets::worksheetShowsEveryExerciseAndItsKey()
{
    QTemporaryDir dir;
    const QStringList melodies = sheetmelodies::write(QDir(dir.path()));
    const QString output = dir.filePath(QStringLiteral("sheet.pdf"));
    const Run exported = exportprocess::run(QStringList{"--title", "Sight reading", "--answer-key"} + melodies
                                            + QStringList{output});
    QCOMPARE(exported.err, QString());
    QCOMPARE(exported.exitCode, 0);
    const QStringList pages = pagesOf(output);
    QVERIFY2(pages.size() >= 2, qPrintable(pages.join(u'\f')));
    const QString all = pages.join(u'\f');
    QVERIFY2(pages.at(0).startsWith(QStringLiteral("Sight reading\n")), qPrintable(pages.at(0)));
    // The exercises in order, then the key from a page of its own.
    const qsizetype key = all.indexOf(QStringLiteral("Answer key\n"));
    // The form feed before "Answer key" starts the key's page; every exercise heading must come
    // before it. key > 0 also rules out a missing "Answer key", since a not-found index is -1.
    const qsizetype keyPage = all.lastIndexOf(u'\f', key);
    QVERIFY2(key > 0 && keyPage > 0, qPrintable(all));
    const QStringList headings = {"1. C Major", "2. D Dorian", "3. E Phrygian", "4. B♭ Lydian",
                                  "5. E Mixolydian", "6. C Minor", "7. B Locrian"};
    qsizetype exercise = 0;
    qsizetype answer = key;
    // Each heading is searched from the previous match, so the headings must appear in this order:
    // once among the exercises and once again after "Answer key".
    for (const QString &heading : headings) {
        exercise = all.indexOf(heading, exercise);
        answer = all.indexOf(heading, answer);
        QVERIFY2(exercise > 0 && exercise < keyPage, qPrintable(heading));
        QVERIFY2(answer > key, qPrintable(heading));
    }
    // The worksheet is the only PDF in the folder, with no PDF written for each melody.
    QCOMPARE(QDir(dir.path()).entryList({"*.pdf"}, QDir::Files), QStringList{"sheet.pdf"});
}

void TestExportWorksheets::withoutUsableLilyPondNothingIsWritten_data()
{
    QTest::addColumn<QString>("output");
    QTest::addColumn<QByteArray>("standIn");  // a lilypond script on the PATH, or none
    QTest::addColumn<QString>("message");
    const QString missing = QStringLiteral("the Debian package \"lilypond\"");
    QTest::newRow("no lilypond, pdf") << "out.pdf" << QByteArray() << missing;
    QTest::newRow("no lilypond, svg") << "out.svg" << QByteArray() << missing;
    QTest::newRow("no lilypond, png") << "out.png" << QByteArray() << missing;
    // The script prints version 2.22.1, so the export must read the version and refuse it as too
    // old.
    QTest::newRow("LilyPond 2.22") << "out.pdf"
                                   << QByteArray("#!/bin/sh\necho 'GNU LilyPond 2.22.1 (running Guile 2.2)'\n")
                                   << "is LilyPond 2.22, too old: PDF, SVG and PNG need LilyPond 2.24 or later";
    QTest::newRow("no version") << "out.pdf" << QByteArray("#!/bin/sh\necho 'lilypond'\n")
                                << "states no version that can be read";
}

void TestExportWorksheets::withoutUsableLilyPondNothingIsWritten()
{
    QFETCH(QString, output);
    QFETCH(QByteArray, standIn);
    QFETCH(QString, message);
    QTemporaryDir dir;
    const QDir folder(dir.path());
    QVERIFY(folder.mkdir(QStringLiteral("bin")));
    // With no script, bin stays empty and PATH holds no lilypond at all.
    if (!standIn.isEmpty()) {
        const QString script = folder.filePath(QStringLiteral("bin/lilypond"));
        QVERIFY(fixtures::writeBytes(script, standIn));
        QVERIFY(QFile::setPermissions(script, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    }
    const QStringList melodies = sheetmelodies::write(folder, 2);
    // The listing includes bin and the melodies, so any output or leftover file would change it.
    const QStringList before = folder.entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    // Both a single melody and a two-melody worksheet must fail with the same message and leave
    // the folder exactly as it was.
    for (const QStringList &inputs : {melodies.first(1), melodies}) {
        const Run run = runWithPath(folder.filePath(QStringLiteral("bin")), inputs + QStringList{folder.filePath(output)});
        QCOMPARE(run.exitCode, 1);
        QVERIFY2(run.err.contains(message), qPrintable(run.err));
        QCOMPARE(folder.entryList(QDir::AllEntries | QDir::NoDotAndDotDot), before);
    }
    // The source needs no LilyPond to write.
    const Run source = runWithPath(folder.filePath(QStringLiteral("bin")), melodies + QStringList{folder.filePath("out.ly")});
    QCOMPARE(source.err, QString());
    QCOMPARE(source.exitCode, 0);
}

void TestExportWorksheets::hostileTextsAreEngravedAsText_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<QStringList>("melodyNames");
    QTest::addColumn<QString>("output");
    // {dir} is the test's folder: a command run would leave "t" there.
    QTest::newRow("title") << "#(system \"touch {dir}/t\") \\include \"/etc/passwd\" }{ \"\\"
                           << QStringList{"plain"} << "out.pdf";
    // The melody names and the output name hold quotes, braces, backslashes and command syntax;
    // all must be written as plain text.
    QTest::newRow("file names") << QString()
                                << QStringList{"#(system \"touch touched\")", "\\include \"passwd\" {",
                                               "$(touch touched) \\markup \"} \\\\"}
                                << "#(x) \"{y}\" \\z.pdf";
}

void TestExportWorksheets::hostileTextsAreEngravedAsText()
{
    QFETCH(QString, title);
    QFETCH(QStringList, melodyNames);
    QFETCH(QString, output);
    QTemporaryDir dir;
    const QDir folder(dir.path());
    // Replacing {dir} with the test folder means a command that ran would create "t" there, where
    // the checks below look for it.
    title.replace(QStringLiteral("{dir}"), dir.path());
    QStringList arguments;
    // The "file names" row has no title, so no --title option is passed.
    if (!title.isEmpty())
        arguments << "--title" << title;
    // The same melody content is copied under each name, so only the names differ.
    const QByteArray melody = fixtures::readBytes(sheetmelodies::write(folder, 1).at(0));
    for (const QString &name : melodyNames) {
        arguments.append(folder.filePath(name + QStringLiteral(".tnf")));
        QVERIFY(fixtures::writeBytes(arguments.last(), melody));
    }
    arguments.append(folder.filePath(output));
    const Run exported = exportprocess::run(arguments);
    QCOMPARE(exported.err, QString());
    QCOMPARE(exported.exitCode, 0);
    // A long title is cut into lines.
    const QString text = pagesOf(folder.filePath(output)).join(u'\f').simplified();
    // A worksheet names its melodies; one melody shows the title instead.
    const QStringList shownTexts = title.isEmpty() ? melodyNames : QStringList{title};
    // Both sides are simplified because a long title is broken across lines in the PDF text.
    for (const QString &shown : shownTexts)
        QVERIFY2(text.contains(shown.simplified()), qPrintable(shown + QStringLiteral(" not in:\n") + text));
    // Each trace is looked for in the test folder and also relative to the current working
    // directory.
    for (const char *trace : {"t", "touched"}) {
        QVERIFY(!folder.exists(QLatin1String(trace)));
        QVERIFY(!QFileInfo::exists(QLatin1String(trace)));
    }
}

// Runs the test slots without creating a GUI application.
QTEST_GUILESS_MAIN(TestExportWorksheets)
#include "test_export_worksheets.moc"
