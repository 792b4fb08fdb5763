// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The KRDatePicker developers
#include "krmaskengine.h"

#include <utility>

namespace kr {

namespace {
const QChar defaultDateSeparator = QLatin1Char('/');
const QChar defaultTimeSeparator = QLatin1Char(':');
const QChar space = QLatin1Char(' ');

// Any decimal digit is accepted, stored as its ASCII form so that the text parses as a date.
QChar asciiDigit(QChar c)
{
    if (!c.isDigit())
        return QChar();
    const int value = c.digitValue();
    if (value < 0 || value > 9)
        return QChar();
    return QChar(QLatin1Char(char('0' + value)));
}
} // namespace

MaskEngine::MaskEngine(QChar dateSeparator, QChar timeSeparator)
{
    setSeparators(dateSeparator, timeSeparator);
}

void MaskEngine::setSeparators(QChar dateSeparator, QChar timeSeparator)
{
    // A null separator would put a NUL into the edit's text.
    m_dateSeparator = dateSeparator.isNull() ? defaultDateSeparator : dateSeparator;
    m_timeSeparator = timeSeparator.isNull() ? defaultTimeSeparator : timeSeparator;
}

bool MaskEngine::setMask(const QString &mask)
{
    if (mask == m_mask)
        return false;
    const QString current = text();
    m_mask = mask;
    parse(mask);
    setText(current);
    return true;
}

void MaskEngine::parse(const QString &mask)
{
    m_positions.clear();
    m_leadingBlanks = false;
    m_keepLiterals = true;
    m_blank = QLatin1Char('_');

    int i = 0;
    const int size = mask.size();
    for (; i < size; ++i) {
        const QChar c = mask.at(i);
        if (c == QLatin1Char(';'))
            break;
        Position p;
        if (c == QLatin1Char('\\')) {
            // A trailing '\' escapes nothing and takes no position.
            if (i + 1 >= size)
                break;
            p.literal = mask.at(++i);
            p.escaped = true;
        } else if (c == QLatin1Char('!')) {
            m_leadingBlanks = true;
            continue;
        } else if (c == QLatin1Char('9')) {
            p.input = true;
        } else {
            p.literal = c;
        }
        m_positions.append(p);
    }

    if (i >= size)
        return;
    const QString rest = mask.mid(i + 1);
    const int flagEnd = rest.indexOf(QLatin1Char(';'));
    const QString flag = flagEnd < 0 ? rest : rest.left(flagEnd);
    m_keepLiterals = flag != QLatin1String("0");
    if (flagEnd >= 0 && flagEnd + 1 < rest.size())
        m_blank = rest.at(flagEnd + 1);
}

QChar MaskEngine::shownLiteral(const Position &p) const
{
    if (!p.escaped) {
        if (p.literal == QLatin1Char('/'))
            return m_dateSeparator;
        if (p.literal == QLatin1Char(':'))
            return m_timeSeparator;
    }
    return p.literal;
}

bool MaskEngine::matchesLiteral(const Position &p, QChar c) const
{
    return !p.input && (c == p.literal || c == shownLiteral(p));
}

bool MaskEngine::isTakeable(QChar c) const
{
    return c == space || c == m_blank || !asciiDigit(c).isNull();
}

int MaskEngine::fieldEnd(int pos) const
{
    while (pos < m_positions.size() && m_positions.at(pos).input)
        ++pos;
    return pos;
}

int MaskEngine::skipLiterals(int pos) const
{
    while (pos < m_positions.size() && !m_positions.at(pos).input)
        ++pos;
    return pos;
}

int MaskEngine::clampCaret(int pos) const
{
    return qBound(0, pos, int(m_positions.size()));
}

QString MaskEngine::text() const
{
    QString out;
    out.reserve(m_positions.size());
    int i = 0;
    while (i < m_positions.size()) {
        const Position &p = m_positions.at(i);
        if (!p.input) {
            if (m_keepLiterals)
                out += shownLiteral(p);
            ++i;
            continue;
        }
        const int end = fieldEnd(i);
        QString filled;
        for (int j = i; j < end; ++j) {
            if (!m_positions.at(j).value.isNull())
                filled += m_positions.at(j).value;
        }
        const QString blanks(end - i - filled.size(), space);
        out += m_leadingBlanks ? blanks + filled : filled + blanks;
        i = end;
    }
    return out;
}

QString MaskEngine::displayText() const
{
    QString out;
    out.reserve(m_positions.size());
    for (const Position &p : m_positions) {
        if (!p.input)
            out += shownLiteral(p);
        else
            out += p.value.isNull() ? m_blank : p.value;
    }
    return out;
}

QString MaskEngine::compactText() const
{
    QString out;
    for (const Position &p : m_positions) {
        if (!p.input)
            out += shownLiteral(p);
        else if (!p.value.isNull())
            out += p.value;
    }
    return out;
}

void MaskEngine::setText(const QString &text)
{
    for (Position &p : m_positions)
        p.value = QChar();

    int t = 0;
    int i = 0;
    while (i < m_positions.size()) {
        if (!m_positions.at(i).input) {
            // A literal swallows the character that ended the field before it, or itself
            // when the text carries the literals; a digit is left for the next field.
            if (t < text.size()) {
                const QChar c = text.at(t);
                if (!isTakeable(c) || (m_keepLiterals && matchesLiteral(m_positions.at(i), c)))
                    ++t;
            }
            ++i;
            continue;
        }
        const int end = fieldEnd(i);
        QString got; // one entry per character taken; null for an empty position
        while (i + got.size() < end && t < text.size() && isTakeable(text.at(t)))
            got += asciiDigit(text.at(t++));
        const int start = m_leadingBlanks ? end - int(got.size()) : i;
        for (int j = 0; j < got.size(); ++j)
            m_positions[start + j].value = got.at(j);
        i = end;
    }
}

bool MaskEngine::isLiteral(int pos) const
{
    return pos >= 0 && pos < m_positions.size() && !m_positions.at(pos).input;
}

int MaskEngine::nextInput(int pos) const
{
    return skipLiterals(clampCaret(pos));
}

int MaskEngine::typeChar(int pos, QChar c)
{
    pos = clampCaret(pos);
    if (pos >= m_positions.size())
        return -1; // nothing left to type into or past
    const int target = nextInput(pos);

    const QChar digit = asciiDigit(c);
    if (!digit.isNull()) {
        if (target >= m_positions.size())
            return -1;
        m_positions[target].value = digit;
        return skipLiterals(target + 1);
    }

    // Right after literals the caret skipped on its own, the separator typed next belongs to
    // them: accept it in place, so that "03/04/2005" types as written.
    for (int i = pos - 1; i >= 0 && !m_positions.at(i).input; --i) {
        if (matchesLiteral(m_positions.at(i), c))
            return skipLiterals(pos);
    }

    // Typing a separator ends the field early: the caret jumps past the next literal run.
    int literal = fieldEnd(pos);
    const int runEnd = skipLiterals(literal);
    for (; literal < runEnd; ++literal) {
        if (matchesLiteral(m_positions.at(literal), c))
            return runEnd;
    }

    if (c == space || c == m_blank) {
        if (target >= m_positions.size())
            return -1;
        m_positions[target].value = QChar();
        return skipLiterals(target + 1);
    }
    return -1;
}

int MaskEngine::backspace(int pos)
{
    pos = clampCaret(pos);
    for (int i = pos - 1; i >= 0; --i) {
        if (m_positions.at(i).input) {
            m_positions[i].value = QChar();
            return i;
        }
    }
    return pos;
}

int MaskEngine::deleteChar(int pos)
{
    pos = clampCaret(pos);
    const int target = nextInput(pos);
    if (target < m_positions.size())
        m_positions[target].value = QChar();
    return pos;
}

void MaskEngine::clearRange(int from, int to)
{
    from = clampCaret(from);
    to = clampCaret(to);
    if (from > to)
        std::swap(from, to);
    for (int i = from; i < to; ++i)
        m_positions[i].value = QChar();
}

int MaskEngine::caretRight(int pos) const
{
    pos = clampCaret(pos);
    if (pos >= m_positions.size())
        return pos;
    return skipLiterals(pos + 1);
}

int MaskEngine::caretLeft(int pos) const
{
    // Cross the literals left of the caret, then one input, so the caret lands before an input.
    pos = clampCaret(pos);
    while (pos > 0 && !m_positions.at(pos - 1).input)
        --pos;
    return pos > 0 ? pos - 1 : 0;
}

QString MaskEngine::escaped(QChar c)
{
    // '/' stays unescaped: the date patterns rely on it showing as the date separator.
    static const QString syntax = QStringLiteral("!><\\LlAaCc09#:;_");
    if (syntax.contains(c))
        return QString(QLatin1Char('\\')) + c;
    return QString(c);
}

} // namespace kr
