// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/qt_platform.h"

#include "core/version.h"
#include "ui/file_dialog.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QFontDatabase>
#include <QMessageBox>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QTime>


namespace {

// "Description | pattern" becomes Qt's "Description (pattern)".
QString qtFilter(const QString &filter)
{
    const int bar = filter.indexOf(QLatin1Char('|'));
    if (bar < 0)
        return filter;
    return filter.left(bar).trimmed() + QStringLiteral(" (") + filter.mid(bar + 1).trimmed()
        + QLatin1Char(')');
}

QString qtSuffix(const QString &defaultExt)
{
    QString suffix = defaultExt;
    suffix.remove(QLatin1Char('*'));
    if (suffix.startsWith(QLatin1Char('.')))
        suffix.remove(0, 1);
    return suffix;
}

std::optional<QString> runFileDialog(QWidget *parent, FileDialogSettings &settings,
                                     QFileDialog::AcceptMode mode, const QString &firstFolder)
{
    FileDialog dialog(parent);
    dialog.setAcceptMode(mode);
    dialog.setFileMode(mode == QFileDialog::AcceptSave ? QFileDialog::AnyFile
                                                        : QFileDialog::ExistingFile);
    dialog.setNameFilter(qtFilter(settings.filter));
    dialog.setDefaultSuffix(qtSuffix(settings.defaultExt));
    const QFileInfo remembered(settings.fileName);
    if (remembered.isAbsolute())
        dialog.setDirectory(remembered.absolutePath());
    else if (!firstFolder.isEmpty())
        dialog.setDirectory(firstFolder);
    // The preset "*.tnf" is shown as well: typed over, it is a name; kept,
    // it is a pattern, and the dialog lists the melody files.
    dialog.selectFile(remembered.fileName());
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    const QString chosen = dialog.selectedFiles().constFirst();
    settings.fileName = chosen;
    return chosen;
}

// TAB stops every eight columns, as in a text editor: in the fixed-pitch
// print font this keeps the listing's columns lined up.
QString expandTabs(const QString &line)
{
    constexpr int kTabWidth = 8;
    QString out;
    out.reserve(line.size());
    for (const QChar c : line) {
        if (c == QLatin1Char('\t'))
            out += QString(kTabWidth - out.size() % kTabWidth, QLatin1Char(' '));
        else
            out += c;
    }
    return out;
}

// Prints lines top to bottom in a fixed-pitch font at the asked size (so the
// report's labels line up), starting a new page when the current one is full.
class QtPrinter : public Printer {
public:
    explicit QtPrinter(std::unique_ptr<QPrinter> printer) : m_printer(std::move(printer)) {}

    // A print that failed half-way is cancelled rather than sent half done.
    ~QtPrinter() override
    {
        if (m_painter.isActive()) {
            m_printer->abort();
            m_painter.end();
        }
    }

    bool setFontPointSize(int points) override
    {
        if (!ensurePainter())
            return false;
        QFont font = m_painter.font();
        font.setPointSize(points);
        m_painter.setFont(font);
        return true;
    }

    bool printLine(const QString &line) override
    {
        if (!ensurePainter())
            return false;
        const QFontMetrics metrics = m_painter.fontMetrics();
        const int lineHeight = metrics.lineSpacing();
        const int pageHeight = m_painter.viewport().height();
        if (m_y > 0 && m_y + lineHeight > pageHeight) {
            if (!m_printer->newPage())
                return false;
            m_y = 0;
        }
        m_painter.drawText(QPoint(0, m_y + metrics.ascent()), expandTabs(line));
        m_y += lineHeight;
        return true;
    }

    bool endDocument() override
    {
        if (!ensurePainter())
            return false;
        return m_painter.end();
    }

private:
    bool ensurePainter()
    {
        if (m_painter.isActive())
            return true;
        if (m_started)
            return false;  // the document has already ended or failed
        m_started = true;
        if (!m_painter.begin(m_printer.get()))
            return false;
        m_painter.setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
        return true;
    }

    std::unique_ptr<QPrinter> m_printer;
    QPainter m_painter;
    bool m_started = false;
    int m_y = 0;
};

}  // namespace

std::unique_ptr<Printer> makeQtPrinter(std::unique_ptr<QPrinter> printer)
{
    return std::make_unique<QtPrinter>(std::move(printer));
}

QtPlatform::QtPlatform(QWidget *parent, const QString &firstFolder)
    : m_parent(parent), m_firstFolder(firstFolder)
{
}

double QtPlatform::secondsSinceMidnight()
{
    return QTime::currentTime().msecsSinceStartOfDay() / 1000.0;
}

std::optional<QString> QtPlatform::saveFileName(FileDialogSettings &dialog)
{
    return runFileDialog(m_parent, dialog, QFileDialog::AcceptSave, m_firstFolder);
}

std::optional<QString> QtPlatform::openFileName(FileDialogSettings &dialog)
{
    return runFileDialog(m_parent, dialog, QFileDialog::AcceptOpen, m_firstFolder);
}

std::unique_ptr<Printer> QtPlatform::choosePrinter()
{
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    QPrintDialog dialog(printer.get(), m_parent);
    if (dialog.exec() != QDialog::Accepted)
        return nullptr;
    return makeQtPrinter(std::move(printer));
}

void QtPlatform::showFailure(const QString &file, const QString &reason)
{
    auto *box = new QMessageBox(QMessageBox::Warning, QStringLiteral(TUNOVO_CAPTION),
                                file + QLatin1Char('\n') + reason, QMessageBox::Ok, m_parent);
    box->setObjectName(QStringLiteral("failureMessage"));
    // File names and reasons are shown as they are, never as markup.
    box->setTextFormat(Qt::PlainText);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::NonModal);
    box->show();
}
