// SPDX-License-Identifier: GPL-3.0-or-later
// The syllables sung under the notes: scale degrees, movable-do solfège and
// note names, worked out by hand, in the model and in MusicXML.
#include "export/job/melody_loading.h"
#include "export/model/lyrics.h"
#include "export/writers/musicxml_writer.h"
#include "support/export_cases.h"
#include "support/program_run.h"

#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>

namespace {

Score scoreOf(const QByteArray &file, const QTemporaryDir &dir)
{
    const QString path = dir.filePath(QStringLiteral("melody.tnf"));
    fixtures::writeBytes(path, file);
    QString error;
    QStringList warnings;
    return buildScore(loadMelodyFile(path, &error).value(), &warnings);
}

// The syllables of the struck notes, space-separated.
QString sung(const std::vector<QString> &syllables)
{
    QStringList texts;
    for (const QString &syllable : syllables) {
        if (!syllable.isEmpty())
            texts.append(syllable);
    }
    return texts.join(u' ');
}

// The texts of a MusicXML score's lyrics, in order, space-separated.
QString lyricsOfMusicXml(const QByteArray &xml)
{
    QXmlStreamReader reader(xml);
    QStringList texts;
    bool inLyric = false;
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.name() == u"lyric")
            inLyric = reader.isStartElement();
        else if (inLyric && reader.isStartElement() && reader.name() == u"text")
            texts.append(reader.readElementText());
    }
    return texts.join(u' ');
}

}  // namespace

class TestExportLyrics : public QObject {
    Q_OBJECT

private slots:
    void syllablesFollowTheMode_data();
    void syllablesFollowTheMode();
};

void TestExportLyrics::syllablesFollowTheMode_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("notes");
    QTest::addColumn<QString>("degrees");
    QTest::addColumn<QString>("solfege");
    QTest::addColumn<QString>("names");
    const auto row = [](const char *name, const char *time, const char *mode, const char *key,
                        const QStringList &entries, const char *notes, const char *degrees, const char *solfege,
                        const char *names) {
        QTest::newRow(name) << exportcases::melodyFile(QLatin1String(time), QLatin1String(mode),
                                                      QLatin1String(key), entries)
                            << QString::fromUtf8(notes) << QString::fromUtf8(degrees)
                            << QString::fromUtf8(solfege) << QString::fromUtf8(names);
    };
    // The half note C crosses the bar line: one syllable for its two
    // pieces. Eb, typed flat, is outside D Dorian: the E's degree lowered.
    row("D Dorian, split note, typed Eb", "4/4", "Dorian", "D",
        {"D\t1", "F\t1", "A\t1", "C\t2", "Eb\t1", "^D\t2"}, "D4:1 F4:1 A4:1 C5:1~ | C5:1 Eb4:1 D5:2",
        "1 ♭3 5 ♭7 ♭2 1", "do me sol te ra do", "D F A C E♭ D");
    // D#/Eb outside C Major, spelt sharp in the key without flats: the
    // D's degree raised.
    row("C Major, D# outside", "3/4", "Major", "C", exportcases::quarters({"C", "E", "G", "D#/Eb", "B", "^C"}),
        "C4:1 E4:1 G4:1 | D#4:1 B4:1 C5:1", "1 3 5 ♯2 7 1", "do mi sol ri ti do", "C E G D♯ B C");
    row("F Lydian", "6/8", "Lydian", "F", exportcases::quarters({"F", "G", "A", "B", "C", "^F"}),
        "F4:1 G4:1 A4:1 | B4:1 C5:1 F5:1", "1 2 3 ♯4 5 1", "do re mi fi sol do", "F G A B C F");
    row("B Locrian", "4/4", "Locrian", "B", exportcases::quarters({"B", "C", "D", "E", "F", "G", "A", "^B"}),
        "B4:1 C5:1 D5:1 E5:1 | F5:1 G5:1 A5:1 B5:1", "1 ♭2 ♭3 4 ♭5 ♭6 ♭7 1", "do ra me fa se le te do",
        "B C D E F G A B");
    // B natural is outside C Minor: the seventh of the major scale.
    row("C Minor, rest, B outside", "4/4", "Minor", "C",
        {"C\t1", "D#/Eb\t2", "x\t1", "G#/Ab\t1", "B\t1", "^C\t2"}, "C4:1 Eb4:2 r1 | Ab4:1 B4:1 C5:2",
        "1 ♭3 ♭6 7 1", "do me le ti do", "C E♭ A♭ B C");
    // Six sharps: F is E#; C and E lie outside, by their letters a lowered
    // fifth and seventh.
    row("F# Major, C and E outside", "5/4", "Major", "F#/Gb",
        exportcases::quarters({"F#/Gb", "C", "F", "E", "^F#/Gb"}), "F#4:1 C5:1 E#5:1 E5:1 F#5:1",
        "1 ♭5 7 ♭7 1", "do se ti te do", "F♯ C E♯ E F♯");
}

void TestExportLyrics::syllablesFollowTheMode()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, notes);
    QFETCH(QString, degrees);
    QFETCH(QString, solfege);
    QFETCH(QString, names);
    QTemporaryDir dir;
    const Score score = scoreOf(file, dir);
    QCOMPARE(exportcases::notesText(score), notes);
    QCOMPARE(sung(lyrics::syllablesOf(score, Lyrics::Degrees)), degrees);
    QCOMPARE(sung(lyrics::syllablesOf(score, Lyrics::Solfege)), solfege);
    QCOMPARE(sung(lyrics::syllablesOf(score, Lyrics::Names)), names);

    // The same under the notes of the MusicXML score, which stays valid.
    const QString xmllint = QStandardPaths::findExecutable(QStringLiteral("xmllint"));
    QVERIFY2(!xmllint.isEmpty(), "xmllint is missing (Debian package libxml2-utils)");
    const std::pair<Lyrics, QString> kinds[] = {
        {Lyrics::Degrees, degrees}, {Lyrics::Solfege, solfege}, {Lyrics::Names, names}};
    for (const auto &[kind, expected] : kinds) {
        Arrangement arrangement;
        arrangement.lyrics = kind;
        const QByteArray xml = musicxml::partwiseScore(score, Performance(), arrangement);
        QCOMPARE(lyricsOfMusicXml(xml), expected);
        const QString path = dir.filePath(QStringLiteral("melody.musicxml"));
        QVERIFY(fixtures::writeBytes(path, xml));
        const programrun::Run lint = programrun::run(
            xmllint, {"--noout", "--nonet", "--schema", QStringLiteral(TUNOVO_TEST_DATA "/musicxml-4.0/musicxml.xsd"), path});
        QVERIFY2(lint.exitCode == 0, qPrintable(lint.err));
    }
}

QTEST_GUILESS_MAIN(TestExportLyrics)
#include "test_export_lyrics.moc"
