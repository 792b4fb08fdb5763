// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The KRDatePicker developers
//
// kr_bench_heap: heap allocations and live heap bytes per widget, picker against QLineEdit
// and QDateEdit (and KDateComboBox in a build with KDE's widgets). The program replaces malloc and its relatives (operator new, Qt's string
// and list buffers and everything else reach them) with counting wrappers around glibc's
// own allocator. For each kind N widgets are built on one hidden form: the allocations
// made while building them, and the bytes they left allocated (usable size of blocks
// allocated minus blocks freed), are divided by N.
//
//   kr_bench_heap [--count N] [--reps R]
#include "benchsupport.h"

#include <QApplication>
#include <atomic>
#include <cerrno>
#include <malloc.h>

extern "C" {
void *__libc_malloc(size_t size);
void *__libc_calloc(size_t count, size_t size);
void *__libc_realloc(void *ptr, size_t size);
void *__libc_memalign(size_t alignment, size_t size);
void __libc_free(void *ptr);
}

namespace {
std::atomic<bool> counting{false};
std::atomic<long long> allocations{0};
std::atomic<long long> liveBytes{0};

void *noteAllocation(void *ptr)
{
    if (ptr && counting.load(std::memory_order_relaxed)) {
        allocations.fetch_add(1, std::memory_order_relaxed);
        liveBytes.fetch_add(static_cast<long long>(malloc_usable_size(ptr)), std::memory_order_relaxed);
    }
    return ptr;
}

void noteFree(void *ptr)
{
    if (ptr && counting.load(std::memory_order_relaxed))
        liveBytes.fetch_sub(static_cast<long long>(malloc_usable_size(ptr)), std::memory_order_relaxed);
}
} // namespace

extern "C" {
void *malloc(size_t size)
{
    return noteAllocation(__libc_malloc(size));
}

void *calloc(size_t count, size_t size)
{
    return noteAllocation(__libc_calloc(count, size));
}

void *realloc(void *ptr, size_t size)
{
    // A resize is one allocation of the new block and the release of the old one.
    noteFree(ptr);
    void *result = __libc_realloc(ptr, size);
    if (!result && ptr && size) {
        // Failed: the old block stays.
        if (counting.load(std::memory_order_relaxed))
            liveBytes.fetch_add(static_cast<long long>(malloc_usable_size(ptr)), std::memory_order_relaxed);
        return nullptr;
    }
    return noteAllocation(result);
}

void free(void *ptr)
{
    noteFree(ptr);
    __libc_free(ptr);
}

void *memalign(size_t alignment, size_t size)
{
    return noteAllocation(__libc_memalign(alignment, size));
}

void *aligned_alloc(size_t alignment, size_t size)
{
    return noteAllocation(__libc_memalign(alignment, size));
}

int posix_memalign(void **result, size_t alignment, size_t size)
{
    void *ptr = __libc_memalign(alignment, size);
    if (!ptr)
        return ENOMEM;
    *result = noteAllocation(ptr);
    return 0;
}
}

using namespace krbench;

namespace {

struct HeapUse {
    double allocations = 0; // per widget
    double bytes = 0;       // live bytes per widget
};

HeapUse measure(Kind kind, QWidget &form, int count)
{
    std::vector<QWidget *> widgets(size_t(count), nullptr);
    allocations = 0;
    liveBytes = 0;
    counting = true;
    for (auto &w : widgets)
        w = newWidget(kind, &form);
    counting = false;
    HeapUse use;
    use.allocations = double(allocations) / count;
    use.bytes = double(liveBytes) / count;
    for (QWidget *w : widgets)
        delete w;
    return use;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    quietPlatformWarnings();
    silenceMessages();

    int count = 100;
    int reps = 5;
    const QStringList args = QCoreApplication::arguments();
    for (int i = 1; i < args.size(); ++i) {
        if (args.at(i) == QLatin1String("--count") && i + 1 < args.size())
            count = qMax(1, args.at(++i).toInt());
        else if (args.at(i) == QLatin1String("--reps") && i + 1 < args.size())
            reps = qMax(1, args.at(++i).toInt());
        else {
            std::fprintf(stderr, "usage: kr_bench_heap [--count N] [--reps R]\n");
            return 2;
        }
    }

    QWidget form;
    form.resize(640, 480);
    const std::vector<Kind> kinds = allKinds();
    const size_t kindCount = kinds.size();
    // A few of each first: what the process builds once (style, fonts, shared pictures)
    // is no cost of one widget.
    for (Kind kind : kinds)
        measure(kind, form, 5);

    std::vector<std::vector<double>> counts(kindCount), bytes(kindCount);
    for (int rep = 0; rep < reps; ++rep) {
        for (size_t k = 0; k < kindCount; ++k) {
            // Take turns in a different order each time.
            const size_t index = (k + size_t(rep)) % kindCount;
            const HeapUse use = measure(kinds[index], form, count);
            counts[index].push_back(use.allocations);
            bytes[index].push_back(use.bytes);
        }
    }
    // The order of allKinds(): QLineEdit, QDateEdit, the picker, then KDE's.
    const double lineCount = median(counts[0]), dateCount = median(counts[1]), ourCount = median(counts[2]);
    const double lineBytes = median(bytes[0]), dateBytes = median(bytes[1]), ourBytes = median(bytes[2]);
    std::fprintf(stderr,
                 "heap per widget (N=%d): allocations picker %.1f, QLineEdit %.1f, QDateEdit %.1f; "
                 "live bytes picker %.0f, QLineEdit %.0f, QDateEdit %.0f\n",
                 count, ourCount, lineCount, dateCount, ourBytes, lineBytes, dateBytes);
    const QString detail = QStringLiteral("per widget: picker %1, QDateEdit %2, QLineEdit %3");
    printRow("heap allocations per picker / QDateEdit", pairedRatios(counts[2], counts[1]), "<= 0.6",
             detail.arg(ourCount, 0, 'f', 1).arg(dateCount, 0, 'f', 1).arg(lineCount, 0, 'f', 1));
    printRow("heap live bytes per picker / QDateEdit", pairedRatios(bytes[2], bytes[1]), "<= 0.5",
             detail.arg(ourBytes, 0, 'f', 0).arg(dateBytes, 0, 'f', 0).arg(lineBytes, 0, 'f', 0));
    if (kindCount > 3) {
        const double comboCount = median(counts[3]), comboBytes = median(bytes[3]);
        const QString comboDetail = QStringLiteral("per widget: picker %1, KDateComboBox %2");
        printRow("heap allocations per picker / KDateComboBox", pairedRatios(counts[2], counts[3]), "-",
                 comboDetail.arg(ourCount, 0, 'f', 1).arg(comboCount, 0, 'f', 1));
        printRow("heap live bytes per picker / KDateComboBox", pairedRatios(bytes[2], bytes[3]), "-",
                 comboDetail.arg(ourBytes, 0, 'f', 0).arg(comboBytes, 0, 'f', 0));
    }
    return 0;
}
