// SPDX-License-Identifier: GPL-3.0-or-later
// The whole Open through the main window, on a window that already shows a
// melody: the file dialog's answer, the file checks, the reading, the fields
// and the listing as the text box shows it.
#include "fuzz/checks.h"
#include "fuzz/plain_lines.h"
#include "fuzz/record_layout.h"

#include "core/listing.h"
#include "record/melody_file_bounds.h"
#include "testsupport/fake_platform.h"
#include "ui/main_window.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTextDocument>

#include <array>

#include <sys/stat.h>

namespace {

using recordlayout::kTextLines;
using recordlayout::kFirstListingLine;
using recordlayout::kLinesForAllTexts;

constexpr std::array<const char *, 13> kFieldLabels = {
    "lblTopNum", "lblBottemNum", "lblModeVal", "lblKeyVal", "lblKeyHead", "lblnote0", "lblnote1",
    "lblnote2",  "lblnote3",     "lblnote4",   "lblnote5",  "lblnote6",   "lblnote7"};

// The melody the window holds before each input is opened.
QByteArray earlierMelody()
{
    QByteArray record;
    for (int line = 0; line < kFirstListingLine; ++line)
        record += "earlier line " + QByteArray::number(line) + "\r\n";
    return record + "Note\tDuration\r\nC\t1\r\nend\r\n";
}

// What the user picks in the file dialog, chosen by the input's first byte.
enum class Pick { File, LinkToFile, Missing, Folder, Fifo, InMissingFolder, Count };

struct Snapshot {
    std::array<QString, 13> fields;
    QString listing;
    QStringList openedLines;
    bool printsMelodyFile;
    QString saveAsPath;

    explicit Snapshot(const MainState &s)
        : fields{s.loopLengthText, s.timeSignatureText, s.modeText, s.keyText, s.keyHeadText,
                 s.degreeNames[0], s.degreeNames[1], s.degreeNames[2], s.degreeNames[3], s.degreeNames[4],
                 s.degreeNames[5], s.degreeNames[6], s.degreeNames[7]},
          listing(s.melodyListing.text()), openedLines(s.openedLines), printsMelodyFile(s.printsMelodyFile), saveAsPath(s.saveAsPath)
    {
    }
};

class WindowUnderTest {
public:
    WindowUnderTest() : m_window(m_platform, std::chrono::milliseconds(0))
    {
        const QString earlier = m_dir.filePath(QStringLiteral("earlier.tnf"));
        QFile file(earlier);
        if (file.open(QIODevice::WriteOnly))
            file.write(earlierMelody());
        m_earlier = earlier;
        m_window.show();
    }

    // Opens the earlier melody, then the input; returns the first fault.
    QString run(QByteArrayView input)
    {
        open(m_earlier);
        const Snapshot before(m_window.state());
        if (before.listing.isEmpty() || before.fields[0] != QStringLiteral("earlier line 4"))
            return QStringLiteral("the earlier melody did not open");

        const Pick pick = input.isEmpty() ? Pick::File : Pick(quint8(input[0]) % int(Pick::Count));
        const QByteArrayView content = input.isEmpty() ? input : input.sliced(1);
        const QString path = place(pick, content);
        open(path);
        cleanUp();
        const MainState &state = m_window.state();

        // A file too long to show is refused like one that cannot be read.
        const bool readable = (pick == Pick::File || pick == Pick::LinkToFile)
                           && !openbounds::tooLongToShow(content);
        if (QString fault = readable ? checkRead(before, state, content) : checkRefused(before, state);
            !fault.isEmpty())
            return fault;
        return checkShown(state);
    }

private:
    void open(const QString &path)
    {
        m_platform.openAnswers = {path};
        m_window.findChild<QAction *>(QStringLiteral("mnuOpen"))->trigger();
        // Lays out and paints what is visible, where a slow layout would show.
        m_window.findChild<QPlainTextEdit *>(QStringLiteral("Text1"))->viewport()->grab();
    }

    QString place(Pick pick, QByteArrayView content)
    {
        const QString file = m_dir.filePath(QStringLiteral("input.tnf"));
        const QString other = m_dir.filePath(QStringLiteral("other"));
        switch (pick) {
        case Pick::File:
        case Pick::LinkToFile: {
            QFile out(file);
            if (out.open(QIODevice::WriteOnly))
                out.write(content.data(), content.size());
            if (pick == Pick::File)
                return file;
            QFile::link(file, other);
            return other;
        }
        case Pick::Missing:
            return m_dir.filePath(QStringLiteral("missing.tnf"));
        case Pick::Folder:
            QDir(m_dir.path()).mkdir(QStringLiteral("other"));
            return other;
        case Pick::Fifo:
            ::mkfifo(QFile::encodeName(other).constData(), 0600);
            return other;
        case Pick::InMissingFolder:
        case Pick::Count:
            break;
        }
        return m_dir.filePath(QStringLiteral("missing/input.tnf"));
    }

    void cleanUp()
    {
        QFile::remove(m_dir.filePath(QStringLiteral("input.tnf")));
        QFile::remove(m_dir.filePath(QStringLiteral("other")));
        QDir(m_dir.path()).rmdir(QStringLiteral("other"));
    }

    static QString checkRefused(const Snapshot &before, const MainState &state)
    {
        const Snapshot after(state);
        if (after.fields != before.fields || after.listing != before.listing)
            return QStringLiteral("a file that cannot be read changed the melody");
        if (after.openedLines != before.openedLines)
            return QStringLiteral("a file that cannot be read changed openedLines");
        return {};
    }

    static QString checkRead(const Snapshot &before, const MainState &state, QByteArrayView bytes)
    {
        const QStringList lines = fuzzchecks::plainLines(bytes);
        const Snapshot after(state);
        if (after.openedLines != lines)
            return QStringLiteral("openedLines are not the file's lines without their blanks");
        for (size_t i = 0; i < kTextLines.size(); ++i) {
            const int line = kTextLines[i];
            // A short file changes the fields up to its last line only.
            const QString expected = line < lines.size() ? lines[line] : before.fields[i];
            if (after.fields[i] != expected)
                return QStringLiteral("display field from line %1 is wrong").arg(line);
        }
        const QString listing =
            lines.size() >= kLinesForAllTexts ? fuzzchecks::expectedListing(lines) : before.listing;
        if (after.listing != listing)
            return QStringLiteral("the listing is wrong for a file of %1 lines").arg(lines.size());
        if (after.printsMelodyFile != before.printsMelodyFile || after.saveAsPath != before.saveAsPath)
            return QStringLiteral("Open changed the save status");
        return {};
    }

    QString checkShown(const MainState &state) const
    {
        const Snapshot shown(state);
        for (size_t i = 0; i < kFieldLabels.size(); ++i) {
            const auto *label = m_window.findChild<QLabel *>(QString::fromLatin1(kFieldLabels[i]));
            if (!label || label->text() != shown.fields[i])
                return QStringLiteral("%1 does not show its field").arg(kFieldLabels[i]);
        }
        const auto *box = m_window.findChild<QPlainTextEdit *>(QStringLiteral("Text1"));
        if (listing::fromDocument(box->document()->toRawText()) != shown.listing)
            return QStringLiteral("the text box does not show the listing");
        return {};
    }

    QTemporaryDir m_dir;
    QString m_earlier;
    FakePlatform m_platform;
    MainWindow m_window;
};

}  // namespace

namespace fuzzchecks {

namespace {
// Made once and kept until closeOpenWindow: a window per input would cost
// more than the Open, and a widget must not outlive the application object,
// as it would in a static's destructor.
WindowUnderTest *windowUnderTest = nullptr;
}  // namespace

QString checkOpenInWindow(QByteArrayView input)
{
    if (!windowUnderTest)
        windowUnderTest = new WindowUnderTest;
    return windowUnderTest->run(input);
}

void closeOpenWindow()
{
    delete windowUnderTest;
    windowUnderTest = nullptr;
}

}  // namespace fuzzchecks
