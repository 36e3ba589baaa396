// SPDX-License-Identifier: GPL-3.0-or-later
// Notes and rests as an engraver writes them in each time signature, read
// back from the MusicXML score as the symbols a player sees.
#include "export/job/melody_loading.h"
#include "export/model/score.h"
#include "export/writers/musicxml_writer.h"
#include "support/export_cases.h"

#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>

using namespace exportcases;

namespace {

// The melody's part as symbols: "quarter", "half." (dotted), "half~" (tied
// to the next), "rest-eighth", "measure-rest" for the rest of a whole
// measure, "|" between measures.
QString symbolsOf(const QByteArray &xml)
{
    QStringList symbols;
    QXmlStreamReader reader(xml);
    QString type;
    bool rest = false, measureRest = false, dotted = false, tied = false;
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isEndElement() && reader.name() == u"note") {
            symbols.append(measureRest ? QStringLiteral("measure-rest")
                                       : (rest ? QStringLiteral("rest-") : QString()) + type
                               + (dotted ? QStringLiteral(".") : QString()) + (tied ? QStringLiteral("~") : QString()));
            rest = measureRest = dotted = tied = false;
            type.clear();
        }
        if (!reader.isStartElement())
            continue;
        const auto name = reader.name();
        if (name == u"part" && reader.attributes().value(QStringLiteral("id")) != u"P1")
            break;
        if (name == u"measure" && !symbols.isEmpty())
            symbols.append(QStringLiteral("|"));
        else if (name == u"rest") {
            rest = true;
            measureRest = reader.attributes().value(QStringLiteral("measure")) == u"yes";
        } else if (name == u"type")
            type = reader.readElementText();
        else if (name == u"dot")
            dotted = true;
        else if (name == u"tie" && reader.attributes().value(QStringLiteral("type")) == u"start")
            tied = true;
    }
    return symbols.join(u' ');
}

}  // namespace

class TestExportRhythms : public QObject {
    Q_OBJECT

private slots:
    void symbolsShowTheBeats_data();
    void symbolsShowTheBeats();
};

void TestExportRhythms::symbolsShowTheBeats_data()
{
    QTest::addColumn<QString>("time");
    QTest::addColumn<QStringList>("entries");  // note and length in quarter notes; x is a rest
    QTest::addColumn<QString>("symbols");

    const auto row = [](const char *name, const char *time, const QStringList &entries, const char *symbols) {
        QStringList listing;
        for (const QString &entry : entries)
            listing.append(QString(entry).replace(u' ', u'\t'));
        QTest::newRow(name) << QString::fromLatin1(time) << listing << QString::fromLatin1(symbols);
    };
    // Beat by beat: a quarter rest each; a half note over the bar line is
    // tied, a silent measure one rest.
    row("2/4", "2/4", {"C 1", "x 1", "D 2", "x 2", "E 1", "F 2", "x 1"},
        "quarter rest-quarter | half | measure-rest | quarter quarter~ | quarter rest-quarter");
    // The syncopated half note on beat 2 stays; a half rest on beats 1-2,
    // never on 2-3; a note held over the bar line fills the next measure.
    row("3/4", "3/4", {"C 1", "D 2", "x 2", "E 1", "x 2", "F 4", "G 1", "x 2"},
        "quarter half | rest-half quarter | rest-half quarter~ | half. | quarter rest-quarter rest-quarter");
    // Split at the middle unless the note starts the measure or is the half
    // note on beat 2; a half rest on beats 3-4.
    row("4/4", "4/4", {"C 1", "D 4", "E 2", "F 2", "A 1", "B 4"},
        "quarter quarter~ half~ | quarter half quarter~ | quarter quarter half~ | half rest-half");
    // 2/2 as 4/4: the same notes, the same symbols.
    row("2/2 beside 4/4", "2/2", {"C 1", "D 4", "E 2", "F 2", "A 1", "B 4"},
        "quarter quarter~ half~ | quarter half quarter~ | quarter quarter half~ | half rest-half");
    // Silence on beats 2-3 is two quarter rests, in 4/4 and in 2/2 alike.
    row("4/4 rests", "4/4", {"C 1", "x 2", "D 1", "x 1", "E 2", "x 1"},
        "quarter rest-quarter rest-quarter quarter | rest-quarter half rest-quarter");
    row("2/2 rests", "2/2", {"C 1", "x 2", "D 1", "x 1", "E 2", "x 1"},
        "quarter rest-quarter rest-quarter quarter | rest-quarter half rest-quarter");
    // Rests follow the silence, however many lines of the listing made it:
    // three quarter rests in a row are a quarter and a half rest.
    row("4/4 rests of several lines", "4/4", {"C 1", "x 1", "x 1", "x 1", "D 2", "x 1", "x 1"},
        "quarter rest-quarter rest-half | half rest-half");
    // A half rest on either half of 2/2.
    row("2/2 half rests", "2/2", {"x 2", "C 2", "D 2", "x 2"}, "rest-half half | half rest-half");
    // Cut after the third quarter; a half rest on beats 1-2 of the group of
    // three and on the group of two.
    row("5/4", "5/4", {"C 2", "D 4", "E 2", "F 2", "x 2", "G 1", "x 2"},
        "half quarter~ half~ | quarter half half | rest-half quarter rest-half");
    // The hemiola: three quarters, not tied eighths; a half note stays one.
    // A silent beat is a dotted-quarter rest, a silent eighth an eighth rest.
    row("6/8 hemiola", "6/8", {"C 1", "D 1", "E 1", "F 2", "G 1", "A 4"},
        "quarter quarter quarter | half quarter | half.~ | quarter rest-eighth rest-quarter.");
    // A beat partly silent: an eighth rest for each silent eighth on either
    // side of a beat's start, a quarter rest for the two eighths after the
    // beat's sounding first.
    row("6/8 rests", "6/8", {"C 1", "x 1", "D 1", "x 2", "E 1", "F 2", "x 1"},
        "quarter rest-eighth rest-eighth quarter | rest-quarter. rest-eighth quarter | half rest-quarter");
    // Cut after the fourth quarter; half rests on beats 1-2, 3-4 and 5-6,
    // never 6-7, and no dotted half rest.
    row("7/4", "7/4", {"x 4", "C 1", "D 4", "E 1"},
        "rest-half rest-half quarter half~ | half quarter rest-quarter rest-half rest-quarter");
}

void TestExportRhythms::symbolsShowTheBeats()
{
    QFETCH(QString, time);
    QFETCH(QStringList, entries);
    QFETCH(QString, symbols);

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("melody.tnf"));
    QVERIFY(fixtures::writeBytes(path, melodyFile(time, QStringLiteral("Major"), QStringLiteral("C"), entries)));
    QString error;
    const std::optional<MelodySource> source = loadMelodyFile(path, &error);
    QVERIFY2(source, qPrintable(error));
    QStringList warnings;
    const Score score = buildScore(*source, &warnings);
    QCOMPARE(warnings, QStringList());
    QCOMPARE(symbolsOf(musicxml::partwiseScore(score, Performance{})), symbols);
}

QTEST_GUILESS_MAIN(TestExportRhythms)
#include "test_export_rhythms.moc"
