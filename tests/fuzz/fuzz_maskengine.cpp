// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The KRDatePicker developers
//
// Random sequences of mask-engine operations, with the engine's invariants checked after
// each one: the positions follow the mask, literals stay in place, text(), displayText()
// and compactText() agree, and each operation touches only what it names.
#include "fuzzinput.h"
#include "krmaskengine.h"

#include <QStringList>

using kr::MaskEngine;
using kr::fuzz::Input;

namespace {

// The picker's masks, masks with escaped separators, and a few of other shapes.
const QStringList knownMasks = {
    QStringLiteral("!99/99/9999;1;_"), QStringLiteral("!99/9999;1;_"),
    QStringLiteral("!99-99-9999;1;_"), QStringLiteral("!99.99.9999;1;_"),
    QStringLiteral("!99\\;99\\;9999;1;_"), QStringLiteral("!99\\!99\\!9999;1;_"),
    QStringLiteral("!99\\/99\\/9999;1;_"), QStringLiteral("!99\\999\\99999;1;_"),
    QStringLiteral("99/99/9999;0;_"), QStringLiteral("99:99;1;*"), QStringLiteral("9!9 9;0; "),
    QStringLiteral("99//99;1"), QStringLiteral("\\"), QStringLiteral("!"), QStringLiteral(";1;_"),
    QString(),
};

// Characters that matter to masks and to typing, then anything.
const QString interesting = QStringLiteral("0123456789/-.;:!_ \\a") + QChar(0x0663) + QChar(0xFF15)
    + QChar(0x00B2) + QChar(0xD800) + QChar(0);

// Three byte values in four (below 0xC0) pick from the 25 listed characters and the rest read two
// more bytes for any UTF-16 unit, lone surrogates included. Byte 0x1A is 26, and 26 % 25 = 1 gives
// '1'. Past the end of the input the byte is 0, which gives '0'.
QChar anyChar(Input &in)
{
    const uint8_t b = in.byte();
    if (b < 0xC0)
        return interesting.at(b % interesting.size());
    return QChar(ushort(in.u16()));
}

// The length takes two bytes and comes before the characters. An input that ends inside the string
// fills the remainder with '0'; one that ended earlier gives length 0 and so an empty string.
QString anyString(Input &in, int maxLength)
{
    QString s;
    const int n = in.range(0, maxLength);
    for (int i = 0; i < n; ++i)
        s += anyChar(in);
    return s;
}

// About two masks in three come from the list. Past the end of the input the first byte is 0, so
// the mask is a free string of length 0: an empty fuzz input tests the inactive engine.
QString anyMask(Input &in)
{
    if (in.byte() % 3 != 0)
        return knownMasks.at(in.byte() % knownMasks.size());
    return anyString(in, 16);
}

// What the mask says about its positions, read from the documented syntax.
struct MaskModel {
    // Three parallel vectors with one entry per mask position; add() appends to all of them
    // together, so one index is good for each.
    QVector<bool> input;
    QVector<QChar> literal;
    QVector<bool> escaped;
    bool keepLiterals = true;
    QChar blank = QLatin1Char('_');

    explicit MaskModel(const QString &mask)
    {
        int i = 0;
        // Stops at the first ';' that is not escaped, since an escaped one is consumed with its
        // backslash below. "!99\;99\;9999;1;_" therefore has 10 positions, with literals at 2 and
        // 5.
        for (; i < mask.size() && mask.at(i) != QLatin1Char(';'); ++i) {
            const QChar c = mask.at(i);
            // A '!' takes up no position: "9!9 9;0; " has four, two inputs, a literal space and an
            // input.
            if (c == QLatin1Char('!'))
                continue;
            if (c == QLatin1Char('\\')) {
                // A backslash with nothing after it adds no position. The rest of the mask is then
                // empty too, so the flag and the blank keep their defaults.
                if (i + 1 >= mask.size())
                    break;
                // The escape makes any character a literal, even a 9: in "!99\999\99999;1;_"
                // positions 2 and 5 are fixed nines and the other eight take input.
                add(false, mask.at(++i), true);
            } else {
                add(c == QLatin1Char('9'), c, false);
            }
        }
        if (i >= mask.size())
            return;
        // The flag runs to the next ';'; the character after that is the blank, even a ';'.
        const QString rest = mask.mid(i + 1);
        const int flagEnd = rest.indexOf(QLatin1Char(';'));
        // Only the exact flag "0" drops the literals from text(); an empty or unknown flag keeps
        // them.
        keepLiterals = (flagEnd < 0 ? rest : rest.left(flagEnd)) != QLatin1String("0");
        if (flagEnd >= 0 && flagEnd + 1 < rest.size())
            blank = rest.at(flagEnd + 1);
    }
    void add(bool isInput, QChar c, bool isEscaped)
    {
        input.append(isInput);
        literal.append(c);
        escaped.append(isEscaped);
    }
    int size() const { return input.size(); }
};

// Pairs the engine with the separators last given to it, because the expected literals cannot be
// worked out from the mask alone.
struct Checker {
    MaskEngine engine;
    // Must change together with every setSeparators() call, or shown() expects the wrong literals.
    // The starting values are those expected of an engine that has had no such call.
    QChar dateSep = QLatin1Char('/');
    QChar timeSep = QLatin1Char(':');

    // Hex of the UTF-16 code units: masks and texts may hold NULs and control characters.
    static QString hex(const QString &s)
    {
        QString out;
        for (const QChar c : s)
            out += QString::number(c.unicode(), 16) + QLatin1Char(' ');
        return out.trimmed();
    }
    // KR_FUZZ_CHECK evaluates its detail only when the condition is false, so this costs nothing
    // while the properties hold.
    QString describe() const
    {
        return QStringLiteral("mask [%1] display [%2] text [%3] compact [%4]")
            .arg(hex(engine.mask()), hex(engine.displayText()), hex(engine.text()), hex(engine.compactText()));
    }

    // Only unescaped '/' and ':' are replaced. With '-' as the date separator, "99/99" shows '-'
    // at position 2 while "99\/99" still shows '/'.
    QChar shown(const MaskModel &m, int i) const
    {
        if (!m.escaped.at(i) && m.literal.at(i) == QLatin1Char('/'))
            return dateSep;
        if (!m.escaped.at(i) && m.literal.at(i) == QLatin1Char(':'))
            return timeSep;
        return m.literal.at(i);
    }

    // Whether the blank character can be told from a held digit in displayText().
    static bool blankIsDistinct(const MaskModel &m) { return !(m.blank >= QLatin1Char('0') && m.blank <= QLatin1Char('9')); }

    // Filled input positions, as displayText() shows them.
    QVector<bool> filled(const MaskModel &m) const
    {
        // Indexes the display by mask position, so the display must already be known to be as long
        // as the model. The result means something only when blankIsDistinct() holds.
        const QString display = engine.displayText();
        QVector<bool> out(m.size(), false);
        for (int i = 0; i < m.size(); ++i)
            out[i] = m.input.at(i) && display.at(i) != m.blank;
        return out;
    }

    // Builds a new model from the engine's current mask on each call, so it stays right after
    // setMask(). The order matters: the sizes are checked first because the later loops index by
    // them.
    void checkInvariants() const
    {
        const MaskModel m(engine.mask());
        const QString display = engine.displayText();
        const QString text = engine.text();
        const QString compact = engine.compactText();
        const int length = engine.length();

        KR_FUZZ_CHECK(length == m.size(), describe());
        KR_FUZZ_CHECK(display.size() == length, describe());
        KR_FUZZ_CHECK(engine.isActive() == (length > 0), describe());
        if (!engine.isActive()) {
            KR_FUZZ_CHECK(text.isEmpty() && compact.isEmpty(), describe());
            return;
        }

        for (int i = 0; i < length; ++i) {
            KR_FUZZ_CHECK(engine.isLiteral(i) == !m.input.at(i), describe());
            if (!m.input.at(i)) {
                KR_FUZZ_CHECK(display.at(i) == shown(m, i), describe() + QStringLiteral(" at %1").arg(i));
            } else {
                const QChar c = display.at(i);
                // Typed digits of other scripts must be held as ASCII, so nothing but '0' to '9'
                // or the blank may stand at an input position.
                KR_FUZZ_CHECK(c == m.blank || (c >= QLatin1Char('0') && c <= QLatin1Char('9')),
                              describe() + QStringLiteral(" at %1").arg(i));
            }
        }
        // The positions just outside the mask count as no literal, although they are no input
        // either.
        KR_FUZZ_CHECK(!engine.isLiteral(-1) && !engine.isLiteral(length), describe());

        // With a blank such as '0', a held 0 looks the same as an empty position, so the digits
        // expected in the two texts cannot be derived from the display.
        if (!blankIsDistinct(m))
            return;
        // Field by field: text() holds the same digits in the same order as the display,
        // with the empty positions as spaces gathered at one end; compactText() holds the
        // digits alone.
        const QVector<bool> full = filled(m);
        // Here i walks the mask positions and t walks text(). They drift apart when the mask drops
        // its literals: for "99/99/9999;0;_" i ends at 10 and t at 8.
        QString expectedCompact;
        int t = 0;
        int i = 0;
        while (i < length) {
            if (!m.input.at(i)) {
                // The literals belong to compactText() whatever the flag says; the flag decides
                // only whether text() has them.
                expectedCompact += display.at(i);
                if (m.keepLiterals) {
                    KR_FUZZ_CHECK(t < text.size() && text.at(t) == display.at(i), describe());
                    ++t;
                }
                ++i;
                continue;
            }
            QString digits;
            int end = i;
            // A field is a run of neighbouring input positions. For a display of "01/_2/2024" the
            // second field covers positions 3 and 4 and gives the digits "2".
            for (; end < length && m.input.at(end); ++end) {
                if (full.at(end))
                    digits += display.at(end);
            }
            expectedCompact += digits;
            // Checked before mid(), which would quietly return a shorter string at the end of the
            // text.
            KR_FUZZ_CHECK(t + (end - i) <= text.size(), describe());
            const QString field = text.mid(t, end - i);
            QString fieldDigits = field;
            fieldDigits.remove(QLatin1Char(' '));
            KR_FUZZ_CHECK(fieldDigits == digits, describe());
            // text() shows an empty position as a space, whatever blank the mask names. The field
            // "_2" may read " 2" or "2 "; either end is accepted, but a space between two digits
            // is not.
            const QString blanks(end - i - digits.size(), QLatin1Char(' '));
            KR_FUZZ_CHECK(field == blanks + digits || field == digits + blanks, describe());
            t += end - i;
            i = end;
        }
        // Nothing may follow the last field or literal.
        KR_FUZZ_CHECK(t == text.size(), describe());
        // Literals and held digits only: no blank of either kind.
        KR_FUZZ_CHECK(compact == expectedCompact, describe());
    }

    // The positions whose display changed between two snapshots.
    static QVector<int> changed(const QString &before, const QString &after)
    {
        // Compares only the length both strings share, so a changed length does not show here;
        // checkInvariants() covers that after the step.
        QVector<int> out;
        for (int i = 0; i < before.size() && i < after.size(); ++i) {
            if (before.at(i) != after.at(i))
                out.append(i);
        }
        return out;
    }
};

// Gives the ASCII digit that typing c must store, or a null QChar if c is no decimal digit. U+0663
// gives '3' and U+FF15 gives '5'; the superscript two U+00B2 has a digit value but is not a
// decimal digit, so it gives null.
QChar asciiDigitOf(QChar c)
{
    if (!c.isDigit() || c.digitValue() < 0 || c.digitValue() > 9)
        return QChar();
    return QLatin1Char(char('0' + c.digitValue()));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    Input in(data, size);
    Checker k;
    k.engine.setMask(anyMask(in));
    k.checkInvariants();

    // Ends after 64 operations or when the input is used up, whichever comes first; an operation
    // that runs out midway goes on with zeros.
    for (int step = 0; step < 64 && !in.atEnd(); ++step) {
        // The model and the snapshots are taken before the operation, so the cases below can
        // compare against the state it started from.
        const MaskModel m(k.engine.mask());
        const int length = k.engine.length();
        const QString before = k.engine.displayText();
        const QString textBefore = k.engine.text();
        // Reaches two positions past either end on purpose. The engine is expected to treat such a
        // position as the nearest valid one, which is clamped.
        const int pos = in.range(-2, length + 2);
        const int clamped = qBound(0, pos, length);

        switch (in.byte() % 10) {
        case 0: {
            const QString mask = anyMask(in);
            const bool same = mask == k.engine.mask();
            // setMask() returns true only when the mask differs from the current one, and setting
            // the same mask again must keep the held digits.
            KR_FUZZ_CHECK(k.engine.setMask(mask) == !same, k.describe());
            if (same)
                KR_FUZZ_CHECK(k.engine.displayText() == before && k.engine.text() == textBefore, k.describe());
            break;
        }
        case 1:
            // Any text may be set, so no particular result is expected; the invariants after the
            // switch are the whole check.
            k.engine.setText(anyString(in, 24));
            break;
        case 2: {
            // text() read back through setText() is a fixed point.
            k.engine.setText(textBefore);
            KR_FUZZ_CHECK(k.engine.text() == textBefore, k.describe() + QStringLiteral(" was [%1]").arg(Checker::hex(textBefore)));
            break;
        }
        case 3:
        case 4: {
            const QChar c = anyChar(in);
            const int caret = k.engine.typeChar(pos, c);
            // -1 means the character was refused and nothing may have changed. Otherwise the caret
            // stands on an input position or at the end, never on a literal.
            KR_FUZZ_CHECK(caret == -1 || (caret >= 0 && caret <= length), k.describe());
            KR_FUZZ_CHECK(caret == -1 || caret == length || !k.engine.isLiteral(caret), k.describe());
            if (caret == -1) {
                KR_FUZZ_CHECK(k.engine.displayText() == before, k.describe());
                break;
            }
            const QVector<int> diff = Checker::changed(before, k.engine.displayText());
            // No change is also valid, as when the digit typed is the one already there.
            KR_FUZZ_CHECK(diff.size() <= 1, k.describe());
            const QChar digit = asciiDigitOf(c);
            const int target = k.engine.nextInput(clamped);
            if (!digit.isNull()) {
                // A digit is never refused for standing on a literal: typed at the first '/' of
                // "99/99/9999" it must land on the input position that nextInput() finds, with the
                // caret after it.
                KR_FUZZ_CHECK(target < length && k.engine.displayText().at(target) == digit, k.describe());
                KR_FUZZ_CHECK(caret > target, k.describe());
            }
            if (!diff.isEmpty())
                KR_FUZZ_CHECK(diff.first() == target, k.describe());
            break;
        }
        case 5: {
            const int caret = k.engine.backspace(pos);
            // The caret never moves right. If a position changed, it is the one the caret now
            // stands on and it shows the blank.
            KR_FUZZ_CHECK(caret >= 0 && caret <= clamped, k.describe());
            const QVector<int> diff = Checker::changed(before, k.engine.displayText());
            KR_FUZZ_CHECK(diff.size() <= 1, k.describe());
            if (!diff.isEmpty())
                KR_FUZZ_CHECK(diff.first() == caret && k.engine.displayText().at(caret) == m.blank, k.describe());
            if (caret < clamped)
                KR_FUZZ_CHECK(!k.engine.isLiteral(caret), k.describe());
            break;
        }
        case 6: {
            // The caret stays at the clamped position even when the digit removed lies further
            // right, past a literal.
            KR_FUZZ_CHECK(k.engine.deleteChar(pos) == clamped, k.describe());
            const QVector<int> diff = Checker::changed(before, k.engine.displayText());
            KR_FUZZ_CHECK(diff.size() <= 1, k.describe());
            if (!diff.isEmpty())
                KR_FUZZ_CHECK(diff.first() == k.engine.nextInput(clamped)
                                  && k.engine.displayText().at(diff.first()) == m.blank,
                              k.describe());
            break;
        }
        case 7: {
            const int to = in.range(-2, length + 2);
            k.engine.clearRange(pos, to);
            // The ends may come in either order and the upper one is not included: 5 and 2 clear
            // the input positions among 2, 3 and 4. Literals inside the range stay.
            const int lo = qMin(clamped, qBound(0, to, length));
            const int hi = qMax(clamped, qBound(0, to, length));
            const QString after = k.engine.displayText();
            for (int i = 0; i < length; ++i) {
                if (i >= lo && i < hi && m.input.at(i))
                    KR_FUZZ_CHECK(after.at(i) == m.blank, k.describe());
                else
                    KR_FUZZ_CHECK(after.at(i) == before.at(i), k.describe());
            }
            break;
        }
        case 8: {
            const int right = k.engine.caretRight(pos);
            const int left = k.engine.caretLeft(pos);
            const int next = k.engine.nextInput(pos);
            // Both moves must make progress unless already at their end, while nextInput() may
            // stay where it is. Position 0 is allowed for the left move even if a literal stands
            // there.
            KR_FUZZ_CHECK(right >= clamped && right <= length, k.describe());
            KR_FUZZ_CHECK(clamped == length || right > clamped, k.describe());
            KR_FUZZ_CHECK(right == length || !k.engine.isLiteral(right), k.describe());
            KR_FUZZ_CHECK(left >= 0 && left <= clamped && (clamped == 0 || left < clamped), k.describe());
            KR_FUZZ_CHECK(left == 0 || !k.engine.isLiteral(left), k.describe());
            KR_FUZZ_CHECK(next >= clamped && next <= length && (next == length || !k.engine.isLiteral(next)),
                          k.describe());
            KR_FUZZ_CHECK(k.engine.displayText() == before, k.describe());
            break;
        }
        case 9: {
            const QChar date = anyChar(in);
            const QChar time = anyChar(in);
            // Any character may become a separator, even a digit, since the display of a literal
            // is compared with shown() and not with a digit range.
            k.engine.setSeparators(date, time);
            // A null separator would show as a NUL; the defaults stand in for it.
            k.dateSep = date.isNull() ? QLatin1Char('/') : date;
            k.timeSep = time.isNull() ? QLatin1Char(':') : time;
            break;
        }
        }
        k.checkInvariants();
    }
    // Reached only when each check held, as a broken one aborts the process.
    return 0;
}
