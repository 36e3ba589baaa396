#include "export/melody_source.h"

#include "core/main_state.h"
#include "files/melody_file.h"
#include "files/record_text.h"
#include "files/text_file.h"

#include <QFileInfo>

#include <array>
#include <utility>

namespace {

// The fixed headings of a melody record and their lines. Open itself takes
// any text; a file without them was not written by Save and is refused here
// rather than exported as an empty or made-up melody.
bool hasRecordHeadings(const QStringList &lines)
{
    const std::array<std::pair<int, const char *>, 6> headings = {{
        {2, "Melody Length"},
        {6, "Time Signature"},
        {10, "Mode"},
        {14, "Key"},
        {18, "Key Values"},
        {30, "Melody"},
    }};
    for (const auto &[line, heading] : headings) {
        if (lines.value(line) != QLatin1String(heading) || lines.value(line + 1) != recordtext::kDashes)
            return false;
    }
    return true;
}

}  // namespace

std::optional<MelodySource> loadMelodyFile(const QString &path, QString *error)
{
    const QFileInfo info(path);
    if (!info.exists()) {
        *error = QStringLiteral("%1: no such file").arg(path);
        return std::nullopt;
    }
    const std::optional<QByteArray> bytes = textfile::readWholeFile(path);
    if (!bytes) {
        *error = QStringLiteral("%1: cannot read the file").arg(path);
        return std::nullopt;
    }

    MainState state;
    openRecord(state, *bytes);
    if (!hasRecordHeadings(state.fileLines)) {
        *error = QStringLiteral("%1: not a Tunovo melody file").arg(path);
        return std::nullopt;
    }

    MelodySource source;
    source.fileName = path;
    source.title = info.completeBaseName();
    source.timeSignature = state.lblBottemNum;
    source.mode = state.lblModeVal;
    source.key = state.lblKeyVal;
    source.listing = state.Text1.text();
    return source;
}
