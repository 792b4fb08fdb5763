// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The KRDatePicker developers
//
// Runs a fuzz target's function without libFuzzer: over every file of the corpus folders
// and files named on the command line, then over inputs drawn from a fixed seed
// (--random N, --seed S), so the normal builds replay the corpus and a little more.
#include "fuzzinput.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QStringList>
#include <cstdio>
#include <cstring>
#include <utility>

namespace {
int runOne(const QByteArray &data)
{
    return LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t *>(data.constData()), size_t(data.size()));
}

bool runFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read %s\n", qUtf8Printable(path));
        return false;
    }
    // Named first, so an abort points at the input that caused it.
    std::fprintf(stderr, "input %s\n", qUtf8Printable(path));
    runOne(file.readAll());
    return true;
}
} // namespace

int main(int argc, char **argv)
{
    int randomInputs = 0;
    quint32 seed = 1;
    QStringList paths;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--random") && i + 1 < argc)
            randomInputs = QString::fromLocal8Bit(argv[++i]).toInt();
        else if (!std::strcmp(argv[i], "--seed") && i + 1 < argc)
            seed = QString::fromLocal8Bit(argv[++i]).toUInt();
        else
            paths << QString::fromLocal8Bit(argv[i]);
    }

    int files = 0;
    for (const QString &path : std::as_const(paths)) {
        const QFileInfo info(path);
        if (!info.exists()) {
            std::fprintf(stderr, "no such file or folder: %s\n", qUtf8Printable(path));
            return 2;
        }
        QStringList entries;
        if (info.isDir()) {
            const QDir dir(path);
            for (const QString &name : dir.entryList(QDir::Files, QDir::Name))
                entries << dir.filePath(name);
        } else {
            entries << path;
        }
        for (const QString &entry : std::as_const(entries)) {
            if (!runFile(entry))
                return 2;
            ++files;
        }
    }

    QRandomGenerator random(seed);
    for (int i = 0; i < randomInputs; ++i) {
        QByteArray data(int(random.bounded(1, 96)), Qt::Uninitialized);
        for (char &c : data)
            c = char(random.bounded(256));
        runOne(data);
    }
    std::printf("replayed %d corpus files and %d random inputs (seed %u): no property broken\n", files,
                randomInputs, seed);
    if (krFuzzTeardown)
        krFuzzTeardown();
    return 0;
}
