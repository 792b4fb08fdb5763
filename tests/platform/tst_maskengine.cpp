// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The KRDatePicker developers
#include "krmaskengine.h"
#include "testmain.h"

#include <QRandomGenerator>
#include <QtTest>

using kr::MaskEngine;

namespace {

// The mask has three parts split by semicolons: the pattern, a flag that is 1 when text() keeps
// the literals, and the character shown for an empty position. The leading '!' takes no position;
// it makes text() put a short field's blanks in front, so "3_/4_/2005" reads back as " 3/ 4/2005".
const QString fullDate = QStringLiteral("!99/99/9999;1;_");

// Types \a keys one by one from \a caret; returns the final caret, or -1 when a key was refused.
int typeKeys(MaskEngine &engine, int caret, const QString &keys)
{
    // Stops at the first refused key but leaves the earlier ones in the engine, so a row that
    // expects -1 can still check the display. No keys at all returns the caret as given.
    for (const QChar c : keys) {
        // The returned caret goes into the next call, because a key can move it by more than one:
        // the second digit of a two-digit field also steps over the literal behind it.
        caret = engine.typeChar(caret, c);
        if (caret < 0)
            return -1;
    }
    return caret;
}

// What the invariant checks remember of a mask: where its literals are and how they show.
struct Layout {
    // One flag for each position, so its size is also the length the engine must keep until the
    // mask changes.
    QVector<bool> literal;
    // The whole display when recorded, though just the literal positions are compared later; the
    // input positions may change freely.
    QString shown;
    // Supplied by the caller, as the checks have to tell an empty position from a wrong character.
    QChar blank;
    // Decides the size expected of text(): for the full date mask 10 characters with the literals,
    // 8 without.
    bool keepLiterals = true;
};

// Takes the snapshot from the engine itself, so it has to be taken again after a new mask or new
// separators, as both can change what the literals show. Typing and erasing leave it valid.
Layout recordLayout(const MaskEngine &engine, QChar blank, bool keepLiterals)
{
    Layout layout;
    layout.shown = engine.displayText();
    for (int i = 0; i < engine.length(); ++i)
        layout.literal.append(engine.isLiteral(i));
    layout.blank = blank;
    layout.keepLiterals = keepLiterals;
    return layout;
}

// Caret positions to probe: all of a short mask, both ends of a long one, and outside it.
QVector<int> probePositions(int length)
{
    // The out-of-range positions are probed even when the length is 0, where position 0 is the one
    // valid caret.
    QVector<int> positions { -2, -1, length + 1, length + 2 };
    for (int p = 0; p <= length; ++p) {
        // Masks of up to 601 positions are probed in full. For the mask of 100001 positions this
        // leaves 301 carets at either end, which keeps the scans below affordable.
        if (p <= 300 || p >= length - 300)
            positions.append(p);
    }
    return positions;
}

// QVERIFY returns from this helper alone, not from the test that called it. A caller that must
// stop on a failure has to ask QTest::currentTestFailed().
void checkCarets(const MaskEngine &engine)
{
    const int n = engine.length();
    for (const int p : probePositions(n)) {
        // A caret outside the mask is expected to act like the nearest end, so the results are
        // compared with the clamped position.
        const int at = qBound(0, p, n);

        const int right = engine.caretRight(p);
        QVERIFY(right >= 0 && right <= n);
        // The caret rests on an input position or at the very end. With the full date mask it goes
        // from 1 to 3, since 2 is the literal.
        QVERIFY(right == n || !engine.isLiteral(right));
        // A move has to make progress unless the caret is already at the end.
        QVERIFY(right > at || at == n);

        const int left = engine.caretLeft(p);
        QVERIFY(left >= 0 && left <= n);
        // Position 0 is allowed to be a literal: with "((99" there is no input position to the
        // left of 2, so the caret goes to the start.
        QVERIFY(left == 0 || !engine.isLiteral(left));
        QVERIFY(left < at || at == 0);

        const int next = engine.nextInput(p);
        // Unlike caretRight(), nextInput() may return the caret itself when that is already an
        // input position.
        QVERIFY(next >= at && next <= n);
        QVERIFY(next == n || !engine.isLiteral(next));
        // Whatever was skipped must be a literal, which proves that the result is the nearest
        // input position and not a later one.
        for (int k = at; k < next; ++k)
            QVERIFY(engine.isLiteral(k));
    }
}

// Checks what must hold after whatever operation came before, without changing the engine under
// test. The layout must belong to the current mask and separators. As in checkCarets(), a failure
// ends just this helper.
void checkInvariants(const MaskEngine &engine, const Layout &layout)
{
    const int n = engine.length();
    QCOMPARE(n, int(layout.literal.size()));
    QCOMPARE(engine.isActive(), n > 0);
    // The positions just outside the mask are valid questions and are answered with false.
    QVERIFY(!engine.isLiteral(-1));
    QVERIFY(!engine.isLiteral(n));

    const QString display = engine.displayText();
    // One character per position; the indexing below relies on it.
    QCOMPARE(display.size(), n);
    QString compact;
    int inputs = 0;
    for (int i = 0; i < n; ++i) {
        QCOMPARE(engine.isLiteral(i), layout.literal.at(i));
        const QChar c = display.at(i);
        if (layout.literal.at(i)) {
            QCOMPARE(c, layout.shown.at(i));
            // Rebuilds the compact text as the display without its blanks, literals included:
            // "3_/4_/2005" gives "3/4/2005".
            compact += c;
        } else {
            ++inputs;
            if (c != layout.blank) {
                // Compares with the ASCII range on purpose. QChar::isDigit() would also accept
                // digits of other scripts, which the engine must have turned into '0' to '9' when
                // storing them.
                if (c < QLatin1Char('0') || c > QLatin1Char('9'))
                    QFAIL(qPrintable(QStringLiteral("no digit at %1 of \"%2\"").arg(i).arg(display)));
                compact += c;
            }
        }
    }
    QCOMPARE(engine.compactText(), compact);

    // text() holds the same digits as the display, field by field, with the blanks together.
    const QString text = engine.text();
    QCOMPARE(text.size(), layout.keepLiterals ? n : inputs);
    // Two indexes run side by side, i in the display and t in text(). They drift apart when the
    // literals are left out: at the second field of "3_/4_/2005" i is 3 while t is 2.
    int t = 0;
    int i = 0;
    while (i < n) {
        if (layout.literal.at(i)) {
            if (layout.keepLiterals) {
                QCOMPARE(text.at(t), display.at(i));
                ++t;
            }
            ++i;
            continue;
        }
        int end = i;
        // A field is an unbroken run of input positions, ended by a literal or by the end of the
        // mask.
        while (end < n && !layout.literal.at(end))
            ++end;
        const QString fieldText = text.mid(t, end - i);
        QString shownDigits = display.mid(i, end - i);
        // The display marks empty positions with the mask's own blank, whereas text() uses a space
        // whatever that blank is. Both are removed before the digits are compared.
        shownDigits.remove(layout.blank);
        QString textDigits = fieldText;
        textDigits.remove(QLatin1Char(' '));
        QCOMPARE(textDigits, shownDigits);
        const QString blanks(fieldText.size() - textDigits.size(), QLatin1Char(' '));
        // Either side is accepted because the layout does not record the '!'. For the year "_0_5"
        // both "  05" and "05  " pass, but " 0 5" does not. A full field has no blanks and matches
        // both ways.
        if (fieldText != blanks + textDigits && fieldText != textDigits + blanks)
            QFAIL(qPrintable(QStringLiteral("blanks apart in \"%1\"").arg(text)));
        t += end - i;
        i = end;
    }

    // The text the edit reads back lays into the mask unchanged.
    MaskEngine copy(engine);
    // Works on a copy so that the engine keeps its content. The display is not compared, since it
    // may change: "3_" has the text " 3", which comes back as "_3".
    copy.setText(text);
    QCOMPARE(copy.text(), text);

    checkCarets(engine);
}

} // namespace

// Table-driven tests of the mask engine: most slots take a mask and some input from their rows,
// apply one kind of operation to a new engine and compare display, text or caret with the row. The
// last two slots use the helpers above instead, checking general rules after unusual input and
// after long random sequences, where exact results can't be listed.
class tst_MaskEngine : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test pairs a slot with its rows by name, so X and X_data must be renamed together. The
    // slot runs once per row, and the column names must match those in QFETCH.
    void parse_data();
    void parse();
    void texts_data();
    void texts();
    void setText_data();
    void setText();
    void typing_data();
    void typing();
    void typeRefused_data();
    void typeRefused();
    void erase_data();
    void erase();
    void clearRange_data();
    void clearRange();
    void caretMoves_data();
    void caretMoves();
    void reformat_data();
    void reformat();
    void sameMaskIsNoop();
    void removeMask();
    void separators_data();
    void separators();
    void typeSeparators_data();
    void typeSeparators();
    void separatorChangeKeepsContent();
    void escaped_data();
    void escaped();
    void escapedSeparatorMasks_data();
    void escapedSeparatorMasks();
    void hostileInput_data();
    void hostileInput();
    void randomOperations();
};

void tst_MaskEngine::parse_data()
{
    QTest::addColumn<QString>("mask");
    QTest::addColumn<QString>("kinds"); // '9' for an input position, '.' for a literal
    QTest::addColumn<QString>("display");

    QTest::newRow("fullDate") << fullDate << "99.99.9999" << "__/__/____";
    QTest::newRow("monthYear") << "!99/9999;1;_" << "99.9999" << "__/____";
    // The doubled backslash is C++ spelling; the mask holds a single one. It takes no position, so
    // the pattern still has ten.
    QTest::newRow("escapedDash") << "!99\\-99\\-9999;1;_" << "99.99.9999" << "__-__-____";
    QTest::newRow("escapedSlash") << "99\\/99;1;_" << "99.99" << "__/__";
    QTest::newRow("time") << "99:99;1;_" << "99.99" << "__:__";
    // Without the settings behind the pattern the blank falls back to '_', and an empty third
    // part, as in the row "emptyBlank", does the same.
    QTest::newRow("patternOnly") << "99/99" << "99.99" << "__/__";
    QTest::newRow("otherBlank") << "99/99;1;*" << "99.99" << "**/**";
    QTest::newRow("emptyBlank") << "99/99;1;" << "99.99" << "__/__";
    // A '!' takes no position wherever it stands in the pattern, unless it is escaped.
    QTest::newRow("bangInside") << "99!/99" << "99.99" << "__/__";
    QTest::newRow("escapedSemicolon") << "9\\;9;1;_" << "9.9" << "_;_";
    QTest::newRow("escapedBang") << "\\!99" << ".99" << "!__";
    // The escaped 9 is a literal that shows a 9, so the display has a digit between two empty
    // input positions.
    QTest::newRow("escapedNine") << "9\\99" << "9.9" << "_9_";
    QTest::newRow("escapedBackslash") << "9\\\\9" << "9.9" << "_\\_";
    // A backslash with nothing behind it is dropped and adds no position.
    QTest::newRow("trailingBackslash") << "99\\" << "99" << "__";
    QTest::newRow("phone") << "(999) 999" << ".999..999" << "(___) ___";
    // A mask without input positions still counts as active, because it has positions to show.
    QTest::newRow("onlyLiterals") << "ab" << ".." << "ab";
    // The mask text isn't empty, yet it yields no positions. setMask() therefore reports a change
    // while the engine stays inactive.
    QTest::newRow("onlyBang") << "!;1;_" << "" << "";
    QTest::newRow("noPattern") << ";1;_" << "" << "";
    QTest::newRow("empty") << "" << "" << "";
}

void tst_MaskEngine::parse()
{
    QFETCH(QString, mask);
    QFETCH(QString, kinds);
    QFETCH(QString, display);

    MaskEngine engine;
    // The result tells whether the mask text changed, not whether the mask is usable. A new engine
    // has the empty mask, so setting an empty one changes nothing.
    QCOMPARE(engine.setMask(mask), !mask.isEmpty());
    QCOMPARE(engine.mask(), mask);
    QCOMPARE(engine.length(), kinds.size());
    QCOMPARE(engine.isActive(), !kinds.isEmpty());
    QCOMPARE(engine.displayText(), display);
    for (int i = 0; i < kinds.size(); ++i)
        QCOMPARE(engine.isLiteral(i), kinds.at(i) == QLatin1Char('.'));
    QVERIFY(!engine.isLiteral(-1));
    QVERIFY(!engine.isLiteral(kinds.size()));
}

void tst_MaskEngine::texts_data()
{
    QTest::addColumn<QString>("mask");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("display");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("compact");

    QTest::newRow("empty") << fullDate << "" << "__/__/____" << "  /  /    " << "//";
    // Typed digits stay at the left of their field in the display; the blanks move to the front
    // just in text().
    QTest::newRow("shortFields") << fullDate << "3/4/2005" << "3_/4_/2005" << " 3/ 4/2005" << "3/4/2005";
    QTest::newRow("full") << fullDate << "03042005" << "03/04/2005" << "03/04/2005" << "03/04/2005";
    // The space empties position 1 and moves the caret over the literal to 3, where the second
    // digit goes.
    QTest::newRow("gapInField") << fullDate << "1 3" << "1_/3_/____" << " 1/ 3/    " << "1/3/";
    // The blanks at 6 and 8 are gathered in front of the digits, so the year "_0_5" becomes "  05"
    // and the gap inside it is lost.
    QTest::newRow("gapInYear") << fullDate << "0102 0 5" << "01/02/_0_5" << "01/02/  05" << "01/02/05";
    QTest::newRow("leftJustified") << "99/99/9999;1;_" << "3/4/2005" << "3_/4_/2005" << "3 /4 /2005"
                                   << "3/4/2005";
    // The flag 0 affects text() alone. Display and compact text still contain the slashes.
    QTest::newRow("literalsOut") << "!99/99/9999;0;_" << "3/4/2005" << "3_/4_/2005" << " 3 42005" << "3/4/2005";
    QTest::newRow("starBlank") << "!99/99/9999;1;*" << "3/4/20" << "3*/4*/20**" << " 3/ 4/  20" << "3/4/20";
    QTest::newRow("monthYear") << "!99/9999;1;_" << "7/2024" << "7_/2024" << " 7/2024" << "7/2024";
}

void tst_MaskEngine::texts()
{
    QFETCH(QString, mask);
    QFETCH(QString, keys);
    QFETCH(QString, display);
    QFETCH(QString, text);
    QFETCH(QString, compact);

    MaskEngine engine;
    engine.setMask(mask);
    // The content has to be typed here. setText() would already right-justify the short fields,
    // and the display column could not show the difference from text().
    QVERIFY(typeKeys(engine, 0, keys) >= 0);
    QCOMPARE(engine.displayText(), display);
    QCOMPARE(engine.text(), text);
    QCOMPARE(engine.compactText(), compact);
}

void tst_MaskEngine::setText_data()
{
    QTest::addColumn<QString>("mask");
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("display");

    QTest::newRow("spaced") << fullDate << " 3/ 4/2005" << "_3/_4/2005";
    QTest::newRow("digitsOnly") << fullDate << "03042005" << "03/04/2005";
    // Without padding in the input, the '!' decides where a short field goes: to the right here,
    // to the left in the row "leftJustified".
    QTest::newRow("shortFields") << fullDate << "3/4/2005" << "_3/_4/2005";
    QTest::newRow("empty") << fullDate << "" << "__/__/____";
    QTest::newRow("full") << fullDate << "03/04/2005" << "03/04/2005";
    // Digits beyond the last position are dropped rather than wrapped or refused.
    QTest::newRow("leftOver") << fullDate << "03/04/20051999" << "03/04/2005";
    QTest::newRow("leftOverLiteral") << fullDate << "3/4/2005/12" << "_3/_4/2005";
    QTest::newRow("blankChars") << fullDate << "__/_4/2005" << "__/_4/2005";
    // setText() accepts other punctuation as the end of a field, while typing the same '-' into
    // this mask is refused.
    QTest::newRow("otherSeparator") << fullDate << "3-4-2005" << "_3/_4/2005";
    QTest::newRow("oneDigit") << fullDate << "5" << "_5/__/____";
    QTest::newRow("twoDigits") << fullDate << "12" << "12/__/____";
    QTest::newRow("shortYear") << fullDate << "1/2/5" << "_1/_2/___5";
    QTest::newRow("letters") << fullDate << "ab/cd/efgh" << "__/__/____";
    // Arabic-Indic digits are stored and shown as their ASCII counterparts.
    QTest::newRow("otherDigits") << fullDate
                                 << "\u0660\u0663/\u0660\u0664/\u0662\u0660\u0660\u0665" << "03/04/2005";
    QTest::newRow("leftJustified") << "99/99/9999;1;_" << "3/4/2005" << "3_/4_/2005";
    // With the literals left out, the fields are told apart by width alone. The spaces hold their
    // places: two characters, two, then four.
    QTest::newRow("literalsOut") << "!99/99/9999;0;_" << " 3 42005" << "_3/_4/2005";
    QTest::newRow("literalsOutFull") << "!99/99/9999;0;_" << "03042005" << "03/04/2005";
    QTest::newRow("phone") << "(999) 999;1;_" << "(12) 345" << "(12_) 345";
    QTest::newRow("monthYear") << "!99/9999;1;_" << "7/24" << "_7/__24";
}

void tst_MaskEngine::setText()
{
    QFETCH(QString, mask);
    QFETCH(QString, input);
    QFETCH(QString, display);

    MaskEngine engine;
    engine.setMask(mask);
    engine.setText(QStringLiteral("99999999999999")); // stale content must not survive
    engine.setText(input);
    QCOMPARE(engine.displayText(), display);
    QCOMPARE(engine.displayText().size(), engine.length());
}

void tst_MaskEngine::typing_data()
{
    QTest::addColumn<QString>("mask");
    QTest::addColumn<QString>("initial");
    QTest::addColumn<int>("caret");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("display");
    QTest::addColumn<int>("caretAfter");

    // The '3' goes to 0 and leaves the caret at 1, the '/' moves it to 3, the '4' to 4, the next
    // '/' to 6, and the year ends at 10.
    QTest::newRow("separators") << fullDate << "" << 0 << "3/4/2005" << "3_/4_/2005" << 10;
    QTest::newRow("digits") << fullDate << "" << 0 << "03042005" << "03/04/2005" << 10;
    // The second digit has already carried the caret past the literal, so the '/' typed after it
    // must not skip another field.
    QTest::newRow("asWritten") << fullDate << "" << 0 << "03/04/2005" << "03/04/2005" << 10;
    QTest::newRow("doubleSeparator") << fullDate << "" << 0 << "3//4" << "3_/4_/____" << 4;
    QTest::newRow("separatorAfterSkip") << fullDate << "" << 3 << "/" << "__/__/____" << 3;
    QTest::newRow("skipsLiteral") << fullDate << "" << 0 << "12" << "12/__/____" << 3;
    // Digits replace what is at the caret and push nothing along.
    QTest::newRow("overwrites") << fullDate << "03/04/2005" << 0 << "1" << "13/04/2005" << 1;
    QTest::newRow("overwritesLast") << fullDate << "03/04/2005" << 1 << "9" << "09/04/2005" << 3;
    // A digit typed in front of a literal goes into the next input position, here 3.
    QTest::newRow("fromLiteral") << fullDate << "" << 2 << "5" << "__/5_/____" << 4;
    QTest::newRow("negativeCaret") << fullDate << "" << -4 << "5" << "5_/__/____" << 1;
    // A space or the blank character empties one position and moves on like a digit; it doesn't
    // shift the digits behind it.
    QTest::newRow("blankEmpties") << fullDate << "03/04/2005" << 3 << " " << "03/_4/2005" << 4;
    QTest::newRow("blankCharEmpties") << fullDate << "03/04/2005" << 3 << "_" << "03/_4/2005" << 4;
    // From 0 the separator leaves the empty field. In the row "separatorAfterSkip" the caret at 3
    // is right behind that literal and stays.
    QTest::newRow("separatorSkipsField") << fullDate << "" << 0 << "/" << "__/__/____" << 3;
    QTest::newRow("separatorOnLiteral") << fullDate << "" << 2 << "/" << "__/__/____" << 3;
    QTest::newRow("leftJustified") << "99/99/9999;1;_" << "" << 0 << "3/4" << "3_/4_/____" << 4;
    // The literal may be the last position: typing it moves the caret behind it, to the end of the
    // mask.
    QTest::newRow("trailingLiteral") << "(999);1;_" << "" << 0 << "1)" << "(1__)" << 5;
    QTest::newRow("escapedDash") << "!99\\-99\\-9999;1;_" << "" << 0 << "3-4-2005" << "3_-4_-2005" << 10;
    QTest::newRow("time") << "99:99;1;_" << "" << 0 << "9:30" << "9_:30" << 5;
    // A character from the middle of a run of literals takes the caret past the whole run, from 1
    // to 5.
    QTest::newRow("literalRun") << "99 - 99;1;_" << "" << 0 << "1-2" << "1_ - 2_" << 6;
    QTest::newRow("otherDigit") << fullDate << "" << 0 << "\u0663" << "3_/__/____" << 1;
}

void tst_MaskEngine::typing()
{
    QFETCH(QString, mask);
    QFETCH(QString, initial);
    QFETCH(int, caret);
    QFETCH(QString, keys);
    QFETCH(QString, display);
    QFETCH(int, caretAfter);

    MaskEngine engine;
    engine.setMask(mask);
    engine.setText(initial);
    QCOMPARE(typeKeys(engine, caret, keys), caretAfter);
    QCOMPARE(engine.displayText(), display);
}

void tst_MaskEngine::typeRefused_data()
{
    QTest::addColumn<QString>("mask");
    QTest::addColumn<QString>("initial");
    QTest::addColumn<int>("caret");
    QTest::addColumn<QString>("key");

    QTest::newRow("letter") << fullDate << "03/04/2005" << 0 << "a";
    QTest::newRow("digitAtEnd") << fullDate << "03/04/2005" << 10 << "1";
    QTest::newRow("blankAtEnd") << fullDate << "03/04/2005" << 10 << " ";
    QTest::newRow("separatorAtEnd") << fullDate << "03/04/2005" << 10 << "/";
    // The '-' is neither a literal of this mask nor a blank, so the key is refused.
    QTest::newRow("otherPunctuation") << fullDate << "3/4/2005" << 1 << "-";
    QTest::newRow("patternSyntax") << fullDate << "3/4/2005" << 0 << "!";
    QTest::newRow("slashForDash") << "!99\\-99\\-9999;1;_" << "" << 0 << "/";
    // The matching literal lies before the caret, and there is none to jump to from the end.
    QTest::newRow("literalAtEnd") << "(999);1;_" << "(123)" << 5 << ")";
    QTest::newRow("onlyLiterals") << "ab" << "" << 0 << "1";
    QTest::newRow("inactive") << "" << "" << 0 << "1";
}

void tst_MaskEngine::typeRefused()
{
    QFETCH(QString, mask);
    QFETCH(QString, initial);
    QFETCH(int, caret);
    QFETCH(QString, key);

    MaskEngine engine;
    engine.setMask(mask);
    engine.setText(initial);
    // Recorded before the key, since a refusal must leave the content untouched as well as return
    // -1.
    const QString display = engine.displayText();
    const QString text = engine.text();
    QCOMPARE(engine.typeChar(caret, key.at(0)), -1);
    QCOMPARE(engine.displayText(), display);
    QCOMPARE(engine.text(), text);
}

void tst_MaskEngine::erase_data()
{
    QTest::addColumn<QString>("operation"); // "backspace" or "delete"
    QTest::addColumn<QString>("mask");
    QTest::addColumn<QString>("initial");
    QTest::addColumn<int>("caret");
    QTest::addColumn<int>("caretAfter");
    QTest::addColumn<QString>("display");

    const QString bs = QStringLiteral("backspace");
    // Backspace returns the position it emptied, and the digits behind it keep their places.
    QTest::newRow("backspace lastDigit") << bs << fullDate << "03/04/2005" << 10 << 9 << "03/04/200_";
    // The '/' before the caret is stepped over, so the digit at 1 is emptied.
    QTest::newRow("backspace overLiteral") << bs << fullDate << "03/04/2005" << 3 << 1 << "0_/04/2005";
    QTest::newRow("backspace beforeLiteral") << bs << fullDate << "03/04/2005" << 5 << 4 << "03/0_/2005";
    QTest::newRow("backspace atStart") << bs << fullDate << "03/04/2005" << 0 << 0 << "03/04/2005";
    // An empty position still counts as a step, so repeated backspaces walk to the start of the
    // mask.
    QTest::newRow("backspace alreadyEmpty") << bs << fullDate << "" << 4 << 3 << "__/__/____";
    QTest::newRow("backspace beyondEnd") << bs << fullDate << "03/04/2005" << 99 << 9 << "03/04/200_";
    // Just a literal lies before the caret, so there is nothing to empty and the caret stays at 1.
    // caretLeft() differs here and goes to 0.
    QTest::newRow("backspace leadingLiteral") << bs << "(999);1;_" << "(123)" << 1 << 1 << "(123)";
    QTest::newRow("backspace trailingLiteral") << bs << "(999);1;_" << "(123)" << 5 << 3 << "(12_)";

    const QString del = QStringLiteral("delete");
    // Delete leaves the caret where it is and makes a gap instead of pulling the following digits
    // to the left.
    QTest::newRow("delete first") << del << fullDate << "03/04/2005" << 0 << 0 << "_3/04/2005";
    // The position emptied is the next input position, 3, yet the returned caret is still 2.
    QTest::newRow("delete atLiteral") << del << fullDate << "03/04/2005" << 2 << 2 << "03/_4/2005";
    QTest::newRow("delete last") << del << fullDate << "03/04/2005" << 9 << 9 << "03/04/200_";
    QTest::newRow("delete atEnd") << del << fullDate << "03/04/2005" << 10 << 10 << "03/04/2005";
    QTest::newRow("delete negative") << del << fullDate << "03/04/2005" << -5 << 0 << "_3/04/2005";
    QTest::newRow("delete trailingLiteral") << del << "(999);1;_" << "(123)" << 4 << 4 << "(123)";
}

void tst_MaskEngine::erase()
{
    QFETCH(QString, operation);
    QFETCH(QString, mask);
    QFETCH(QString, initial);
    QFETCH(int, caret);
    QFETCH(int, caretAfter);
    QFETCH(QString, display);

    MaskEngine engine;
    engine.setMask(mask);
    engine.setText(initial);
    const int after = operation == QLatin1String("backspace") ? engine.backspace(caret) : engine.deleteChar(caret);
    QCOMPARE(after, caretAfter);
    QCOMPARE(engine.displayText(), display);
}

void tst_MaskEngine::clearRange_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<QString>("display");

    QTest::newRow("all") << 0 << 10 << "__/__/____";
    // The end of the range is not part of it: positions 1 and 3 are emptied, the literal at 2
    // stays, and the digit at 4 survives.
    QTest::newRow("acrossLiteral") << 1 << 4 << "0_/_4/2005";
    QTest::newRow("reversed") << 4 << 1 << "0_/_4/2005";
    QTest::newRow("emptyRange") << 3 << 3 << "03/04/2005";
    QTest::newRow("literalOnly") << 2 << 3 << "03/04/2005";
    QTest::newRow("year") << 6 << 10 << "03/04/____";
    // Both ends are clamped to the mask, so these bounds clear the same positions as 0 and 10.
    QTest::newRow("outOfRange") << -3 << 99 << "__/__/____";
}

void tst_MaskEngine::clearRange()
{
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(QString, display);

    MaskEngine engine;
    engine.setMask(fullDate);
    engine.setText(QStringLiteral("03/04/2005"));
    engine.clearRange(from, to);
    QCOMPARE(engine.displayText(), display);
}

void tst_MaskEngine::caretMoves_data()
{
    QTest::addColumn<QString>("mask");
    QTest::addColumn<int>("caret");
    QTest::addColumn<int>("right");
    QTest::addColumn<int>("left");

    QTest::newRow("start") << fullDate << 0 << 1 << 0;
    QTest::newRow("inField") << fullDate << 1 << 3 << 0;
    QTest::newRow("beforeLiteral") << fullDate << 2 << 3 << 1;
    QTest::newRow("afterLiteral") << fullDate << 3 << 4 << 1;
    QTest::newRow("year") << fullDate << 7 << 8 << 6;
    QTest::newRow("end") << fullDate << 10 << 10 << 9;
    QTest::newRow("beyondEnd") << fullDate << 42 << 10 << 9;
    QTest::newRow("negative") << fullDate << -3 << 1 << 0;
    QTest::newRow("leadingLiterals") << "((99" << 0 << 2 << 0;
    QTest::newRow("afterLeadingLiterals") << "((99" << 2 << 3 << 0;
    // Behind the last input position the caret goes straight to the end and doesn't stop among the
    // trailing literals.
    QTest::newRow("trailingLiterals") << "99))" << 1 << 4 << 0;
    QTest::newRow("fromTrailingEnd") << "99))" << 4 << 4 << 1;
    // From inside a run of literals both directions lead to the nearest input position, 4 or 1.
    QTest::newRow("insideLiteralRun") << "99--99" << 3 << 4 << 1;
    QTest::newRow("inactive") << "" << 5 << 0 << 0;
}

void tst_MaskEngine::caretMoves()
{
    QFETCH(QString, mask);
    QFETCH(int, caret);
    QFETCH(int, right);
    QFETCH(int, left);

    MaskEngine engine;
    engine.setMask(mask);
    QCOMPARE(engine.caretRight(caret), right);
    QCOMPARE(engine.caretLeft(caret), left);
}

void tst_MaskEngine::reformat_data()
{
    QTest::addColumn<QString>("oldMask");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("newMask");
    QTest::addColumn<QString>("display");

    QTest::newRow("toDashes") << fullDate << "03042005" << "!99\\-99\\-9999;1;_" << "03-04-2005";
    // The old text " 3/ 4/2005" already has its blanks in front, and they hold their places under
    // the new mask even though that one has no '!'.
    QTest::newRow("justifies") << fullDate << "3/4/2005" << "99/99/9999;1;_" << "_3/_4/2005";
    // "03/04/2005" gives the month 03. The second '/' then ends the year after two digits, which
    // are right-justified as "__04", and the rest is dropped.
    QTest::newRow("toMonthYear") << fullDate << "03042005" << "!99/9999;1;_" << "03/__04";
    QTest::newRow("toOtherBlank") << fullDate << "3/4/2005" << "!99/99/9999;1;*" << "*3/*4/2005";
    QTest::newRow("literalsWereOut") << "!99/99/9999;0;_" << "03042005" << fullDate << "03/04/2005";
    // The old '/' ends the first field although the new mask shows ':' there.
    QTest::newRow("toTime") << fullDate << "1230" << "99:99;1;_" << "12:30";
    QTest::newRow("fromNoMask") << "" << "" << fullDate << "__/__/____";
}

void tst_MaskEngine::reformat()
{
    QFETCH(QString, oldMask);
    QFETCH(QString, keys);
    QFETCH(QString, newMask);
    QFETCH(QString, display);

    MaskEngine engine;
    engine.setMask(oldMask);
    QVERIFY(typeKeys(engine, 0, keys) >= 0);
    QVERIFY(engine.setMask(newMask));
    QCOMPARE(engine.mask(), newMask);
    QCOMPARE(engine.displayText(), display);
}

void tst_MaskEngine::sameMaskIsNoop()
{
    MaskEngine engine;
    QVERIFY(engine.setMask(fullDate));
    // The '2' goes to position 6, the first of the year, which leaves the caret at 7.
    QCOMPARE(typeKeys(engine, 0, QStringLiteral("3/4/2")), 7);

    // Setting it again must not relay the text (which would right-justify the fields).
    QVERIFY(!engine.setMask(fullDate));
    QCOMPARE(engine.displayText(), QStringLiteral("3_/4_/2___"));
    QCOMPARE(engine.mask(), fullDate);

    MaskEngine none;
    // A null string counts as the empty mask a new engine already has.
    QVERIFY(!none.setMask(QString()));
    QVERIFY(!none.isActive());
}

void tst_MaskEngine::removeMask()
{
    MaskEngine engine;
    engine.setMask(fullDate);
    engine.setText(QStringLiteral("03/04/2005"));
    QCOMPARE(engine.text(), QStringLiteral("03/04/2005"));

    QVERIFY(engine.setMask(QString()));
    QVERIFY(!engine.isActive());
    QCOMPARE(engine.length(), 0);
    QCOMPARE(engine.mask(), QString());
    QCOMPARE(engine.displayText(), QString());
    QCOMPARE(engine.text(), QString());
    QCOMPARE(engine.compactText(), QString());
    QCOMPARE(engine.typeChar(0, QLatin1Char('1')), -1);
    // Without positions the clamped caret is 0, whatever was passed in.
    QCOMPARE(engine.backspace(3), 0);
    QCOMPARE(engine.deleteChar(3), 0);
    QCOMPARE(engine.nextInput(3), 0);
    // These calls have to be harmless without a mask: nothing to show, and no content kept for the
    // mask set further down.
    engine.clearRange(0, 5);
    engine.setText(QStringLiteral("12/12/2012"));
    QCOMPARE(engine.displayText(), QString());

    QVERIFY(engine.setMask(fullDate));
    QCOMPARE(engine.displayText(), QStringLiteral("__/__/____"));
}

void tst_MaskEngine::separators_data()
{
    QTest::addColumn<QString>("mask");
    QTest::addColumn<QString>("dateSeparator");
    QTest::addColumn<QString>("timeSeparator");
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("display");
    QTest::addColumn<QString>("text");

    // An unescaped '/' in the pattern stands for the date separator, so it shows as '.', and input
    // written with '/' is still understood.
    QTest::newRow("dotDate") << fullDate << "." << ":" << "03/04/2005" << "03.04.2005" << "03.04.2005";
    QTest::newRow("dotDateShort") << fullDate << "." << ":" << "3.4.2005" << "_3._4.2005" << " 3. 4.2005";
    QTest::newRow("dashDate") << fullDate << "-" << ":" << "3-4-2005" << "_3-_4-2005" << " 3- 4-2005";
    // An escaped slash is a fixed character and ignores the date separator.
    QTest::newRow("escapedSlash") << "99\\/99;1;_" << "." << ":" << "1/2" << "1_/2_" << "1 /2 ";
    QTest::newRow("dotTime") << "99:99;1;_" << "/" << "." << "9.30" << "9_.30" << "9 .30";
    QTest::newRow("escapedColon") << "99\\:99;1;_" << "/" << "." << "12:30" << "12:30" << "12:30";
    // QString(QChar()) holds one null character, so at(0) is valid. A null separator falls back to
    // '/' or ':'.
    QTest::newRow("nullFallsBack") << "99/99:99;1;_" << QString(QChar()) << QString(QChar()) << "1/2:3"
                                   << "1_/2_:3_" << "1 /2 :3 ";
}

void tst_MaskEngine::separators()
{
    QFETCH(QString, mask);
    QFETCH(QString, dateSeparator);
    QFETCH(QString, timeSeparator);
    QFETCH(QString, input);
    QFETCH(QString, display);
    QFETCH(QString, text);

    // Hands the separators to the constructor; typeSeparators() covers the other way,
    // setSeparators() before the mask.
    MaskEngine engine(dateSeparator.at(0), timeSeparator.at(0));
    engine.setMask(mask);
    engine.setText(input);
    QCOMPARE(engine.displayText(), display);
    QCOMPARE(engine.text(), text);
}

void tst_MaskEngine::typeSeparators_data()
{
    QTest::addColumn<QString>("mask");
    QTest::addColumn<QString>("dateSeparator");
    QTest::addColumn<QString>("timeSeparator");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("display");
    QTest::addColumn<int>("caretAfter");

    QTest::newRow("shownDate") << fullDate << "." << ":" << "3.4.2005" << "3_.4_.2005" << 10;
    // Both characters are accepted for the literal: the one shown and the one written in the
    // pattern.
    QTest::newRow("patternDate") << fullDate << "." << ":" << "3/4/2005" << "3_.4_.2005" << 10;
    QTest::newRow("shownTime") << "99:99;1;_" << "/" << "." << "9.30" << "9_.30" << 5;
    QTest::newRow("patternTime") << "99:99;1;_" << "/" << "." << "9:30" << "9_.30" << 5;
    QTest::newRow("escapedSlash") << "99\\/99;1;_" << "." << ":" << "1/2" << "1_/2_" << 4;
    // Escaped, the literal is '/' alone, so the '.' is refused and just the '1' remains.
    QTest::newRow("escapedSlashNotLocale") << "99\\/99;1;_" << "." << ":" << "1." << "1_/__" << -1;
    // The date separator doesn't stand in for the time separator, even where no date separator is
    // in the mask.
    QTest::newRow("dateNotTime") << "99:99;1;_" << "." << ":" << "9." << "9_:__" << -1;
}

void tst_MaskEngine::typeSeparators()
{
    QFETCH(QString, mask);
    QFETCH(QString, dateSeparator);
    QFETCH(QString, timeSeparator);
    QFETCH(QString, keys);
    QFETCH(QString, display);
    QFETCH(int, caretAfter);

    MaskEngine engine;
    engine.setSeparators(dateSeparator.at(0), timeSeparator.at(0));
    engine.setMask(mask);
    QCOMPARE(typeKeys(engine, 0, keys), caretAfter);
    QCOMPARE(engine.displayText(), display);
}

void tst_MaskEngine::separatorChangeKeepsContent()
{
    MaskEngine engine;
    engine.setMask(QStringLiteral("!99/99/9999 99:99;1;_"));
    // After the year the caret is already at 11, behind the space. The typed space must count as
    // that literal and not as a blank, or it would empty position 11 and push the time along.
    QCOMPARE(typeKeys(engine, 0, QStringLiteral("3/4/2005 09:30")), engine.length());
    QCOMPARE(engine.displayText(), QStringLiteral("3_/4_/2005 09:30"));

    engine.setSeparators(QLatin1Char('.'), QLatin1Char('h'));
    // The short fields keep their digits at the left, so the content can't have gone through
    // text(), which would have right-justified them.
    QCOMPARE(engine.displayText(), QStringLiteral("3_.4_.2005 09h30"));
    QCOMPARE(engine.text(), QStringLiteral(" 3. 4.2005 09h30"));
    QCOMPARE(engine.compactText(), QStringLiteral("3.4.2005 09h30"));

    // Setting the separators back restores the display, so the positions still know they stand for
    // a separator and not for a fixed character.
    engine.setSeparators(QLatin1Char('/'), QLatin1Char(':'));
    QCOMPARE(engine.displayText(), QStringLiteral("3_/4_/2005 09:30"));
}

void tst_MaskEngine::escaped_data()
{
    QTest::addColumn<QString>("character");
    QTest::addColumn<QString>("result");

    // These characters must come back with a backslash, so that they show as themselves when put
    // into a mask.
    const QString syntax = QStringLiteral("!><\\LlAaCc09#:;_");
    for (const QChar c : syntax) {
        const QByteArray tag = "syntax " + QString(c).toUtf8();
        QTest::newRow(tag.constData()) << QString(c) << QString(QStringLiteral("\\") + c);
    }
    // The slash is not escaped, so in a mask it still follows the date separator.
    QTest::newRow("slash") << "/" << "/";
    QTest::newRow("dot") << "." << ".";
    QTest::newRow("dash") << "-" << "-";
    QTest::newRow("space") << " " << " ";
    QTest::newRow("otherDigit") << "1" << "1";
    QTest::newRow("letter") << "x" << "x";
}

void tst_MaskEngine::escaped()
{
    QFETCH(QString, character);
    QFETCH(QString, result);

    QCOMPARE(MaskEngine::escaped(character.at(0)), result);
}

void tst_MaskEngine::escapedSeparatorMasks_data()
{
    QTest::addColumn<QString>("separator");
    QTest::addColumn<QString>("mask");
    QTest::addColumn<QString>("display");

    QTest::newRow("slash") << "/" << "!99/99/9999;1;_" << "03/04/2005";
    QTest::newRow("dot") << "." << "!99.99.9999;1;_" << "03.04.2005";
    QTest::newRow("dash") << "-" << "!99-99-9999;1;_" << "03-04-2005";
    QTest::newRow("space") << " " << "!99 99 9999;1;_" << "03 04 2005";
    QTest::newRow("colon") << ":" << "!99\\:99\\:9999;1;_" << "03:04:2005";
    QTest::newRow("semicolon") << ";" << "!99\\;99\\;9999;1;_" << "03;04;2005";
    QTest::newRow("backslash") << "\\" << "!99\\\\99\\\\9999;1;_" << "03\\04\\2005";
    QTest::newRow("bang") << "!" << "!99\\!99\\!9999;1;_" << "03!04!2005";
    QTest::newRow("underscore") << "_" << "!99\\_99\\_9999;1;_" << "03_04_2005";
    // Read as 99, \9, 99, \9, 9999: ten positions with a literal 9 at 2 and 5, hence 03 9 04 9
    // 2005.
    QTest::newRow("nine") << "9" << "!99\\999\\99999;1;_" << "0390492005";
}

void tst_MaskEngine::escapedSeparatorMasks()
{
    QFETCH(QString, separator);
    QFETCH(QString, mask);
    QFETCH(QString, display);

    const QChar sep = separator.at(0);
    const QString built = QStringLiteral("!99") + MaskEngine::escaped(sep) + QStringLiteral("99")
        + MaskEngine::escaped(sep) + QStringLiteral("9999;1;_");
    // Compares the built mask first, so that a wrong escape is told apart from wrong parsing.
    QCOMPARE(built, mask);

    // The time separator differs from every row, so an escaped ':' must show as itself.
    MaskEngine engine(sep, QLatin1Char('h'));
    QVERIFY(engine.setMask(built));
    QCOMPARE(engine.length(), 10);
    QVERIFY(engine.isLiteral(2));
    QVERIFY(engine.isLiteral(5));
    QCOMPARE(engine.displayText().at(2), sep);
    QCOMPARE(engine.displayText().at(5), sep);
    QCOMPARE(typeKeys(engine, 0, QStringLiteral("03042005")), 10);
    QCOMPARE(engine.displayText(), display);
    // With every field full there are no blanks to move, and the literals are kept, so text and
    // display agree.
    QCOMPARE(engine.text(), display);
}

void tst_MaskEngine::hostileInput_data()
{
    QTest::addColumn<QString>("mask");
    QTest::addColumn<int>("length");
    QTest::addColumn<QString>("blank");
    QTest::addColumn<bool>("keepLiterals");
    QTest::addColumn<QString>("input");

    // Far longer than the date mask, and joined twice in the row "longMask", where it offers more
    // digits than there are positions.
    const QString longDigits = QString(100000, QLatin1Char('7'));
    const QString longMask = QLatin1Char('!') + QString(50000, QLatin1Char('9')) + QLatin1Char('/')
        + QString(50000, QLatin1Char('9'));
    QString allChars;
    for (int c = 0; c < 0x500; ++c)
        allChars += QChar(c);

    QTest::newRow("trailingBackslash") << "99\\" << 2 << "_" << true << "12\\";
    QTest::newRow("loneBackslash") << "\\" << 0 << "_" << true << "\\";
    // The first two backslashes make one literal; the third has nothing to escape and is dropped.
    QTest::newRow("oddBackslashes") << "\\\\\\" << 1 << "_" << true << "\\\\\\";
    // The escaped ';' joins the pattern, which becomes 9, 9, ';' and '1'. The '_' is then the
    // second part, and the blank comes from the default.
    QTest::newRow("escapedTail") << "99\\;1;_" << 4 << "_" << true << "12;1";
    QTest::newRow("semicolons") << ";;;;" << 0 << "_" << true << ";;;;";
    QTest::newRow("bangs") << "!!!!" << 0 << "_" << true << "1234";
    QTest::newRow("missingFields") << "99/99;" << 5 << "_" << true << "1/2";
    QTest::newRow("spaceBlank") << "!99/99;1; " << 5 << " " << true << "1/2";
    // Parts after the third are ignored.
    QTest::newRow("literalsOut") << "!99/99;0;*;extra" << 5 << "*" << false << "1 2";
    QTest::newRow("allLiterals") << "abc/def" << 7 << "_" << true << "abc/def1";
    QTest::newRow("nulChars") << QString(3, QChar()) + QStringLiteral("99") << 5 << "_" << true
                              << QString(4, QChar());
    // Positions are counted in UTF-16 units, so each half of a surrogate pair is a literal of its
    // own: 1 + 2 + 1.
    QTest::newRow("surrogateHalves") << QString(QChar(0xD83D)) + QStringLiteral("99") + QChar(0xDE00) << 4
                                     << "_" << true << QStringLiteral("\U0001F600\U0001F600");
    QTest::newRow("everyCharacter") << fullDate << 10 << "_" << true << allChars;
    QTest::newRow("longText") << fullDate << 10 << "_" << true << longDigits;
    QTest::newRow("longMask") << longMask << 100001 << "_" << true << longDigits + longDigits;
    // The ';' would end the pattern and the backslash would swallow its neighbour, so both are
    // removed. The '!' stays but takes no position, hence 128 minus 3.
    QTest::newRow("charactersAsMask") << allChars.left(0x80).remove(QLatin1Char(';')).remove(QLatin1Char('\\'))
                                      << 0x80 - 3 << "_" << true << allChars;
}

void tst_MaskEngine::hostileInput()
{
    QFETCH(QString, mask);
    QFETCH(int, length);
    QFETCH(QString, blank);
    QFETCH(bool, keepLiterals);
    QFETCH(QString, input);

    MaskEngine engine;
    engine.setMask(mask);
    QCOMPARE(engine.length(), length);
    // Recorded while the mask is still empty; the length has just been checked against the row, so
    // the layout doesn't merely confirm itself.
    const Layout layout = recordLayout(engine, blank.at(0), keepLiterals);
    checkInvariants(engine, layout);
    // A failed check inside the helper doesn't leave this slot, so it is asked for before going
    // on.
    if (QTest::currentTestFailed())
        return;

    engine.setText(input);
    checkInvariants(engine, layout);
    if (QTest::currentTestFailed())
        return;

    int caret = 0;
    // The cap keeps the rows with very long input quick.
    for (int i = 0; i < qMin(int(input.size()), 3000); ++i) {
        const int next = engine.typeChar(caret, input.at(i));
        // A refused key keeps the caret where it was and the loop goes on, unlike typeKeys(),
        // which stops.
        if (next >= 0)
            caret = next;
    }
    checkInvariants(engine, layout);
    if (QTest::currentTestFailed())
        return;

    // Runs on after the start is reached, where backspace has to keep returning a valid caret.
    for (int i = 0; i < 50; ++i)
        caret = engine.backspace(caret);
    engine.deleteChar(0);
    engine.clearRange(length / 3, length);
    checkInvariants(engine, layout);
}

// One engine lives through 4000 random steps, so operations meet states that the tables don't
// list. Beside it, tail and layout hold what is expected of the current mask. Each case checks its
// own operation, then checkInvariants() checks the general rules.
void tst_MaskEngine::randomOperations()
{
    // The settings part of a mask together with what it must mean, so that the expected values
    // don't come from the engine.
    struct Tail {
        const char *text;
        bool keepLiterals;
        char blank;
    };
    // Of these second parts just "0" leaves the literals out; an empty or unknown one keeps them.
    const Tail tails[] = { { "", true, '_' },    { ";1;_", true, '_' }, { ";0;_", false, '_' },
                           { ";1;*", true, '*' }, { ";0", false, '_' },  { ";;", true, '_' },
                           { ";x;#", true, '#' }, { ";1; ", true, ' ' } };
    // The 9 is repeated so that input positions come up often. Escapes are whole tokens and no
    // token is a bare ';', so the settings always begin with the tail.
    const char *const tokens[] = { "9", "9", "9", "9", "!", "/", ":", "-", ".", " ", "a", "_", "0",
                                   "\\/", "\\9", "\\;", "\\\\", "\\:" };
    const QString typed = QStringLiteral("0123456789 _/:-.ab*\\;!\u0663");
    const QString separators = QStringLiteral("/.-: h");

    // A fixed seed repeats the same sequence in each run, so the step number in a warning is
    // enough to find a failure again.
    QRandomGenerator random(20260401);
    // Returns 0 to size - 1.
    const auto pick = [&random](int size) { return int(random.bounded(size)); };

    MaskEngine engine;
    Layout layout = recordLayout(engine, QLatin1Char('_'), true);
    Tail tail = tails[0];
    QChar dateSeparator = QLatin1Char('/');
    QChar timeSeparator = QLatin1Char(':');

    for (int step = 0; step < 4000; ++step) {
        const int n = engine.length();
        // The upper bound is excluded, so carets run from -2 to n + 2, two beyond either end.
        const int caret = int(random.bounded(-2, n + 3));
        const QString before = engine.displayText();
        const int op = pick(10);
        switch (op) {
        case 0: {
            QString mask;
            const int count = pick(16);
            for (int i = 0; i < count; ++i)
                mask += QLatin1String(tokens[pick(int(sizeof(tokens) / sizeof(*tokens)))]);
            const Tail next = tails[pick(int(sizeof(tails) / sizeof(*tails)))];
            mask += QLatin1String(next.text);
            // Worked out before the call, since a random mask can equal the current one, for
            // example when both are empty.
            const bool changes = mask != engine.mask();
            QCOMPARE(engine.setMask(mask), changes);
            tail = next;
            layout = recordLayout(engine, QLatin1Char(tail.blank), tail.keepLiterals);
            break;
        }
        case 1: {
            const QString text = engine.text();
            // Goes through the same-mask path in random states: neither the display nor the text
            // may be relaid.
            QVERIFY(!engine.setMask(engine.mask()));
            QCOMPARE(engine.displayText(), before);
            QCOMPARE(engine.text(), text);
            break;
        }
        case 2: {
            QString text;
            const int count = pick(20);
            for (int i = 0; i < count; ++i)
                text += typed.at(pick(typed.size()));
            engine.setText(text);
            break;
        }
        case 3:
        case 4: {
            const QChar c = typed.at(pick(typed.size()));
            // Asked for before typing, as this is where an accepted digit has to land.
            const int target = engine.nextInput(caret);
            const int result = engine.typeChar(caret, c);
            if (result < 0) {
                QCOMPARE(engine.displayText(), before);
            } else {
                QVERIFY(result <= n);
                QVERIFY(result == n || !engine.isLiteral(result));
                // Limited to ASCII digits because U+0663 shows as '3'. The digit must be stored
                // even where the mask has the same digit as a literal.
                if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
                    QCOMPARE(engine.displayText().at(target), c);
            }
            break;
        }
        case 5: {
            const int result = engine.backspace(caret);
            const int at = qBound(0, caret, n);
            QVERIFY(result >= 0 && result <= at);
            // A result equal to the clamped caret means there was no input position before it;
            // otherwise the result is the position just emptied.
            if (result < at) {
                QVERIFY(!engine.isLiteral(result));
                QCOMPARE(engine.displayText().at(result), layout.blank);
            }
            break;
        }
        case 6: {
            const int target = engine.nextInput(caret);
            QCOMPARE(engine.deleteChar(caret), qBound(0, caret, n));
            // At n there is no input position left to delete, and reading the display there would
            // be out of range.
            if (target < n)
                QCOMPARE(engine.displayText().at(target), layout.blank);
            break;
        }
        case 7: {
            const int other = int(random.bounded(-2, n + 3));
            engine.clearRange(caret, other);
            // Works out the range on its own, ordered and clamped, with the end excluded.
            const int from = qBound(0, qMin(caret, other), n);
            const int to = qBound(0, qMax(caret, other), n);
            const QString after = engine.displayText();
            for (int i = 0; i < n; ++i) {
                if (i >= from && i < to && !engine.isLiteral(i))
                    QCOMPARE(after.at(i), layout.blank);
                else
                    QCOMPARE(after.at(i), before.at(i));
            }
            break;
        }
        case 8: {
            dateSeparator = separators.at(pick(separators.size()));
            timeSeparator = separators.at(pick(separators.size()));
            engine.setSeparators(dateSeparator, timeSeparator);
            const QString after = engine.displayText();
            // New separators may change literals but not the content, which keeps its places.
            for (int i = 0; i < n; ++i) {
                if (!engine.isLiteral(i))
                    QCOMPARE(after.at(i), before.at(i));
            }
            // The literals may look different now, so the old snapshot would fail the next check.
            // The tail still applies, as the mask is the same.
            layout = recordLayout(engine, QLatin1Char(tail.blank), tail.keepLiterals);
            break;
        }
        default:
            // Removes the mask in about one of forty steps; more often would leave the engine
            // inactive for too much of the run.
            if (pick(4) == 0) {
                const bool changes = !engine.mask().isEmpty();
                QCOMPARE(engine.setMask(QString()), changes);
                tail = tails[0];
                layout = recordLayout(engine, QLatin1Char('_'), true);
            }
            break;
        }
        if (QTest::currentTestFailed()) {
            qWarning("failed at step %d (operation %d) with mask \"%s\"", step, op, qPrintable(engine.mask()));
            return;
        }
        checkInvariants(engine, layout);
        // The helper's failure is reported without the step, so the step, operation and mask are
        // added here before leaving.
        if (QTest::currentTestFailed()) {
            qWarning("invariant broken at step %d (operation %d) with mask \"%s\"", step, op,
                     qPrintable(engine.mask()));
            return;
        }
    }
}

KR_TEST_GUILESS_MAIN(tst_MaskEngine)
#include "tst_maskengine.moc"
