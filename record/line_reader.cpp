// SPDX-License-Identifier: GPL-3.0-or-later
#include "record/line_reader.h"

#include <cstring>

bool LineReader::next(QByteArrayView &line)
{
    const qsizetype size = m_bytes.size();
    if (m_pos >= size)
        return false;
    const char *start = m_bytes.data() + m_pos;
    // memchr looks only for CR, so a lone LF before the first CR stays inside the line.
    const auto *cr = static_cast<const char *>(std::memchr(start, '\r', size_t(size - m_pos)));
    // No CR is left, so the rest of the bytes is the last line, which has no line end.
    if (!cr) {
        line = QByteArrayView(start, size - m_pos);
        m_pos = size;
        return true;
    }
    line = QByteArrayView(start, cr - start);
    // This steps past the CR, and a LF straight after it is taken as part of the same line end. So
    // "a\r\nb" gives "a" then "b", and "a\r" gives only "a", because m_pos then reaches the size.
    m_pos = (cr - m_bytes.data()) + 1;
    if (m_pos < size && m_bytes[m_pos] == '\n')
        ++m_pos;
    return true;
}

namespace {

template <typename View, typename Char>
View withoutBlanks(View line, Char blank)
{
    // Only the blank is stripped, never a TAB, and a line of blanks alone ends up empty.
    while (!line.isEmpty() && line.front() == blank)
        line = line.sliced(1);
    while (!line.isEmpty() && line.back() == blank)
        line.chop(1);
    return line;
}

}  // namespace

QByteArrayView trimBlanks(QByteArrayView line)
{
    return withoutBlanks(line, ' ');
}

QStringView trimBlanks(QStringView line)
{
    return withoutBlanks(line, u' ');
}
