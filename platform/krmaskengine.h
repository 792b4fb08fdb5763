// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The KRDatePicker developers
#pragma once

#include "krglobal.h"

#include <QString>
#include <QVector>

namespace kr {

/// The edit-mask engine of the masked edit: parses a mask, holds the content of its
/// positions and answers the editing operations. It knows nothing of widgets.
///
/// A mask has three fields separated by ';': the pattern, the literal flag and the blank
/// character, for example "!99/99/9999;1;_".
/// - '!' (anywhere in the pattern, taking no position): within each field (a run of input
///   positions between literals) the empty positions read as leading blanks in text()
///   rather than trailing ones, and a field that receives fewer characters than it has
///   positions is filled from the right.
/// - '9': an optional digit position, holding a digit or nothing.
/// - '\' makes the next pattern character a literal; an unescaped ';' ends the pattern.
/// - Every other pattern character is a literal, shown in place and skipped by the caret.
///   '/' shows as the date separator and ':' as the time separator given to the engine.
/// - Literal flag "0" leaves the literals out of text(); any other value, or none, keeps
///   them. The blank character (default '_') shows in empty positions.
/// The empty mask is no mask: the engine is inactive and has no positions.
class KRDATEPICK_EXPORT MaskEngine
{
public:
    explicit MaskEngine(QChar dateSeparator = QLatin1Char('/'), QChar timeSeparator = QLatin1Char(':'));

    /// Sets the separators that '/' and ':' show as (taken from the locale by the edit).
    void setSeparators(QChar dateSeparator, QChar timeSeparator);

    /// Installs \a mask and lays the current text() into it (see setText). Returns false,
    /// changing nothing, when \a mask is the mask already set.
    bool setMask(const QString &mask);
    QString mask() const { return m_mask; }
    bool isActive() const { return !m_positions.isEmpty(); }

    /// Number of positions: the length of displayText() and of text() with literals.
    int length() const { return m_positions.size(); }

    /// The content as a program reads it: literals (as shown) included unless the literal
    /// flag is "0", each empty position a blank, justified per field as '!' says.
    QString text() const;
    /// What the box shows: literals as shown, empty positions as the blank character.
    QString displayText() const;
    /// Literals and filled positions only: empty positions are left out, so a field that
    /// was partly filled reads as the digits that were typed.
    QString compactText() const;

    /// Lays \a text into the mask, field by field: a field takes the digits (and blanks or
    /// blank characters, as empty positions) that follow, up to its size; a character that
    /// no position takes ends the field and is consumed by the literal after it. A field
    /// that got fewer characters than its size is filled from the right under '!'.
    /// Characters left over are dropped.
    void setText(const QString &text);

    /// True when position \a pos holds a literal.
    bool isLiteral(int pos) const;
    /// The first input position at or after \a pos, or length() when there is none.
    int nextInput(int pos) const;

    /// Types \a c at caret \a pos. A digit, or a blank, goes into the first input position
    /// at or after \a pos, overwriting it. A character equal to the next literal (as shown
    /// or as written in the pattern) moves the caret past that literal. Anything else is
    /// refused. Returns the new caret (after the typed position and any literals that
    /// follow it), or -1 when the character was refused.
    int typeChar(int pos, QChar c);
    /// Empties the last input position before \a pos; returns the new caret (that position).
    int backspace(int pos);
    /// Empties the first input position at or after \a pos; returns the caret (unchanged).
    int deleteChar(int pos);
    /// Empties the input positions in [from, to).
    void clearRange(int from, int to);

    /// Caret moves that skip literals: one position right or left.
    int caretRight(int pos) const;
    int caretLeft(int pos) const;

    /// Returns \a c escaped so that the pattern shows it as itself, when it is one of the
    /// syntax characters; otherwise \a c unchanged.
    static QString escaped(QChar c);

private:
    struct Position {
        QChar literal; // the pattern character, for a literal position
        bool input = false;
        bool escaped = false; // a literal written with '\' shows as itself, never as a separator
        QChar value; // the digit held by an input position; null when empty
    };

    QChar shownLiteral(const Position &p) const;
    bool matchesLiteral(const Position &p, QChar c) const;
    bool isTakeable(QChar c) const;
    int fieldEnd(int pos) const;
    int skipLiterals(int pos) const;
    int clampCaret(int pos) const;
    void parse(const QString &mask);

    QString m_mask;
    QVector<Position> m_positions;
    bool m_leadingBlanks = false;
    bool m_keepLiterals = true;
    QChar m_blank = QLatin1Char('_');
    QChar m_dateSeparator;
    QChar m_timeSeparator;
};

} // namespace kr
