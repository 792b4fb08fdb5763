// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The KRDatePicker developers
//
// kr_bench_popup: time from a click on the drop-down button to the popup's first painted
// frame, for the picker, for QDateEdit (calendar popup) and, in a build with KDE's widgets,
// for KDateComboBox; first opening and re-opening. How the frame is caught: popupdriver.h.
//
// Every repetition puts a new widget of each kind on a shown window; each opens once
// (first opening) and then again (re-opening), the contenders taking turns and the order
// rotating every repetition. Medians are reported: of the time on the clock (the ratio)
// and of the CPU time this thread used meanwhile (beside it; on a busy machine the
// steadier of the two). Runs on whatever platform Qt is given (offscreen, xcb, ...).
//
//   kr_bench_popup [--reps N] [--only picker|dateedit|datecombo] [--crowd N]
//       --only opens one contender alone (for profiling under callgrind); --crowd puts N
//       pickers more into the window (the opening should not care).
#include "popupdriver.h"

using namespace krbench;

namespace {

QString ms(double value)
{
    return QStringLiteral("%1 ms").arg(value, 0, 'f', 2);
}

// What one contender measured: first opening and re-opening, wall and CPU, one entry per
// repetition.
struct Openings {
    Kind kind;
    std::vector<double> wall[2], cpu[2];
};

void printAgainst(const Openings &ours, const Openings &theirs, bool goals)
{
    const char *name = kindName(theirs.kind);
    double w[2], c[2], tw[2], tc[2];
    for (int i = 0; i < 2; ++i) {
        w[i] = median(ours.wall[i]);
        c[i] = median(ours.cpu[i]);
        tw[i] = median(theirs.wall[i]);
        tc[i] = median(theirs.cpu[i]);
    }
    const QString detail = QStringLiteral("click to first frame: picker %1, %2 %3; CPU time %4 / %5 = %6");
    const QByteArray first = QStringLiteral("popup first opening / %1's").arg(QLatin1String(name)).toUtf8();
    const QByteArray againWall = QStringLiteral("popup re-opening / %1's (wall)").arg(QLatin1String(name)).toUtf8();
    const QByteArray againCpu = QStringLiteral("popup re-opening / %1's (CPU)").arg(QLatin1String(name)).toUtf8();
    // Each repetition opened all side by side: their ratios give the spread.
    printRow(first.constData(), pairedRatios(ours.wall[0], theirs.wall[0]), goals ? "<= 0.8" : "-",
             detail.arg(ms(w[0]), QLatin1String(name), ms(tw[0]), ms(c[0]), ms(tc[0])).arg(c[0] / tc[0], 0, 'f', 2));
    printRow(againWall.constData(), pairedRatios(ours.wall[1], theirs.wall[1]), goals ? "<= 0.8" : "-",
             detail.arg(ms(w[1]), QLatin1String(name), ms(tw[1]), ms(c[1]), ms(tc[1])).arg(c[1] / tc[1], 0, 'f', 2));
    printRow(againCpu.constData(), pairedRatios(ours.cpu[1], theirs.cpu[1]), goals ? "<= 0.8" : "-",
             QStringLiteral("CPU time: picker %1, %2 %3").arg(ms(c[1]), QLatin1String(name), ms(tc[1])));
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    quietPlatformWarnings();
    silenceMessages();

    int reps = 40;
    int crowd = 0;
    QString only;
    const QStringList args = QCoreApplication::arguments();
    for (int i = 1; i < args.size(); ++i) {
        if (args.at(i) == QLatin1String("--reps") && i + 1 < args.size())
            reps = qMax(1, args.at(++i).toInt());
        else if (args.at(i) == QLatin1String("--only") && i + 1 < args.size())
            only = args.at(++i);
        else if (args.at(i) == QLatin1String("--crowd") && i + 1 < args.size())
            crowd = qMax(0, args.at(++i).toInt());
        else {
            std::fprintf(stderr, "usage: kr_bench_popup [--reps N] [--only picker|dateedit|datecombo] [--crowd N]\n");
            return 2;
        }
    }

    std::vector<Openings> contenders;
    for (const auto &[kind, key] : {std::make_pair(Kind::Picker, "picker"), std::make_pair(Kind::DateEdit, "dateedit"),
                                    std::make_pair(Kind::DateCombo, "datecombo")}) {
        if (kind == Kind::DateCombo && !haveDateCombo())
            continue;
        if (only.isEmpty() || only == QLatin1String(key))
            contenders.push_back({kind, {}, {}});
    }
    if (contenders.empty()) {
        std::fprintf(stderr, "kr_bench_popup: nothing to open for --only %s\n", qPrintable(only));
        return 2;
    }

    QWidget host;
    host.resize(480, 300);
    host.move(100, 100);
    // The crowd lies below the contenders, mostly outside the window.
    for (int i = 0; i < crowd; ++i)
        (new TKRDatePicker(&host))->setGeometry(10 + (i % 40) * 110, 80 + (i / 40) * 25, 100, 21);
    host.show();
    if (!QTest::qWaitForWindowExposed(&host)) {
        std::fprintf(stderr, "kr_bench_popup: the window was never exposed\n");
        return 1;
    }

    FirstPaintProbe probe;
    app.installEventFilter(&probe);

    // The first repetitions warm the process (fonts, style, locale data) and are dropped.
    const int warmup = reps >= 10 ? 3 : 0;
    const size_t count = contenders.size();
    int failures = 0;
    for (int rep = 0; rep < warmup + reps; ++rep) {
        std::vector<QWidget *> widgets;
        for (size_t i = 0; i < count; ++i) {
            QWidget *w = newWidget(contenders[i].kind, &host);
            w->setGeometry(20 + int(i) * 150, 40, contenders[i].kind == Kind::Picker ? 100 : 130, 21);
            w->show();
            widgets.push_back(w);
        }
        settle();

        std::vector<Latency> times(2 * count);
        for (int round = 0; round < 2; ++round) {
            for (size_t turn = 0; turn < count; ++turn) {
                const size_t i = (turn + size_t(rep)) % count;
                times[2 * i + size_t(round)] = openPopup(contenders[i].kind, widgets[i], probe);
            }
        }
        for (QWidget *w : widgets)
            delete w;
        settle();

        for (size_t i = 0; i < count; ++i) {
            for (int round = 0; round < 2; ++round) {
                const Latency &t = times[2 * i + size_t(round)];
                if (t.ms < 0)
                    ++failures;
                else if (rep >= warmup) {
                    contenders[i].wall[round].push_back(t.ms);
                    contenders[i].cpu[round].push_back(t.cpuMs);
                }
            }
        }
    }
    app.removeEventFilter(&probe);
    if (failures) {
        std::fprintf(stderr, "kr_bench_popup: %d openings never painted their grid\n", failures);
        return 1;
    }

    std::fprintf(stderr, "popup on %s, median of %d:", qPrintable(QGuiApplication::platformName()), reps);
    for (const Openings &c : contenders)
        std::fprintf(stderr, " %s first %.2f ms (CPU %.2f), again %.2f ms (CPU %.2f);", kindName(c.kind),
                     median(c.wall[0]), median(c.cpu[0]), median(c.wall[1]), median(c.cpu[1]));
    std::fprintf(stderr, "\n");
    if (contenders.size() > 1 && contenders[0].kind == Kind::Picker) {
        for (size_t i = 1; i < count; ++i)
            printAgainst(contenders[0], contenders[i], contenders[i].kind == Kind::DateEdit);
    }
    return 0;
}
